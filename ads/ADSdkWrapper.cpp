#include "ads/ADSdkWrapper.h"

#include "core/Global.h"
#include "platform/Analytics.h"

#include <utility>

namespace Quarvel {

void ADSdkWrapper::TrackCustomEvent(const std::string& eventName, std::vector<std::string> parameters) {
    const Global* global = Global::Instance();
    const std::string prefix = global != nullptr ? global->GameShortenedName() : std::string();
    Platform::Analytics::Instance().TrackCustomEvent(prefix + "_" + eventName, std::move(parameters));
}

void ADSdkWrapper::LevelTotalEvent() { Platform::Analytics::Instance().TrackCustomEvent("LevelTotal", {}); }

} // namespace Quarvel

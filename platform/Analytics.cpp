#include "platform/Analytics.h"

#include "platform/Host.h"

#include <utility>

namespace Platform {

Analytics& Analytics::Instance() {
    static Analytics analytics;
    return analytics;
}

void Analytics::TrackCustomEvent(const std::string& name, std::vector<std::string> parameters) {
    Host* host = Host::Instance();
    events_.push_back({name, std::move(parameters), host ? host->FrameCount() : 0});
}

void Analytics::LevelTotalEvent() {
    Host* host = Host::Instance();
    events_.push_back({"LevelTotal", {}, host ? host->FrameCount() : 0, false});
}

} // namespace Platform

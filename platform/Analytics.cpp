/*
 * Keeps each event in memory, stamped with the host's frame or 0 when there is no host, and stores
 * it before telling the listener, so Events() already includes it during the callback.
 */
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
    Record({name, std::move(parameters), host ? host->FrameCount() : 0});
}

void Analytics::LevelTotalEvent() {
    Host* host = Host::Instance();
    Record({"LevelTotal", {}, host ? host->FrameCount() : 0, false});
}

void Analytics::Record(Event event) {
    events_.push_back(event);
    if (listener_) listener_(event);
}

} // namespace Platform

#pragma once
// The analytics service of the device, headless: every custom event the game sends is recorded
// with its name, its parameters and the frame it was sent in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

class Analytics {
public:
    struct Event {
        std::string name;
        std::vector<std::string> parameters;
        int64_t frame = 0;
    };

    static Analytics& Instance();

    void TrackCustomEvent(const std::string& name, std::vector<std::string> parameters);
    const std::vector<Event>& Events() const { return events_; }
    size_t Count() const { return events_.size(); }
    void Clear() { events_.clear(); }

private:
    std::vector<Event> events_;
};

} // namespace Platform

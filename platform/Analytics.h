#pragma once
// The analytics service of the device, headless: every event the game sends is recorded with its
// name, its parameters and the frame it was sent in; the service's own level-total event is
// recorded as "LevelTotal", marked as not custom.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform {

class Analytics {
public:
    struct Event {
        std::string name;
        std::vector<std::string> parameters;
        int64_t frame = 0;
        bool custom = true; // false for the service's own level-total event
    };

    static Analytics& Instance();

    void TrackCustomEvent(const std::string& name, std::vector<std::string> parameters);
    void LevelTotalEvent();
    const std::vector<Event>& Events() const { return events_; }
    // For tests: told of each event as it is sent.
    using Listener = std::function<void(const Event& event)>;
    void SetListener(Listener listener) { listener_ = std::move(listener); }
    size_t Count() const { return events_.size(); }
    void Clear() {
        events_.clear();
        listener_ = nullptr;
    }

private:
    void Record(Event event);

    std::vector<Event> events_;
    Listener listener_;
};

} // namespace Platform

/*
 * Tells UTC time and the local offset from the system, or from one shared state that holds a
 * frozen time and an offset override. The two are independent: SetFake leaves the offset alone,
 * and UseReal drops both.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>
#include <optional>

namespace Platform {

namespace {
struct ClockState {
    bool fake = false;
    int64_t now = 0;
    std::optional<int64_t> offset;
};
ClockState& State() {
    static ClockState state;
    return state;
}

int64_t RealLocalOffset() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    std::tm utc{};
    // At UTC+2, 14:00 local minus 12:00 UTC gives 7200 seconds, so the result is 7200000.
    localtime_r(&t, &local);
    gmtime_r(&t, &utc);
    // timegm of the local reading minus timegm of the UTC reading gives the offset.
    return static_cast<int64_t>(timegm(&local) - timegm(&utc)) * 1000;
}
} // namespace

int64_t Clock::UtcMilliseconds() {
    if (State().fake) return State().now;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::LocalOffsetMilliseconds() {
    if (State().offset) return *State().offset;
    return RealLocalOffset();
}

void Clock::SetFake(int64_t utcMs) {
    State().fake = true;
    State().now = utcMs;
}

void Clock::Advance(int64_t ms) {
    // Coming from the real clock, time is first frozen at the present moment and then moved.
    if (!State().fake) SetFake(UtcMilliseconds());
    State().now += ms;
}

void Clock::SetLocalOffset(int64_t offsetMs) { State().offset = offsetMs; }

bool Clock::IsFake() { return State().fake; }

void Clock::UseReal() {
    State().fake = false;
    State().offset.reset();
}

} // namespace Platform

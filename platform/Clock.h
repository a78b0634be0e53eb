#pragma once
#include <cstdint>

namespace Platform {

// The device clock. Real by default; tests (and the host) can freeze it and move it by hand.
class Clock {
public:
    // Milliseconds since 1970-01-01 00:00 UTC.
    static int64_t UtcMilliseconds();
    // Offset of the device's local time from UTC, in milliseconds (local = utc + offset).
    static int64_t LocalOffsetMilliseconds();

    // Fake mode: the clock stands at `utcMs` until moved.
    static void SetFake(int64_t utcMs);
    static void Advance(int64_t ms);
    static void SetLocalOffset(int64_t offsetMs);
    static bool IsFake();
    // Back to the real clock and the real local offset.
    static void UseReal();
};

// Restores the real clock when it goes out of scope.
class FakeClockScope {
public:
    explicit FakeClockScope(int64_t utcMs, int64_t localOffsetMs = 0) {
        Clock::SetFake(utcMs);
        Clock::SetLocalOffset(localOffsetMs);
    }
    ~FakeClockScope() { Clock::UseReal(); }
    FakeClockScope(const FakeClockScope&) = delete;
    FakeClockScope& operator=(const FakeClockScope&) = delete;
};

} // namespace Platform

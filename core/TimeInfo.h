#pragma once
#include "core/Singleton.h"

#include <cstdint>

namespace Quarvel {

// Wall-clock time of the game, fixed once per frame.
class TimeInfo final : public Singleton<TimeInfo>, public ISingletonUpdate {
public:
    TimeInfo();

    int timeZone = 0;              // never set
    int64_t dt1970 = 0;            // 1970-01-01 00:00 UTC, in milliseconds since 1970
    int64_t dt = 0;                // the same instant
    int64_t ServerMinusClientTime = 0; // never set
    int64_t FrameTime = 0;         // ms since 1970 UTC, refreshed at the start of each frame

    void Update() override;

    // Milliseconds since 1970-01-01 UTC, read now.
    int64_t ClientNow() const;
    int64_t ClientFrameTime() const { return FrameTime; }

    // Milliseconds of a date-time reading since 1970, taken as it stands whatever its kind: a
    // local reading (UTC plus the local offset) is treated as if it were UTC.
    int64_t Transition(int64_t dateTimeReadingMs) const { return dateTimeReadingMs - dt; }
};

class TimeHelper {
public:
    static constexpr int64_t OneDay = 86400000;
    static constexpr int64_t Hour = 3600000;
    static constexpr int64_t Minute = 60000;

    // These read the registered TimeInfo; without one (tests of a lone part) they read the clock.
    static int64_t ClientNow();
    static int64_t ClientNowSeconds();
    static int64_t ClientFrameTime();
};

} // namespace Quarvel

#pragma once
#include <cstdint>

namespace Quarvel {

// Local-date arithmetic. A local date-time is held as its wall-clock reading in milliseconds
// since 1970-01-01, as if that reading were UTC (UTC plus the device's local offset).
class TimeFunction {
public:
    // Today's date at 00:00:00 local time, as a local reading.
    static int64_t GetMidnight();
    // The local clock's reading now, converted by TimeInfo::Transition.
    static int64_t GetCurrentTime();
    // Tomorrow's local midnight, converted the same way. Minus GetCurrentTime it is the number
    // of milliseconds until local midnight (1 to one day).
    static int64_t GetTomorrowMidnightTime();

private:
    static int64_t LocalNow();
    static int64_t Transition(int64_t localReading);
};

} // namespace Quarvel

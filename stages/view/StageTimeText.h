#pragma once
// The count-down texts of the stage windows and the race button. A rest time in ms is read as a
// single-precision count of seconds, then split into whole hours of the day, minutes and seconds.
#include <cstdint>
#include <string>

namespace Quarvel {

class StageTimeText {
public:
    // "HH:MM:SS"; whole days are dropped (25 h 3 min reads 01:03:00).
    static std::string HoursMinutesSeconds(int64_t restMs);
    // "MM:SS" up to 3,599,999 ms, "HH:MM:SS" above.
    static std::string Remaining(int64_t restMs);
};

} // namespace Quarvel

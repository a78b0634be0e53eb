#pragma once
// Durations in seconds as on-screen texts. Every format first rounds the seconds to the
// millisecond (halves away from zero) and then uses the whole days, hours (0-23), minutes and
// seconds (0-59) of that duration. Two-digit fields keep a leading zero below 10 and grow past 99
// ("100D 00H").
#include "ui/ETimeFormatType.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quarvel {

class TimeFormat {
public:
    // None gives no text; a value outside the enum throws std::out_of_range naming "type".
    static std::optional<std::string> Translate(ETimeFormatType type, double seconds);

    // The time sprite around the seconds cut to one decimal: "<sprite name=T_时间> 12.3s ".
    static std::string ImageSecondFormat(double seconds);
    // The largest non-zero unit only ("1d", "59m"); no text when every unit is zero.
    static std::optional<std::string> OneUnitFormat(double seconds);
    static std::optional<std::string> OneUnitFullFormat(double seconds);
    // "01D 02H", else "01H 02M", else "00M 59S".
    static std::string DayHourMinuteUnitFormatTwo(double seconds);
    // "01D 01H 01M", else "01H 02M 05S".
    static std::string DayHourMinuteUnitFormatThree(double seconds);
    // "02:05": minutes (the hours dropped) and seconds.
    static std::string MinuteSecondFormat(double seconds);
    // "01:01:01": hours (the days dropped), minutes and seconds.
    static std::string HourMinuteSecondFormat(double seconds);

    struct Parts {
        int64_t days, hours, minutes, seconds;
    };
    static Parts Split(double seconds);
    // At least two digits, a sign in front of them.
    static std::string D2(int64_t value);
};

} // namespace Quarvel

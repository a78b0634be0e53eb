/*
 * Turns a duration in seconds into short display texts. Except for ImageSecondFormat, which works
 * on the raw seconds, the formats pass through Split, so they agree on how a value is rounded and
 * which unit it falls in. Translate picks a format by enum value; the full-word format and the
 * hour:minute:second format are reached only by calling them directly.
 */
#include "ui/TimeFormat.h"

#include "core/NumberFormat.h"
#include "core/StringFormat.h"
#include "tables/NumberUnitConversion.h"
#include "ui/RichTextHelper.h"
#include "ui/TextFormat.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace Quarvel {

// Rounding happens once, on the total, so a carry reaches the larger units: 3725.9996 s becomes
// 3726000 ms, giving 0 days, 1 hour, 2 minutes, 6 seconds. Division truncates toward zero, so a
// negative duration gives fields that are negative or zero: -61 s is -1 minute and -1 second.
TimeFormat::Parts TimeFormat::Split(double seconds) {
    // llround rounds halves away from zero; out-of-range values clamp instead of overflowing.
    double ms = seconds * 1000.0;
    // Slightly below the int64_t maximum of about 9.223e18, so what reaches llround always fits.
    // NaN counts as zero.
    constexpr double kLimit = 9.2e18;
    int64_t total = std::isnan(ms) ? 0 : (ms >= kLimit ? INT64_MAX : (ms <= -kLimit ? INT64_MIN + 1 : std::llround(ms)));
    return {total / 86400000, total / 3600000 % 24, total / 60000 % 60, total / 1000 % 60};
}

std::string TimeFormat::D2(int64_t value) {
    // Negating the lowest int64_t would overflow, so one is added before the negation and given
    // back in unsigned arithmetic. For -5 this is 4 + 1, printed as "-05".
    std::string digits = std::to_string(value < 0 ? -(value + 1) + 1ull : static_cast<unsigned long long>(value));
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return value < 0 ? "-" + digits : digits;
}

std::optional<std::string> TimeFormat::Translate(ETimeFormatType type, double seconds) {
    switch (type) {
    case ETimeFormatType::None: return std::nullopt;
    case ETimeFormatType::One: return ImageSecondFormat(seconds);
    case ETimeFormatType::Two: return OneUnitFormat(seconds);
    case ETimeFormatType::Three: return DayHourMinuteUnitFormatTwo(seconds);
    case ETimeFormatType::Four: return DayHourMinuteUnitFormatThree(seconds);
    case ETimeFormatType::Five: return MinuteSecondFormat(seconds);
    }
    throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'type')");
}

// There is no split into units here, so a minute or more stays a plain count of seconds.
std::string TimeFormat::ImageSecondFormat(double seconds) {
    double cut = NumberUnitConversion::KeepDecimalPlace(seconds, 1);
    return RichTextHelper::GetTimeFormat(StringFormat::Format(TextFormat::perSecondFormat, {NumberFormat::ToText(cut)}));
}

namespace {
std::optional<std::string> OneUnit(double seconds, const char* const (&units)[4]) {
    TimeFormat::Parts p = TimeFormat::Split(seconds);
    const int64_t values[4] = {p.days, p.hours, p.minutes, p.seconds};
    // The test is for non-zero, not positive, so -90 s gives "-1m". The first hit ends the search
    // and smaller units are dropped: 3599.9996 s rounds up to a full hour and gives "1h".
    for (int i = 0; i < 4; ++i)
        if (values[i] != 0) return StringFormat::Format(units[i], {values[i]});
    return std::nullopt;
}
} // namespace

std::optional<std::string> TimeFormat::OneUnitFormat(double seconds) {
    static const char* const units[4] = {"{0}d", "{0}h", "{0}m", "{0}s"};
    return OneUnit(seconds, units);
}

std::optional<std::string> TimeFormat::OneUnitFullFormat(double seconds) {
    static const char* const units[4] = {"{0} days", "{0} hours", "{0} minutes", "{0} seconds"};
    return OneUnit(seconds, units);
}

std::string TimeFormat::DayHourMinuteUnitFormatTwo(double seconds) {
    Parts p = Split(seconds);
    // The two units shown slide with the size: 93600 s is 1 day and 2 hours, "01D 02H", while
    // 59.9996 s rounds to "01M 00S".
    if (p.days > 0) return D2(p.days) + "D " + D2(p.hours) + "H";
    if (p.hours > 0) return D2(p.hours) + "H " + D2(p.minutes) + "M";
    return D2(p.minutes) + "M " + D2(p.seconds) + "S";
}

std::string TimeFormat::DayHourMinuteUnitFormatThree(double seconds) {
    Parts p = Split(seconds);
    if (p.days > 0) return D2(p.days) + "D " + D2(p.hours) + "H " + D2(p.minutes) + "M";
    return D2(p.hours) + "H " + D2(p.minutes) + "M " + D2(p.seconds) + "S";
}

std::string TimeFormat::MinuteSecondFormat(double seconds) {
    Parts p = Split(seconds);
    return D2(p.minutes) + ":" + D2(p.seconds);
}

std::string TimeFormat::HourMinuteSecondFormat(double seconds) {
    Parts p = Split(seconds);
    return D2(p.hours) + ":" + D2(p.minutes) + ":" + D2(p.seconds);
}

} // namespace Quarvel

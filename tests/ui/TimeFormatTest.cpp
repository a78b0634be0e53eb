/*
 * Checks the time formats as a table of seconds against expected text, then the enum dispatch,
 * then the small helpers. The table puts functions behind one std::function signature so a single
 * loop can run them, with an empty optional standing for "nothing to show". The enum test repeats
 * a few of the same inputs, which ties each ETimeFormatType value to the format it selects.
 */
#include "ui/TextFormat.h"
#include "ui/TimeFormat.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

using namespace Quarvel;

namespace {

TEST(TimeFormatTest, EveryFormatOnItsCases) {
    using Fn = std::function<std::optional<std::string>(double)>;
    const Fn one = &TimeFormat::OneUnitFormat;
    const Fn full = &TimeFormat::OneUnitFullFormat;
    const Fn two = [](double s) { return TimeFormat::DayHourMinuteUnitFormatTwo(s); };
    const Fn three = [](double s) { return TimeFormat::DayHourMinuteUnitFormatThree(s); };
    const Fn ms = [](double s) { return TimeFormat::MinuteSecondFormat(s); };
    const Fn hms = [](double s) { return TimeFormat::HourMinuteSecondFormat(s); };
    const Fn image = [](double s) { return TimeFormat::ImageSecondFormat(s); };
    struct Row {
        const char* name;
        // Points at the locals above, so the rows may not outlive them.
        const Fn* fn;
        double seconds;
        std::optional<std::string> expected;
    };
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit, so a dropped or swapped unit shows.
    // Smaller units are cut, not rounded: 3599.6 stays "59m".
    const Row rows[] = {
        {"one", &one, 90061, "1d"},
        {"one", &one, 3599.6, "59m"},
        {"one", &one, 59.9996, "1m"}, // 60 000 ms after rounding
        {"one", &one, 59.9994, "59s"},
        {"one", &one, 7200, "2h"},
        {"one", &one, 0.0004, std::nullopt},
        {"one", &one, 0.0005, std::nullopt}, // half a millisecond rounds up to 1 ms, still no second
        {"full", &full, 172800, "2 days"},
        {"full", &full, 45, "45 seconds"},
        {"full", &full, 0, std::nullopt},
        {"two", &two, 3725, "01H 02M"},
        {"two", &two, 59, "00M 59S"},
        {"two", &two, 0, "00M 00S"},
        {"two", &two, 100 * 86400.0, "100D 00H"},
        {"two", &two, 90061, "01D 01H"},
        {"three", &three, 90061, "01D 01H 01M"},
        {"three", &three, 3725, "01H 02M 05S"},
        {"three", &three, 59.9996, "00H 01M 00S"},
        {"minute:second", &ms, 3725, "02:05"},
        {"minute:second", &ms, 9.4995, "00:09"},
        {"minute:second", &ms, 9.9995, "00:10"}, // halves of a millisecond go up
        {"hour:minute:second", &hms, 90061, "01:01:01"},
        {"image", &image, 12.39, "<sprite name=T_时间> 12.3s "},
        {"image", &image, 12.0, "<sprite name=T_时间> 12s "},
        {"image", &image, 0.99, "<sprite name=T_时间> 0.9s "},
    };
    for (const Row& row : rows)
        EXPECT_EQ((*row.fn)(row.seconds), row.expected) << row.name << " of " << row.seconds;
}

TEST(TimeFormatTest, TranslatePicksTheFormatAndRejectsOtherTypes) {
    EXPECT_EQ(TimeFormat::Translate(ETimeFormatType::None, 90061), std::nullopt);
    EXPECT_EQ(TimeFormat::Translate(ETimeFormatType::One, 12.39), "<sprite name=T_时间> 12.3s ");
    EXPECT_EQ(TimeFormat::Translate(ETimeFormatType::Two, 90061), "1d");
    EXPECT_EQ(TimeFormat::Translate(ETimeFormatType::Three, 90061), "01D 01H");
    EXPECT_EQ(TimeFormat::Translate(ETimeFormatType::Four, 90061), "01D 01H 01M");
    EXPECT_EQ(TimeFormat::Translate(ETimeFormatType::Five, 3725), "02:05");
    // -1 and 6 lie just outside None to Five, so both ends of the range are tested.
    for (int bad : {-1, 6, 100}) {
        try {
            TimeFormat::Translate(static_cast<ETimeFormatType>(bad), 1);
            ADD_FAILURE() << bad << " did not throw";
        } catch (const std::out_of_range& e) {
            // Only the word "type" is required, leaving the rest of the message free.
            EXPECT_NE(std::string(e.what()).find("type"), std::string::npos);
        }
    }
}

TEST(TimeFormatTest, TwoDigitFieldsAndPlainFormats) {
    EXPECT_EQ(TimeFormat::D2(0), "00");
    EXPECT_EQ(TimeFormat::D2(7), "07");
    EXPECT_EQ(TimeFormat::D2(100), "100");
    // The width counts digits without the sign.
    EXPECT_EQ(TimeFormat::D2(-5), "-05");
    // Division truncates toward zero, so -65 splits into -1 minute and -5 seconds and both fields
    // carry a sign.
    EXPECT_EQ(TimeFormat::MinuteSecondFormat(-65), "-01:-05");
    EXPECT_EQ(TextFormat::TwoVarSplash("3", "10"), "3/10");
    EXPECT_EQ(TextFormat::Percentage(12.5f), "+12.5%");
    // 0.1f widened to double is about 0.1000000015; the text must not show that tail.
    EXPECT_EQ(TextFormat::Percentage(0.1f), "+0.1%");
}

} // namespace

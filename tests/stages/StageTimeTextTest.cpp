// The count-down texts of the stage card, the chapter map and the race button.
#include "stages/view/ESStageBtn.h"
#include "stages/view/ESStageItem.h"
#include "stages/view/StageTimeText.h"

#include <gtest/gtest.h>

using namespace Quarvel;

namespace {

// Both texts cut the milliseconds off and do not round: 3'599'999 ms is 3599 whole seconds, so
// 59:59. Remaining leaves the hours out below one hour, while HoursMinutesSeconds writes them even
// when they are 00. Hours wrap at 24, so 25 hours and 3 minutes read 01:03:00.
TEST(StageTimeTextTest, ShortTimesReadMinutesAndLongerOnesHours) {
    const struct {
        int64_t ms;
        const char* remaining;
        const char* hours;
    } cases[] = {
        {3'600'000, "01:00:00", "01:00:00"},
        {3'599'999, "59:59", "00:59:59"},
        {90'061'000, "01:01:01", "01:01:01"}, // a day, an hour, a minute and a second: the day is dropped
        {(25 * 60 + 3) * 60'000, "01:03:00", "01:03:00"},
        {(60 + 5) * 60'000 + 3'000, "01:05:03", "01:05:03"}, // the race button no longer drops the hour
        {75'000, "01:15", "00:01:15"},
        {30'500, "00:30", "00:00:30"},
        {0, "00:00", "00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StageTimeText::Remaining(c.ms), c.remaining) << c.ms;
        EXPECT_EQ(StageTimeText::HoursMinutesSeconds(c.ms), c.hours) << c.ms;
    }
}

// The count follows the smaller of the children and 5 plus the intensity: 10 children at intensity
// 3 show 8, but 5 children still show 5. A negative intensity takes stars away, so -1 leaves 4.
TEST(StageCardStarsTest, FiveStarsAlwaysAndOneMorePerIntensityStep) {
    const struct {
        int children;
        int intensity;
        int shown;
    } cases[] = {{5, 0, 5}, {10, 0, 5}, {10, 3, 8}, {5, 3, 5}, {10, 5, 10}, {10, -1, 4}};
    for (const auto& c : cases) {
        int shown = 0;
        for (int i = 0; i < c.children; ++i) shown += ESStageItemSystem::StarShown(i, c.intensity) ? 1 : 0;
        EXPECT_EQ(shown, c.shown) << c.children << " children, intensity " << c.intensity;
    }
}

// The button's x and y are held within min and max, so x -40 becomes -3 and y 5 becomes 0. The z
// is the last argument, 7, whatever the button's z is and although 7 lies outside the range's -2
// to 2.
TEST(StageButtonCameraTest, TheAimStopsAtTheRangesEdge) {
    const Platform::Vec3 min{-3, 0, -2}, max{3, 0, 2};
    const struct {
        Platform::Vec3 button;
        Platform::Vec3 aim;
    } cases[] = {
        {{1, 0, 9}, {1, 0, 7}},
        {{-40, 5, 0}, {-3, 0, 7}},
        {{40, -5, 0}, {3, 0, 7}},
        {{3, 0, 0}, {3, 0, 7}},
    };
    for (const auto& c : cases) {
        const Platform::Vec3 aim = ESStageBtnSystem::CameraAim(c.button, min, max, 7);
        EXPECT_FLOAT_EQ(aim.x, c.aim.x);
        EXPECT_FLOAT_EQ(aim.y, c.aim.y);
        EXPECT_FLOAT_EQ(aim.z, c.aim.z) << "the camera keeps its own depth";
    }
}

} // namespace

// The stand-ins of the subsystems still to come stay drivable: the speed-up controllers take a
// speed-up's strength and time.
#include "escape/BaseCar.h"
#include "race/RaceCarController.h"
#include "race/TrackCarController.h"

#include <gtest/gtest.h>

using namespace Quarvel;

namespace {

TEST(SpeedUpStandInsTest, EachControllerTakesTheStrengthAndTime) {
    RaceCarController race;
    TrackCarController track;
    BaseCar chase;
    race.UseSpeedUpItem(1.5f, 3).Coroutine();
    track.UseSpeedUpItem(2.5f, 4).Coroutine();
    chase.UseSpeedUpItem(3.5f, 5).Coroutine();
    EXPECT_EQ(race.speedUpResetTime, 3);
    EXPECT_EQ(race.speedUpValue, 1.5f);
    EXPECT_EQ(track.speedUpResetTime, 4);
    EXPECT_EQ(track.speedUpValue, 2.5f);
    EXPECT_EQ(chase.speedUpResetTime, 5);
    EXPECT_EQ(chase.speedUpValue, 3.5f);
}

} // namespace

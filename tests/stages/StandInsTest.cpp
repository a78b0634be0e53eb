// The speed-up controllers take a speed-up's strength and time.
#include "escape/PlayerController.h"
#include "platform/Node.h"
#include "race/series/RaceCarController.h"
#include "race/drag/TrackCarController.h"

#include <gtest/gtest.h>

using namespace Quarvel;

namespace {

TEST(SpeedUpStandInsTest, EachControllerTakesTheStrengthAndTime) {
    RaceCarController race;
    TrackCarController track;
    // This controller is a component and needs a node to live on, unlike the two above. The node
    // owns it, so it must outlive the checks.
    std::unique_ptr<Platform::Node> node = Platform::Node::CreateDetached("ChaseCar");
    PlayerController& chase = *node->AddComponent<PlayerController>();
    // Each call is started without being awaited and no frame is run, so strength and time must be
    // stored before the first wait inside it.
    race.UseSpeedUpItem(1.5f, 3).Coroutine();
    track.UseSpeedUpItem(2.5f, 4).Coroutine();
    chase.UseSpeedUpItem(3.5f, 5).Coroutine();
    EXPECT_EQ(race.speedUpResetTime, 3);
    EXPECT_EQ(race.speedUpValue, 1.5f);
    EXPECT_EQ(track.speedUpResetTime, 4);
    EXPECT_EQ(track.speedUpValue, 2.5f);
    EXPECT_EQ(chase.speedUpResetTime, 5);
    // This controller keeps the strength in dropValue, not in speedUpValue.
    EXPECT_EQ(chase.dropValue, 3.5f);
}

} // namespace

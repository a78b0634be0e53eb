// The chase cars on a host of their own: the traffic's speed and removal, a rival's lane change
// and its following when boxed in, curves holding x, the probes' hits and the police car's level
// phase.
#include "ChaseHost.h"

#include <cmath>

using namespace Quarvel;
using namespace ChaseTest;

namespace {

class ChaseCarsTest : public ChaseHost {
protected:
    void SetUp() override {
        ChaseHost::SetUp();
        player = Car<PlayerController>("Player", {});
        PlaceRun({}, player);
        // The two lanes in these tests lie at z -5, the isRight side, and z -11. The player starts
        // at x 0 in the first of them.
        Put(*player, {0, 0, -5});
    }
    PlayerController* player = nullptr;
};

TEST_F(ChaseCarsTest, TrafficDrivesAtItsShareOfThePlayersSpeedFromItsFirstStep) {
    // Factor 0.6 of a top speed of 100 at 0.1 units per speed unit: 6 units a second.
    PedestrianCar* traffic = Traffic({10, 0, -11}, player);
    Steps(1);
    // One step is 0.02 s, so 6 units a second give 0.12 units. The car moves at full pace in its
    // first step, with no run-up.
    EXPECT_NEAR(traffic->Position().x, 10.12f, 1e-4f);
    Steps(49);
    // 50 steps make one second in all: 10 + 6 = 16.
    EXPECT_NEAR(traffic->Position().x, 16.0f, 1e-3f);
    EXPECT_FLOAT_EQ(traffic->currentSpeed, 100);
}

TEST_F(ChaseCarsTest, TrafficFarBehindThePlayerIsRemovedButNotTrafficFarAhead) {
    const struct {
        float x;
        bool removed;
    } cases[] = {{-21, true}, {21, false}, {-19, false}};
    // The cases at -21 and -19 enclose the limit behind the player, and the one at 21 shows that
    // distance ahead doesn't count. A car moves only 0.12 units in the step, too little to carry
    // it across.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        manager->obstacles.clear();
        PedestrianCar* traffic = Traffic({c.x, 0, -11}, player);
        Steps(1);
        // Removal is read from the manager's list; the pointer is only compared.
        const bool gone = std::find(manager->obstacles.begin(), manager->obstacles.end(), traffic) == manager->obstacles.end();
        EXPECT_EQ(gone, c.removed);
        // Clearing the list doesn't stop the car itself, so it is halted before the next case.
        traffic->canMove = false;
    }
}

TEST_F(ChaseCarsTest, ARivalBehindSlowTrafficChangesLaneAtFiveUnitsASecond) {
    PlaceRun({Car<NpcCarController>("Rival", {})}, player);
    NpcCarController* rival = manager->NpcList[0];
    Put(*rival, {0, 0, -11});
    // Far behind, so that the lane the rival wants to move into is free.
    Put(*player, {-40, 0, -5});
    rival->isRight = false;
    rival->EnableControls();
    Traffic({3, 0, -11}, nullptr);
    Steps(2);
    EXPECT_TRUE(rival->isChangeLine);
    // The target is the other lane's z, already set while the rival is still on its way.
    EXPECT_FLOAT_EQ(rival->_targetPos.z, -5);
    EXPECT_FLOAT_EQ(rival->SpeedMul, 0.92f) << "its own factor again";
    const float z = rival->Position().z;
    Steps(10);
    // 5 units a second over 10 steps of 0.02 s is one unit sideways.
    EXPECT_NEAR(rival->Position().z, z + 10 * 5 * Step, 1e-4f);
    // The lanes are 6 units apart, which takes 60 steps at 0.1 units each. The change is already
    // under way, so these steps are enough to finish it.
    Steps(60);
    // The rival ends exactly on the lane, without overshooting, and its side flag changes with it.
    EXPECT_FLOAT_EQ(rival->Position().z, -5);
    EXPECT_TRUE(rival->isRight);
    EXPECT_FALSE(rival->isChangeLine);
}

TEST_F(ChaseCarsTest, ARivalBoxedInFollowsTheCarAheadAtItsGap) {
    PlaceRun({Car<NpcCarController>("Rival", {})}, player);
    NpcCarController* rival = manager->NpcList[0];
    Put(*rival, {0, 0, -11});
    Put(*player, {-40, 0, -5});
    rival->EnableControls();
    rival->currentSpeed = 60;
    PedestrianCar* ahead = Traffic({3.5f, 0, -11}, nullptr);
    Traffic({1, 0, -5}, nullptr)->isRight = true; // beside it, in the other lane
    // Two seconds, time for the rival to close up and settle behind the car ahead.
    Steps(100);
    EXPECT_FALSE(rival->isChangeLine);
    EXPECT_FLOAT_EQ(rival->Position().z, -11);
    EXPECT_TRUE(rival->Slowdown);
    // The gap trails the follow point by what the car ahead drove in the step.
    const float gap = ahead->Position().x - rival->Position().x;
    EXPECT_GE(gap, rival->idealFollowDistance - 1e-3f);
    EXPECT_LT(gap, rival->idealFollowDistance + 0.5f);
    EXPECT_NEAR(rival->SpeedMul, ahead->SpeedMul, 1e-3f) << "the pace of the car ahead";
}

TEST_F(ChaseCarsTest, DuringACurveFreeCarsHoldTheirX) {
    PlaceRun({Car<NpcCarController>("Rival", {})}, player);
    NpcCarController* rival = manager->NpcList[0];
    Put(*rival, {0, 0, -11});
    Put(*player, {20, 0, -5});
    auto* police = Car<PoliceCar>("Police", {});
    police->player = &player->GetNode();
    Put(*police, {5, 0, -8});
    police->Init(*manager);
    manager->policeCar = police;
    for (BaseCar* car : std::initializer_list<BaseCar*>{rival, player}) car->EnableControls();
    // The cars get under way first, so that an unchanged x afterwards is an effect of the curve.
    Steps(30);
    manager->StartCurveForPlayers();
    Steps(1);
    for (BaseCar* car : std::initializer_list<BaseCar*>{rival, player, police}) {
        // Read anew for each car, because the 20 steps checked for one car move the whole scene
        // on.
        const float x = car->Position().x;
        Steps(20);
        EXPECT_FLOAT_EQ(car->Position().x, x) << car->GetNode().Name();
    }
    manager->EndCurveForPlayers();
    const float x = rival->Position().x;
    Steps(5);
    // The end of the curve has to release the cars again, or the rival would stay where it was
    // held.
    EXPECT_GT(rival->Position().x, x);
}

TEST_F(ChaseCarsTest, TheAheadProbeKeepsTheLastCarItFindsAndTheSideProbeTheFirstOnTheOtherSide) {
    auto* near = Traffic({3, 0, -5}, nullptr);
    auto* far = Traffic({4, 0, -5}, nullptr);
    player->isRight = true;
    Steps(1);
    // The probe that looks ahead is held in rightDetector, the one for the other lane in
    // backDetector.
    ObstacleDetector* ahead = player->rightDetector.Get();
    ASSERT_TRUE(ahead->IsForwardBlocked());
    // Both cars are in reach, at 3 and 4 units. The later find replaces the earlier one, so the
    // farther car is kept.
    EXPECT_EQ(ahead->currentHitCollider.Get(), far->GetNode().GetComponent<Platform::Collider>());
    // On the player's own side these two don't count for the side probe, which leaves the car
    // added next as its only hit.
    near->isRight = far->isRight = true;
    ObstacleDetector* side = player->backDetector.Get();
    auto* beside = Traffic({0, 0, -11}, nullptr);
    EXPECT_TRUE(side->IsBlocked());
    EXPECT_EQ(side->currentHitCollider.Get(), beside->GetNode().GetComponent<Platform::Collider>());
    beside->isRight = true; // the same side as the player: no block
    EXPECT_FALSE(side->IsBlocked());
}

// Makes the police car but neither places nor initialises it: each test puts it in its lane first
// and then calls Init.
class PoliceTest : public ChaseCarsTest {
protected:
    void SetUp() override {
        ChaseCarsTest::SetUp();
        police = Car<PoliceCar>("Police", {});
        police->player = &player->GetNode();
        manager->policeCar = police;
        player->currentSpeed = 100;
    }
    // Steps until the police rams or the limit passes.
    int StepsToRam(int limit) {
        for (int n = 1; n <= limit; ++n) {
            Steps(1);
            if (police->rams > 0) return n;
        }
        return -1;
    }
    PoliceCar* police = nullptr;
};

TEST_F(PoliceTest, LevelWithThePlayerItRamsAfterAboutFiftyStepsOfTwoSeconds) {
    Put(*police, {-4, 0, -5});
    police->Init(*manager);
    police->isApproach = true;
    const int steps = StepsToRam(200);
    EXPECT_GE(steps, 49);
    EXPECT_LE(steps, 51);
    EXPECT_EQ(player->totalScore, 50) << "the player's Hit";
    EXPECT_FLOAT_EQ(police->approachTime, 0);
}

TEST_F(PoliceTest, LevelButInTheOtherLaneWhenTheTimeIsUpItDoesNotRam) {
    Put(*police, {-4, 0, -11});
    police->Init(*manager);
    police->isApproach = true;
    // Two steps' worth of time short of the limit, yet the single step below already ends the
    // approach. The level time thus runs faster than one Step per step, in line with the fifty
    // steps of 0.02 s for two seconds above.
    police->approachTime = cfg.PoliceFollowTime - 2 * Step;
    EXPECT_EQ(StepsToRam(1), -1);
    // The approach ends and its time returns to zero even without a ram, so the next one starts
    // from the beginning.
    EXPECT_FALSE(police->isApproach);
    EXPECT_FLOAT_EQ(police->approachTime, 0);
    police->Approach();
    EXPECT_TRUE(police->isApproach) << "the next catch calls it in again";
}

TEST_F(PoliceTest, TheSirenIsLoudestRightBehindThePlayer) {
    const struct {
        // The volume falls in a straight line from the given one at distance 0 to 0.2 at 100 and
        // stays there beyond. At 50 with 0.8 it is halfway, 0.5; a given volume of 1.5 is cut to
        // 1.
        float distance, volume, expected;
    } cases[] = {{100, 0.8f, 0.2f}, {150, 0.8f, 0.2f}, {0, 0.8f, 0.8f}, {0, 1.5f, 1.0f}, {50, 0.8f, 0.5f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(PoliceCar::SirenVolume(c.distance, c.volume), c.expected) << c.distance << " " << c.volume;
}

} // namespace

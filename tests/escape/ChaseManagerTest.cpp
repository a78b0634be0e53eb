// The chase manager on a host of its own: the finish and the camera's final glide, curves by the
// level's settings (none, or exactly two alternating from the right), the traffic side rule, the
// ranking's ties, and a pass in the finishing step.
#include "ChaseHost.h"

#include "escape/CityEscapeCameraController.h"

using namespace Quarvel;
using namespace ChaseTest;

namespace {

// Drives the chase manager one step at a time and checks its state and the events it reports. The
// tests hold the player still, put it at a chosen distance and run a step of 0.02 s, so the
// manager reacts to exact positions. A recorder set as the observer keeps the events in order, and
// curves, arrivals and scores are read from it. It keeps growing until a test clears it. Changes
// to the config or the level row are made before Start, which sets up the run with them.
class ChaseManagerTest : public ChaseHost {
protected:
    void SetUp() override {
        ChaseHost::SetUp();
        player = Car<PlayerController>("Player", {});
        manager->observer = &recorder;
    }
    // Movement is switched off after StartRace, so the start can't leave the player driving away
    // from where a test puts it.
    void Start(std::vector<NpcCarController*> npcs = {}) {
        PlaceRun(std::move(npcs), player);
        manager->StartRace();
        player->canMove = false; // placed by the tests
    }
    // Distance is counted from the car's own offset, so that is added to x; the lane, z, stays as
    // it was.
    void At(BaseCar& car, float distance) { Put(car, {car.offset.x + distance, 0, car.Position().z}); }
    std::vector<std::string> Curves() const {
        std::vector<std::string> seen;
        for (const ChaseEvent& e : recorder.events)
            if (e.kind == ChaseEvent::Kind::CurveStart) seen.emplace_back(e.isRight ? "R" : "L");
        return seen;
    }
    PlayerController* player = nullptr;
    Recorder recorder;
};

TEST_F(ChaseManagerTest, TheFinishIsTheTopSpeedOverTheLevelsTimeAndTheCameraGlidesFourBefore) {
    auto* camera = host.CreateNode("ChaseCamera")->AddComponent<CityEscapeCameraController>();
    manager->cameraControl = camera;
    Start();
    EXPECT_FLOAT_EQ(manager->TotalDistance(), 600) << "60 s x 0.1 x 100";
    // The glide begins 4 before the finish at 600, so 595.9 is just short of it and 596 is the
    // first position that triggers it.
    At(*player, 595.9f);
    Steps(1);
    EXPECT_FALSE(manager->final);
    At(*player, 596);
    Steps(1);
    EXPECT_TRUE(manager->final);
    EXPECT_FALSE(camera->_target) << "the follow stops for the glide";
    EXPECT_TRUE(manager->isStart);
    At(*player, 599.9f);
    Steps(1);
    EXPECT_TRUE(manager->isStart);
    At(*player, 600);
    Steps(1);
    EXPECT_FALSE(manager->isStart);
    EXPECT_TRUE(player->isFinished);
    EXPECT_FALSE(camera->canMove);
}

TEST_F(ChaseManagerTest, CurvesFollowTheLevel) {
    const struct {
        bool hasCurve;
        std::vector<int32_t> count;
        std::vector<std::string> expected;
    } cases[] = {
        {false, {2, 5}, {}},
        {true, {2, 2}, {"R", "L"}},
        {true, {3, 3}, {"R", "L", "R"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count[0]);
        recorder.events.clear();
        row.HasCurve = c.hasCurve;
        row.CurveCountRange = c.count;
        // The manager is reused across cases, so the side is reset here; otherwise the first curve
        // would depend on where the previous case stopped.
        manager->isRightCurve = false;
        Start();
        // 50 steps of 0.02 s make a second, so this runs the level's whole 60 s. The player stands
        // still, so the race can't finish first and cut the curves short.
        Steps(60 * 50);
        EXPECT_EQ(Curves(), c.expected);
        EXPECT_EQ(manager->curvesInGame, c.hasCurve ? 0 : manager->curvesInGame);
    }
}

TEST_F(ChaseManagerTest, NoCurveStartsWithinTheLastStretch) {
    row.HasCurve = true;
    Start();
    // Stands at 600 - 30 = 570, where the last stretch begins, for the whole minute.
    At(*player, manager->TotalDistance() - cfg.ObstacleDoNotAppear);
    Steps(60 * 50);
    EXPECT_TRUE(Curves().empty());
}

TEST(ObstacleSideTest, AThirdDrawToTheSameSideIsFlipped) {
    // From a fresh run (last side left, no repeat): R,R,R gives R,R,L; L,L gives L,R.
    const struct {
        std::vector<bool> draws;
        std::vector<bool> sides;
    } cases[] = {
        {{true, true, true}, {true, true, false}},
        {{false, false}, {false, true}},
        {{true, false, false, false}, {true, false, false, true}},
    };
    for (const auto& c : cases) {
        // A fresh run starts as if the last side had been left, so a left draw already counts as a
        // repeat and the second one is flipped. After a right, it takes a third left.
        bool last = false;
        int32_t count = 0;
        std::vector<bool> sides;
        for (bool draw : c.draws) {
            const ObstacleSide side = NextObstacleSide(draw, last, count);
            last = side.isRight;
            count = side.sameDirectionCount;
            sides.push_back(side.isRight);
        }
        EXPECT_EQ(sides, c.sides);
    }
}

TEST_F(ChaseManagerTest, ATieRanksTheRivalAheadAndGainsBeforeTheStartLineDoNotScore) {
    auto* rival = Car<NpcCarController>("Rival", {});
    Start({rival});
    Put(*rival, {10, 0, -10});
    Put(*player, {10, 0, -5});
    Steps(1);
    EXPECT_EQ(rival->rank, 1);
    EXPECT_EQ(player->rank, 2);
    // The start line is added before the second Setup, so the new run is set up with it in place
    // at 50.
    manager->GetNode().Parent()->AddChild("起点")->SetPosition({50, 0, 0});
    manager->Setup(ChaseSetup{&row, 100, 7, {rival}, player});
    manager->StartRace();
    player->canMove = rival->canMove = false;
    Put(*rival, {10, 0, -10});
    Put(*player, {10, 0, -5});
    // This step settles the tie with the player second, so the move to 20 below is a real gain in
    // rank; it still scores nothing, short of 50.
    Steps(1);
    Put(*player, {20, 0, -5});
    recorder.events.clear();
    Steps(1);
    EXPECT_EQ(player->rank, 1);
    EXPECT_EQ(recorder.ScoreSum(), 0) << "still before the start line";
}

TEST_F(ChaseManagerTest, APassInTheFinishingStepIsRanked) {
    auto* rival = Car<NpcCarController>("Rival", {});
    Start({rival});
    rival->canMove = false;
    Put(*rival, {599.5f, 0, -10});
    Put(*player, {599, 0, -5});
    Steps(1);
    ASSERT_EQ(player->rank, 2);
    recorder.events.clear();
    // Moves the player past the rival at 599.5 and onto the finish at 600 in the same step, so the
    // ranking must be updated even though the race ends there. The pass scores 100 x 2 = 200.
    Put(*player, {600, 0, -5});
    Steps(1);
    ASSERT_FALSE(manager->isStart);
    EXPECT_EQ(player->rank, 1);
    EXPECT_EQ(manager->playerRank.front(), player);
    EXPECT_EQ(recorder.ScoreSum(), 200) << "the pass's Surpass";
}

TEST_F(ChaseManagerTest, PoliceAndHelicopterArriveOnceAtTheirSharesScored) {
    // The shares are of the 600 total: 0.2 puts the police at 120 and 0.5 the helicopter at 300.
    // Events are not cleared between steps, so a second arrival would raise the counts.
    cfg.PoliceAppearDistance = 0.2f;
    cfg.HelicopterAppearDistance = 0.5f;
    Start();
    const struct {
        float distance;
        int police, helicopter;
    } steps[] = {{119, 0, 0}, {120, 1, 0}, {200, 1, 0}, {300, 1, 1}, {400, 1, 1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.distance);
        At(*player, s.distance);
        Steps(1);
        int police = 0, helicopter = 0;
        for (const ChaseEvent& e : recorder.events) {
            police += e.kind == ChaseEvent::Kind::Police;
            helicopter += e.kind == ChaseEvent::Kind::Helicopter;
        }
        EXPECT_EQ(police, s.police);
        EXPECT_EQ(helicopter, s.helicopter);
    }
    // Each arrival scores the base 100 times its multiplier of 3. Other scores are left out of the
    // sum.
    int64_t arrivals = 0;
    for (const ChaseEvent& e : recorder.events)
        if (e.kind == ChaseEvent::Kind::Score && (e.score == ScoreType::Plice || e.score == ScoreType::Helicopter)) arrivals += e.points;
    EXPECT_EQ(arrivals, 600) << "Plice and Helicopter, 300 each";
}

} // namespace

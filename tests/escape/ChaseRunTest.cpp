// Whole chases in the booted game, set up as the chase scene view sets them up: traffic and
// curves never overlap and stop before the end, one traffic car at a time, a pause freezes the run, the finish wins the level, and a steady step allocates
// nothing.
#include "EscapeTestSupport.h"

#include "core/TimeScaleComponent.h"
#include "core/RandomGenerator.h"
#include "escape/CityEscapeCameraController.h"
#include "escape/CityEscapeManager.h"
#include "escape/PedestrianCar.h"
#include "escape/PlayerController.h"
#include "escape/NpcCarController.h"
#include "escape/PoliceCar.h"
#include "platform/AudioSource.h"
#include "blocks/items/BagHelper.h"
#include "blocks/items/ItemHelper.h"
#include "escape/view/EscapeRunSetup.h"
#include "support/AllocationCounter.h"
#include "support/CallLogsOff.h"
#include "tables/Tables.h"

using namespace Quarvel;
using namespace EscapeTest;

namespace {

// Checks each event against the run's state as it happens.
class Watcher final : public ChaseObserver {
public:
    // Must be set before the watcher is attached, as the handler uses it without a check.
    CityEscapeManager* manager = nullptr;
    CityEscape* level = nullptr;
    // The first two show that there was something to judge; the last two count broken rules and
    // should stay at zero.
    int spawns = 0, curves = 0, overlaps = 0, late = 0;
    size_t mostUnits = 0;
    std::vector<ChaseEvent> events;

    // Runs inside the publishing call, so it sees the flags as they stand at that moment; a look
    // once per frame could miss a short overlap.
    void OnChaseEvent(const ChaseEvent& e) override {
        events.push_back(e);
        // True from the point where ObstacleDoNotAppear or less of the distance remains.
        const bool nearEnd = manager->playerController->distance() >= manager->TotalDistance() - manager->Config().ObstacleDoNotAppear;
        if (e.kind == ChaseEvent::Kind::Spawn) {
            ++spawns;
            overlaps += manager->isInCurve ? 1 : 0;
            late += nearEnd ? 1 : 0;
        } else if (e.kind == ChaseEvent::Kind::CurveWarning) {
            ++curves;
            // A warning is clear only with no traffic car alive and none pending, since a pending
            // one could still turn up during the curve.
            overlaps += manager->obstacles.empty() && !manager->spawnPending ? 0 : 1;
            late += nearEnd ? 1 : 0;
        }
    }
};

// Prepares level 1 through EscapeRunSetup without starting it, so each test can adjust the manager
// before it calls StartRace.
class ChaseRunTest : public EscapeFixture {
protected:
    void SetUp() override {
        EscapeFixture::SetUp();
        // Seeded before the preparation, so the generator's draws from here on repeat from one
        // test run to the next.
        RandomGenerator::SetSeed(7);
        KivTask<EscapeRun> preparing = EscapeRunSetup::Prepare(Ref<CityEscape>(Level(1)));
        // Preparing is a task that may need frames to go on; 300 of them, five seconds at sixty a
        // second, bound the wait.
        for (int i = 0; i < 300 && !preparing.IsCompleted(); ++i) game.RunFrames(1);
        ASSERT_TRUE(preparing.IsCompleted());
        run = preparing.GetResult();
        manager = run.manager.Get();
        ASSERT_NE(manager, nullptr);
        watcher.manager = manager;
        watcher.level = &Level(1);
        manager->observer = &watcher;
    }
    void TearDown() override {
        // Still null if the preparation failed. The watcher is detached before the run is taken
        // down, so nothing published on the way out reaches it.
        if (manager != nullptr) manager->observer = nullptr;
        EscapeRunSetup::TearDown(Level(1), run);
    }
    // Frames until the run ends or the limit in seconds passes; notes the most traffic units alive.
    // The player steers to the other lane whenever it is held and the lane is free.
    void RunToEnd(int seconds) {
        PlayerController* player = manager->playerController;
        // Also ends on the time limit, so a caller has to check isStart to tell a finished run
        // from one cut short.
        for (int i = 0; i < seconds * 60 && manager->isStart; ++i) {
            // Waiting for the target keeps a new drag from being sent while a lane change is still
            // under way.
            if (player->Slowdown && player->canChangeLine && player->IsReachTarget())
                player->OnDrag(player->isRight ? player->laneZMin : player->laneZMax);
            game.RunFrames(1);
            // Counts the level's units rather than the manager's cars, sampled after each frame.
            watcher.mostUnits = std::max(watcher.mostUnits, Level(1).obstacles.size());
        }
    }
    EscapeRun run;
    CityEscapeManager* manager = nullptr;
    Watcher watcher;
};

TEST_F(ChaseRunTest, TrafficAndCurvesTakeTurnsOneCarAtATimeAndStopBeforeTheEnd) {
    manager->StartRace();
    RunToEnd(300);
    ASSERT_FALSE(manager->isStart) << "the run finished";
    // Without these two, a run with no traffic or curves would pass the checks below for nothing.
    EXPECT_GT(watcher.spawns, 0);
    EXPECT_GT(watcher.curves, 0);
    EXPECT_EQ(watcher.overlaps, 0);
    EXPECT_EQ(watcher.late, 0);
    EXPECT_EQ(watcher.mostUnits, 1u);
    EXPECT_TRUE(Level(1).isComplete) << "the finish wins the level";
    EXPECT_TRUE(manager->playerController->isFinished);
}

TEST_F(ChaseRunTest, TrafficStartsItsDestroyDistanceAheadAndStaysThere) {
    manager->StartRace();
    // Stops on the frame of the first spawn, before the car has had time to drive away from its
    // starting place.
    for (int i = 0; i < 30 * 60 && watcher.spawns == 0; ++i) game.RunFrames(1);
    ASSERT_EQ(manager->obstacles.size(), 1u);
    const PedestrianCar* traffic = manager->obstacles.front();
    const float ahead = manager->Config().DestroyDistance;
    EXPECT_NEAR(traffic->Position().x - manager->playerController->Position().x, ahead, 1);
    game.RunFrames(2);
    // Within two frames the gap may close by less than 2; a car put back elsewhere would fall far
    // outside that.
    EXPECT_GT(traffic->Position().x - manager->playerController->Position().x, ahead - 2) << "not put back where its object came from";
}

TEST_F(ChaseRunTest, ASpeedUpLastsItsSecondsAtSixtyFramesASecond) {
    manager->StartRace();
    game.RunFrames(60);
    const int32_t prop = ItemHelper::LoadedTables().TbItemConfig.SpeedUpItemId;
    const DocProp& row = ItemHelper::LoadedTables().TbProp.Get(prop);
    BagHelper::Add(Current(), prop, 1);
    ASSERT_TRUE(BagHelper::Use(Current(), prop, Car()));
    PlayerController* player = manager->playerController;
    ASSERT_GT(player->speedUpResetTime, 0);
    int frames = 0;
    // The frame limit turns a speed-up that does not run down into a failed check instead of an
    // endless loop.
    while (player->speedUpResetTime > 0 && frames < 1000) {
        game.RunFrames(1);
        ++frames;
    }
    // Counted in the car's fixed steps: the frames of its seconds, give or take a step.
    EXPECT_NEAR(frames, row.Duration * 60, 2);
}

TEST_F(ChaseRunTest, ThePoliceComesThroughItsViewBehindThePlayerAndTheCameraFollows) {
    manager->StartRace();
    // Waits up to a minute and stops on the frame of the arrival, so the distance below is
    // measured before the two cars drift apart.
    for (int i = 0; i < 60 * 60 && manager->policeCar == nullptr && manager->isStart; ++i) game.RunFrames(1);
    ASSERT_NE(manager->policeCar, nullptr);
    const PoliceCar* police = manager->policeCar;
    EXPECT_NEAR(police->Position().x, manager->playerController->Position().x - manager->Config().PoliceRetreatDistance, 1);
    EXPECT_EQ(police->GetUnit(), Level(1).enemyUnit.get());
    EXPECT_TRUE(police->canMove);
    const Platform::Node* spawnParent = police->GetNode().Parent();
    ASSERT_NE(spawnParent, nullptr);
    EXPECT_EQ(spawnParent->Name(), CityEscapeManager::SpawnParentName);
    ASSERT_NE(manager->cameraControl.Get(), nullptr) << "race camera 3";
    // Gives the camera a frame to follow before its place is compared.
    game.RunFrames(1);
    EXPECT_NEAR(manager->cameraControl->GetNode().LocalPosition().x,
                manager->playerController->GetNode().LocalPosition().x + manager->cameraControl->offset.x, 0.5f);
}

TEST_F(ChaseRunTest, TheBrakeSoundsWhenThePlayerIsCaughtButNotAfterTheFinish) {
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished);
        ASSERT_TRUE(Restart());
        // Each round plays in a restarted game, so the run is prepared again and the manager
        // pointer used below is renewed.
        SetUp();
        manager->StartRace();
        game.RunFrames(3 * 60);
        PlayerController* player = manager->playerController;
        ASSERT_NE(player->brakeSound.Get(), nullptr);
        // The brake belongs to the change from free to held, so the player must be driving free
        // before the rival is placed.
        for (int i = 0; i < 20 * 60 && player->Slowdown; ++i) game.RunFrames(1);
        ASSERT_FALSE(player->Slowdown) << "driving free before the catch";
        // Cleared just before the catch, so brakes from the earlier driving are not counted.
        Platform::AudioRecorder::Instance().Clear();
        if (finished) manager->GameWin();
        // A rival stopped just ahead in the player's lane.
        NpcCarController* rival = manager->NpcList.front();
        // Stopped, so it cannot drive out of reach during the three frames below.
        rival->canMove = false;
        const Platform::Vec3 at = player->Position();
        rival->GetNode().SetPosition({at.x + 3, at.y, at.z});
        // The lane flag has to agree with the position just set, as moving the node does not go
        // through a lane change.
        rival->isRight = player->isRight;
        game.RunFrames(3);
        // Held in both rounds, so the silence after the finish is not for want of a catch.
        EXPECT_TRUE(player->Slowdown);
        size_t brakes = 0;
        for (const auto& entry : Platform::AudioRecorder::Instance().Entries())
            brakes += entry.event == Platform::AudioEvent::Play && entry.node.ends_with("BrakeSound") ? 1 : 0;
        // Exactly one play across three held frames: staying held does not sound the brake again.
        EXPECT_EQ(brakes, finished ? 0u : 1u);
        TearDown();
    }
}

TEST_F(ChaseRunTest, APauseFreezesTheRun) {
    manager->StartRace();
    game.RunFrames(8 * 60);
    TimeScaleComponent::Instance->isTimePause = true;
    const float x = manager->playerController->Position().x;
    // The timers must stand still as well as the car, or traffic would come due while paused.
    const float timer = manager->gameTimer, obstacleTimer = manager->obstacleTimer;
    const size_t events = watcher.events.size();
    game.RunFrames(5 * 60);
    EXPECT_FLOAT_EQ(manager->playerController->Position().x, x);
    EXPECT_FLOAT_EQ(manager->gameTimer, timer);
    EXPECT_FLOAT_EQ(manager->obstacleTimer, obstacleTimer);
    EXPECT_EQ(watcher.events.size(), events);
    TimeScaleComponent::Instance->isTimePause = false;
    game.RunFrames(60);
    // Moving again shows that the pause held the car, not a run that had ended.
    EXPECT_GT(manager->playerController->Position().x, x);
}

TEST_F(ChaseRunTest, ASteadyStepAllocatesNothing) {
    // No traffic, curves or arrivals to come: only the cars driving and the ranking.
    manager->hasCurve = false;
    // Far beyond any time this test reaches.
    manager->nextObstacleTime = 1e9f;
    // Marked as already arrived, so neither is brought in while allocations are counted.
    manager->policeArrived = manager->helicopterArrived = true;
    manager->StartRace();
    // Three seconds of driving let first-time allocations happen before the count.
    game.RunFrames(3 * 60);
    TestSupport::CallLogsOff quiet;
    // Room for 64 more events, so push_back does not grow the list inside the counted stretch.
    watcher.events.reserve(watcher.events.size() + 64); // the watcher's own list
    // Created last, after the log switch and the reserve, so that their own allocations stay out
    // of the count.
    TestSupport::AllocationCounter counter;
    game.RunFrames(2 * 60);
    EXPECT_EQ(counter.Count(), 0u);
    // A run that had stopped would also allocate nothing, so it must still be going.
    EXPECT_TRUE(manager->isStart);
}

} // namespace

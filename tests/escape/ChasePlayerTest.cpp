// The player's chase car on a host of its own: dodges scored Perfect within the dodge time and
// Great after it, a dodge inside the last one's window scoring again, whole points, the speed-up,
// the gears' ends, the hold close behind a car, the police called in once, nothing scored after
// the finish, and the total as the sum of what was scored.
#include "ChaseHost.h"

using namespace Quarvel;
using namespace ChaseTest;

namespace {

class ChasePlayerTest : public ChaseHost {
protected:
    void SetUp() override {
        ChaseHost::SetUp();
        row.GameTime = 1000; // no finish in these tests
        player = Car<PlayerController>("Player", {});
        PlaceRun({}, player);
        Put(*player, {0, 0, -5});
        manager->observer = &recorder;
        player->EnableControls();
    }
    // A standing car just ahead in the player's lane; deactivating it frees the player.
    Platform::Node* Blocker(float gap) {
        auto* car = Car<NpcCarController>("Blocker", {});
        Put(*car, {player->Position().x + gap, 0, -5});
        return &car->GetNode();
    }
    // Held behind a blocker for that many steps, then free for one.
    void HeldFor(int steps) {
        Platform::Node* blocker = Blocker(3);
        player->currentSpeed = 0;
        Steps(steps);
        ASSERT_TRUE(player->Slowdown);
        blocker->SetActive(false);
        Steps(1);
    }
    std::vector<ScoreType> Scored() const {
        std::vector<ScoreType> types;
        for (const ChaseEvent& e : recorder.events)
            if (e.kind == ChaseEvent::Kind::Score) types.push_back(e.score);
        return types;
    }
    PlayerController* player = nullptr;
    Recorder recorder;
};

TEST_F(ChasePlayerTest, ADodgeWithinTheDodgeTimeIsPerfectAndLaterGreat) {
    // Held from the first step: 50 steps are the whole second of DodgeTime.
    const struct {
        int steps;
        ScoreType expected;
    } cases[] = {{50, ScoreType::Perfect}, {51, ScoreType::Great}, {10, ScoreType::Perfect}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        recorder.events.clear();
        player->isContinueDodge = false;
        HeldFor(c.steps);
        EXPECT_EQ(Scored(), std::vector<ScoreType>{c.expected});
    }
}

TEST_F(ChasePlayerTest, ADodgeInsideTheLastOnesWindowAlsoScoresContinueDodge) {
    HeldFor(10);
    Steps(100); // two seconds free: inside the three-second window
    recorder.events.clear();
    HeldFor(10);
    EXPECT_EQ(Scored(), (std::vector<ScoreType>{ScoreType::Perfect, ScoreType::ContinueDodge}));
    Steps(151); // past the window that dodge opened
    recorder.events.clear();
    HeldFor(10);
    EXPECT_EQ(Scored(), std::vector<ScoreType>{ScoreType::Perfect});
}

TEST_F(ChasePlayerTest, ScoresAreWholePointsOfTheirFactorAndTheTotalIsTheirSum) {
    const struct {
        ScoreType type;
        float mul;
        int64_t points;
    } cases[] = {
        {ScoreType::Great, 1.25f, 125},  {ScoreType::Great, 1.239f, 123},       {ScoreType::Perfect, 2, 200},
        {ScoreType::Plice, 3, 300},      {ScoreType::Helicopter, 3, 300},       {ScoreType::Drift, 1.5f, 150},
        {ScoreType::ContinueDodge, 2.5f, 250}, {ScoreType::SpeedLimit, 1, 100}, {ScoreType::Surpass, 2, 200},
        {ScoreType::KeepFirst, 1.5f, 150}, {ScoreType::Hit, 0.5f, 50},          {static_cast<ScoreType>(42), 9, 0},
    };
    int64_t total = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        if (c.type == ScoreType::Great) cfg.GreatMul = c.mul;
        EXPECT_EQ(player->AddScore(c.type), c.points);
        total += c.points;
    }
    EXPECT_EQ(player->totalScore, total);
    EXPECT_EQ(recorder.ScoreSum(), total);
}

TEST_F(ChasePlayerTest, ASpeedUpOfHalfRaisesTheAccelerationAndTheCapAndEndsInOneStep) {
    manager->isStart = true;
    player->UseSpeedUpItem(0.5f, 1).Coroutine();
    Steps(1);
    EXPECT_NEAR(player->currentSpeed, 1.5f * (100.0f / 3) * Step, 1e-3f);
    player->currentSpeed = 149;
    Steps(1);
    EXPECT_FLOAT_EQ(player->currentSpeed, 150);
    Steps(47);
    EXPECT_GT(player->speedUpResetTime, 0);
    Steps(2);
    EXPECT_FLOAT_EQ(player->speedUpResetTime, 0);
    EXPECT_FLOAT_EQ(player->dropValue, 0);
    EXPECT_FLOAT_EQ(player->currentSpeed, 100) << "back to the top speed";
}

TEST_F(ChasePlayerTest, ASpeedUpEndsAtOnceWhenTheRunStops) {
    manager->isStart = true;
    player->UseSpeedUpItem(0.5f, 5).Coroutine();
    Steps(3);
    manager->isStart = false;
    Steps(1);
    EXPECT_FLOAT_EQ(player->speedUpResetTime, 0);
}

TEST_F(ChasePlayerTest, GearsShiftAtTheirBandsAndStopAtOneAndSix) {
    const struct {
        int gear;
        float speed;
        int expected;
        float pre;
    } cases[] = {
        {1, 20, 2, 20},  // exactly at gear 1's top: up
        {1, 19, 1, 1},   // inside
        {6, 100, 6, 100}, // at the top of the last gear
        {1, 0, 1, 0},    // gear 1 never below 1
        {3, 35, 2, 20},  // at gear 3's floor: down, from gear 2's floor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gear);
        player->curGear = c.gear;
        player->preGearSpeed = 1;
        player->currentSpeed = c.speed;
        player->Slowdown = true; // keeps the speed as set for the step
        Steps(1);
        EXPECT_EQ(player->curGear, c.expected);
        EXPECT_FLOAT_EQ(player->preGearSpeed, c.pre);
    }
}

TEST_F(ChasePlayerTest, CloseBehindACarItSlowsTowardFourFifthsAndKeepsItsTarget) {
    auto* ahead = Car<NpcCarController>("Ahead", {});
    Put(*ahead, {1.5f, 0, -5});
    ahead->currentSpeed = 50;
    player->currentSpeed = 80;
    Steps(1);
    ASSERT_TRUE(player->Slowdown);
    const float target = player->_targetPos.x;
    const float before = player->currentSpeed;
    Steps(1);
    // Eased toward 0.8 of the slower of the two by the step times the smoothing, 0.5 x 100 x 0.4.
    const float slower = std::min(50.0f, before);
    EXPECT_NEAR(player->currentSpeed, before + (0.8f * slower - before) * Step * 20, 1e-3f);
    EXPECT_FLOAT_EQ(player->_targetPos.x, target);
}

TEST_F(ChasePlayerTest, ThePoliceIsCalledInOnlyWhenThePlayerIsFirstHeld) {
    auto* police = Car<PoliceCar>("Police", {});
    police->player = &player->GetNode();
    Put(*police, {-15, 0, -8});
    police->Init(*manager);
    manager->policeCar = police;
    Blocker(3);
    Steps(1);
    EXPECT_TRUE(police->isApproach);
    police->isApproach = false;
    Steps(20);
    EXPECT_FALSE(police->isApproach) << "still held: not told again";
}

TEST_F(ChasePlayerTest, AfterTheFinishNothingScores) {
    player->AddScore(ScoreType::Perfect);
    player->DisableControls();
    EXPECT_EQ(player->AddScore(ScoreType::Perfect), 0);
    HeldFor(10);
    EXPECT_EQ(player->totalScore, 200);
    EXPECT_EQ(recorder.ScoreSum(), 200);
    EXPECT_TRUE(player->canMove) << "the car drives on";
}

} // namespace

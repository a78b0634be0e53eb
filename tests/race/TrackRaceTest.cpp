// A whole drag race on the host's fixed step: who wins, when the outcome is taken, and that the
// times do not depend on the frame rate.
#include "platform/Host.h"
#include "platform/Node.h"
#include "race/DragRaceFixture.h"
#include "race/RaceHelper.h"
#include "race/RacerInput.h"
#include "race/drag/TrackRaceManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quarvel;

namespace {

// Shifts the player at the green centre, in the fixed step before the cars move.
class GreenCentreDriver final : public Platform::Behaviour {
    PLATFORM_COMPONENT(GreenCentreDriver, Platform::Behaviour)
public:
    // A lower order runs earlier. If the cars moved first, each shift would act on the needle only
    // after that step's movement.
    GreenCentreDriver() { executionOrder = -1; }
    TrackCarController* car = nullptr;
    const DocStageConfig* cfg = nullptr;
    std::vector<float> shiftTimes;
    void FixedUpdate() override {
        // The null check has to come first, and the top gear leaves before the green centre is
        // asked for, since there is no shift left to time.
        if (car == nullptr || !car->IsPlaying() || RaceHelper::IsMaxGear(car->currentGear)) return;
        if (car->GetTurnValue() < RaceHelper::GetGreenCenterValue(*cfg, car->currentGear)) return;
        // The shift is judged by the needle as it stands, which may lie a little past the centre,
        // and is not simply taken as green.
        car->Gear(RaceHelper::GetShiftGearType(*cfg, car->GetTurnValue(), car->currentGear));
        shiftTimes.push_back(car->raceFinishTime);
    }
};

class TrackRace : public ::testing::Test {
protected:
    // May be called several times in one test: the input component is made once per host, while
    // player, bot and manager point to the newest nodes. Both cars need their data before InitCars
    // takes them over.
    void Build(float trackLength, float playerSpeed = 200, float botSpeed = 200) {
        if (RacerInput::Instance() == nullptr) host.CreateNode("Global")->AddComponent<RacerInput>();
        player = host.CreateNode("Player")->AddComponent<TrackCarController>();
        bot = host.CreateNode("Bot")->AddComponent<TrackCarController>();
        manager = host.CreateNode("SimpleRaceManager")->AddComponent<TrackRaceManager>();
        player->SetData(TrackCarData{&cfg, playerSpeed, false, trackLength, true});
        bot->SetData(TrackCarData{&cfg, botSpeed, true, trackLength, true});
        manager->InitCars(*player, *bot, 42);
    }
    // Both cars at a constant speed from the go.
    void Cruise(float playerSpeed, float botSpeed) {
        // The go comes before the overrides because the launch sets an acceleration of its own,
        // which would undo the constant speed.
        manager->FinishTime();
        for (auto [car, speed] : {std::pair{player, playerSpeed}, std::pair{bot, botSpeed}}) {
            car->acceleration = 0;
            car->currentSpeed = speed;
            // Every gear gets the same cap, so even if the bot shifts on the way its speed cannot
            // rise above the one given.
            car->gearSpeedLimits.assign(6, speed);
        }
    }
    // The car data points to this config. Members are destroyed in reverse order, so standing
    // above the host it outlives the cars.
    DocStageConfig cfg = DragRaceTest::Config();
    Platform::Host host;
    TrackCarController* player = nullptr;
    TrackCarController* bot = nullptr;
    TrackRaceManager* manager = nullptr;
};

// At 40 the track of 10 takes 0.25 s and at 41 about 0.244 s. Both lie between the ends of step 12
// (0.24 s) and step 13 (0.26 s), so the winner must come from the crossing times within the step
// and not from the order in which the cars are updated.
TEST_F(TrackRace, FirstCrossingWinsEvenInsideOneStep) {
    struct Case {
        const char* name;
        float playerSpeed, botSpeed;
        bool playerWins;
    };
    // Track 10, 0.02 s steps: 40 crosses a quarter into step 13, 41 a little earlier in it.
    const Case cases[] = {
        {"the bot crosses first while the player trails", 30, 40, false},
        {"both cross in one step, the bot earlier", 40, 41, false},
        {"both cross in one step, the player earlier", 41, 40, true},
        {"an exact tie goes to the player", 40, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(10);
        Cruise(c.playerSpeed, c.botSpeed);
        // Thirteen is the fewest that works: after twelve steps a car at 40 has covered 9.6 and
        // one at 41 has covered 9.84, so there would be no outcome yet.
        host.RunFrames(13, 0.02);
        ASSERT_TRUE(manager->HasOutcome());
        EXPECT_EQ(manager->PlayerWon(), c.playerWins);
        EXPECT_FALSE(manager->IsRacing());
        EXPECT_EQ(manager->playerRank.front() == player, c.playerWins);
    }
}

TEST_F(TrackRace, OneOutcomeAndTheLoserDrivesOn) {
    Build(10);
    Cruise(20, 40);
    host.RunFrames(13, 0.02);
    ASSERT_TRUE(manager->HasOutcome());
    EXPECT_FALSE(manager->PlayerWon());
    EXPECT_TRUE(bot->isFinished);
    EXPECT_FALSE(player->isFinished);
    const float botTime = bot->raceFinishTime;
    // That makes 33 steps or 0.66 s in all, enough for the player, who needs 10 / 20 = 0.5 s.
    host.RunFrames(20, 0.02);
    EXPECT_TRUE(player->isFinished); // still playing, it covers the track too
    EXPECT_NEAR(player->raceFinishTime, 0.5f, 1e-5);
    // Compared without tolerance, since a finished car's time must not be touched again.
    EXPECT_EQ(bot->raceFinishTime, botTime);
    EXPECT_FALSE(manager->PlayerWon()); // the later crossing changes nothing
}

// Leaving the bot out keeps player input from shifting it. LeaveRace has to empty the list,
// because the input component sits on a node of its own and would go on naming a car of a race
// that is over.
TEST_F(TrackRace, TheGoRegistersThePlayerAloneForInput) {
    Build(10);
    manager->FinishTime();
    EXPECT_EQ(RacerInput::Instance()->Player(0), player);
    EXPECT_EQ(RacerInput::Instance()->PlayerCount(), 1u);
    manager->LeaveRace();
    EXPECT_EQ(RacerInput::Instance()->PlayerCount(), 0u);
    EXPECT_TRUE(manager->Players.empty());
    EXPECT_TRUE(manager->PlayerInfos().empty());
}

// Both cars are over the line at once, so the tie rule decides for the player, and the time is
// exactly 0 and not the 0.02 of a whole step.
TEST_F(TrackRace, ZeroLengthTrackEndsInTheFirstStep) {
    Build(0);
    manager->FinishTime();
    host.RunFrames(1, 0.02);
    EXPECT_TRUE(manager->HasOutcome());
    EXPECT_TRUE(manager->PlayerWon());
    EXPECT_EQ(player->raceFinishTime, 0);
}

TEST_F(TrackRace, ExpectedTimeOfACarStillDriving) {
    Build(10);
    Cruise(20, 40);
    host.RunFrames(13, 0.02);
    // 0.26 s driven, 5.2 of 10 covered at 20 a second.
    EXPECT_NEAR(player->ExpectedFinishTime(), 0.5f, 1e-4);
    EXPECT_NEAR(bot->ExpectedFinishTime(), 0.25f, 1e-5);
}

// The defaulted comparison is exact for each float and each shift time; a run that drifts by a
// single rounding counts as different.
struct RaceTimes {
    float player = 0, bot = 0;
    std::vector<float> shifts;
    int botGear = 0, perfect = 0, botGreat = 0;
    bool operator==(const RaceTimes&) const = default;
};

// Each run has its own host, cars and input, so nothing carries over between runs, and the results
// are copied out before these go.
RaceTimes RunAt(double frame, uint32_t seed) {
    Platform::Host host;
    DocStageConfig cfg = DragRaceTest::Config();
    host.CreateNode("Global")->AddComponent<RacerInput>();
    auto* player = host.CreateNode("Player")->AddComponent<TrackCarController>();
    auto* bot = host.CreateNode("Bot")->AddComponent<TrackCarController>();
    auto* manager = host.CreateNode("SimpleRaceManager")->AddComponent<TrackRaceManager>();
    auto* driver = host.CreateNode("Driver")->AddComponent<GreenCentreDriver>();
    driver->car = player;
    driver->cfg = &cfg;
    player->SetData(TrackCarData{&cfg, 200, false, 3000, true});
    bot->SetData(TrackCarData{&cfg, 210, true, 3000, true});
    manager->InitCars(*player, *bot, seed);
    manager->FinishTime();
    // Waits for both cars and not just for the outcome, as the loser's time is compared too. The
    // frame limit ends a run in which a car never arrives: 10000 frames are about 69 s at 144 a
    // second.
    for (int i = 0; i < 10000 && !(player->isFinished && bot->isFinished); ++i) host.RunFrames(1, frame);
    return RaceTimes{player->raceFinishTime, bot->raceFinishTime, driver->shiftTimes, bot->currentGear, player->perfectCount, bot->greatCount};
}

TEST(TrackRaceReplay, SameTimesAtAnyFrameRateAndSameBotShiftsForOneSeed) {
    const RaceTimes at60 = RunAt(1.0 / 60, 5);
    ASSERT_TRUE(at60.player > 0 && at60.bot > 0);
    EXPECT_EQ(at60.shifts.size(), 5u);
    EXPECT_EQ(at60.perfect, 5);
    // The two rates sit on either side of the 0.02 s step: at 30 a second a frame spans more than
    // one step, at 144 many frames hold none.
    for (double frame : {1.0 / 30, 1.0 / 144}) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(RunAt(frame, 5), at60);
    }
    // Another seed draws other bot shifts (the great count of seed 5 is not universal).
    bool differs = false;
    // One other seed could reach the same great count by chance, since five shifts allow only 0 to
    // 5, so up to ten seeds are tried and the first difference ends the search.
    for (uint32_t seed = 6; seed < 16 && !differs; ++seed) differs = RunAt(1.0 / 60, seed).botGreat != at60.botGreat;
    EXPECT_TRUE(differs);
}

} // namespace

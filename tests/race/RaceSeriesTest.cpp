// The race series on a three-race chain: creation, results, cool-downs, the ladder, the reward
// claim and the series' cars.
#include "RaceTestSupport.h"

#include "blocks/unlocks/WrapFeatureComponent.h"
#include "blocks/values/NumericHelper.h"
#include "core/RandomGenerator.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "race/RaceEvents.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace Quarvel;
using namespace RaceTest;

namespace {

// Builds on the first shipped row and fixes what the car tests count: one enemy and three obstacle
// zones, so four cars for a race, with each obstacle being unit 401 or 402. A next of 0 ends the
// chain.
DocRace RaceRow(int32_t id, int32_t next, RaceType type, bool gemMul = false) {
    DocRace row = Shipped().TbRace.DataList().front();
    row.Id = id;
    row.NextId = next;
    row.RaceType = type;
    row.GemMulEnable = gemMul;
    row.EnemyId = 201;
    row.ObstaclesEnableList = {"Obstacle_1", "Obstacle_2", "Obstacle_3"};
    row.ObstaclesList = {401, 402};
    return row;
}

// The condition is the number of wins the step takes, and gems is the count of its first reward,
// so the shipped row must have at least one.
DocRaceRank StepRow(int32_t id, int32_t next, int32_t condition, int32_t gems) {
    DocRaceRank row = Shipped().TbRaceRank.DataList().front();
    row.Id = id;
    row.NextId = next;
    row.Condition = condition;
    row.Rewards.front().Count = gems;
    return row;
}

// Each race type gets a cool-down of its own, so a test can tell from the time which entry was
// chosen.
DocRaceConfig SeriesConfig() {
    DocRaceConfig config = Shipped().TbRaceConfig;
    config.FirstRaceId = 1;
    config.FirstRaceRank = 1;
    config.NoviceCoolDown = 10000;
    config.ProCoolDown = 20000;
    config.EliteCoolDown = 30000;
    config.InfernoCoolDown = 40000;
    config.InfernoRepeatCoolDown = 50000;
    return config;
}

// Race 2 alone multiplies its gems, which gives the claim test one row of each kind.
std::vector<DocRace> ThreeRaces() {
    return {RaceRow(1, 2, RaceType::Novice), RaceRow(2, 3, RaceType::Inferno, true), RaceRow(3, 0, RaceType::InfernoRepeat)};
}
// Step 2 is the one that takes two wins. The rewards 5, 7 and 11 differ, so a gem total shows
// which steps were paid.
std::vector<DocRaceRank> ThreeSteps() { return {StepRow(1, 2, 1, 5), StepRow(2, 3, 2, 7), StepRow(3, 0, 1, 11)}; }

// The defaults give the standard chain; a test that needs one odd row passes its own list and
// keeps the rest.
Edits SeriesTables(std::vector<DocRace> races = ThreeRaces(), std::vector<DocRaceRank> steps = ThreeSteps()) {
    return {{"tbrace", Asset(races)}, {"tbracerank", Asset(steps)}, {"tbraceconfig", Asset(SeriesConfig())}};
}

template <class Dict>
std::vector<int32_t> Keys(const Dict& dict) {
    std::vector<int32_t> keys;
    for (const auto& [key, value] : dict) keys.push_back(key);
    return keys;
}

// Runs each test on a series made from the small chain. The helpers reach it through the series
// pointer, so references they returned earlier must not be used after Fresh().
class RaceSeriesTest : public RaceFixture {
public:
    // The order matters: the base class starts the game, the tables are replaced next, and only
    // then is the series made, because it takes its chain from the tables in use at that moment.
    void SetUp() override {
        RaceFixture::SetUp();
        UseTables(SeriesTables());
        Fresh();
    }
    // A new series on the tables in use, in place of the scene's.
    void Fresh() {
        // The old series goes first so that the scene holds just one. The trace is cleared last,
        // which drops anything published by the exchange.
        Current().RemoveComponent<RaceComponent>();
        series = Current().AddComponent<RaceComponent>();
        Trace().clear();
    }
    Race& RaceOf(int32_t id) { return *RaceComponentSystem::Get(*series, id); }
    RaceRankComponent& Ladder() { return *RaceComponentSystem::GetRankComponent(*series); }
    RaceRank& Step(int32_t id) { return *RaceRankComponentSystem::Get(Ladder(), id); }
    // Marks the race as started, since otherwise no result is given, then runs a frame before the
    // caller looks at the trace. Winning a race that is already complete still has no effect.
    void Win(int32_t id) {
        RaceOf(id).isStart = true;
        RaceSystem::Win(RaceOf(id));
        game.RunFrames(1);
    }
    void Lose(int32_t id) {
        RaceOf(id).isStart = true;
        RaceSystem::Lose(RaceOf(id));
        game.RunFrames(1);
    }
    int64_t Rest() { return series->coolDownTimer->restTime; }
    // Ends the cool-down at once, without letting game time pass, so a test can go on to the next
    // race.
    void EndCoolDown() { RaceComponentSystem::FinishCoolDown(*series); }

    // Does not own the series, which belongs to the scene; Fresh() has to set it again after each
    // exchange.
    RaceComponent* series = nullptr;
};

TEST_F(RaceSeriesTest, ANewSeriesHoldsItsChainAndLadderAndNoCar) {
    EXPECT_EQ(Keys(series->childDict), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(series->currentStageConfigId, 1);
    EXPECT_TRUE(series->completedChildDict.empty());
    EXPECT_EQ(Keys(Ladder().childDict), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Ladder().currentRank, 1);
    // The reward pointer runs one step ahead of the current step: a step pays when it is reached,
    // and step 1 is already started.
    EXPECT_EQ(Ladder().currentReward, 2);
    EXPECT_TRUE(Step(1).isStarted);
    EXPECT_FALSE(Step(2).isStarted);
    EXPECT_FALSE(RaceComponentSystem::HasTimer(*series));
    EXPECT_FALSE(RaceComponentSystem::IsActive(*series));
    EXPECT_EQ(RaceComponentSystem::GetFeature(*series)->configId, T().TbRaceConfig.RaceFeatureId);
    EXPECT_EQ(SeriesCars(), 0);
    // Creating the series makes no cars; they come when a race is loaded or shown.
    EXPECT_FALSE(RaceOf(1).enemyUnit);
}

// One row of the test below: before brings a new series to the starting point, result is the step
// under test, and the last two fields are the race and the cool-down in milliseconds expected
// afterwards.
struct CoolDownCase {
    const char* name;
    std::function<void(RaceSeriesTest&)> before;
    std::function<void(RaceSeriesTest&)> result;
    int32_t current;
    int64_t coolDown;
};

TEST_F(RaceSeriesTest, TheCoolDownFollowsTheCurrentRacesType) {
    // What counts is the race that is current after the result. Winning Novice race 1 makes
    // Inferno race 2 current, so the time is 40000 and not 10000. InfernoRepeat also takes 40000
    // until it has been won, then 50000. The last case resets isComplete so that race 1 can be
    // lost while race 2 is current.
    const std::vector<CoolDownCase> cases = {
        {"a Novice loss", [](RaceSeriesTest&) {}, [](RaceSeriesTest& t) { t.Lose(1); }, 1, 10000},
        {"a win into an Inferno race", [](RaceSeriesTest&) {}, [](RaceSeriesTest& t) { t.Win(1); }, 2, 40000},
        {"an Inferno loss", [](RaceSeriesTest& t) { t.Win(1); t.EndCoolDown(); }, [](RaceSeriesTest& t) { t.Lose(2); }, 2, 40000},
        {"a win into InfernoRepeat, not yet won", [](RaceSeriesTest& t) { t.Win(1); t.EndCoolDown(); },
         [](RaceSeriesTest& t) { t.Win(2); }, 3, 40000},
        {"the last race won", [](RaceSeriesTest& t) { t.Win(1); t.EndCoolDown(); t.Win(2); t.EndCoolDown(); },
         [](RaceSeriesTest& t) { t.Win(3); }, 3, 50000},
        {"a loss of an earlier race follows the current one", [](RaceSeriesTest& t) { t.Win(1); t.EndCoolDown(); },
         [](RaceSeriesTest& t) { t.RaceOf(1).isComplete = false; t.Lose(1); }, 2, 40000},
    };
    for (const CoolDownCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own series, or the wins of the case before would shift the current
        // race.
        Fresh();
        c.before(*this);
        c.result(*this);
        EXPECT_EQ(series->currentStageConfigId, c.current);
        EXPECT_TRUE(RaceComponentSystem::HasTimer(*series));
        EXPECT_EQ(Rest(), c.coolDown);
        EXPECT_EQ(series->coolDownTimer->duration, c.coolDown);
    }
}

TEST_F(RaceSeriesTest, EachRunGivesOneResultAndTheLastRaceStaysCurrent) {
    // Calls the system directly because the fixture's Win and Lose would set isStart, and these
    // two calls are about a race without it.
    RaceSystem::Win(RaceOf(1));
    RaceSystem::Lose(RaceOf(1));
    game.RunFrames(1);
    EXPECT_TRUE(Trace().empty()) << "a race that was not started";
    Win(1);
    // The helper starts the race again, so only its completion can stop this second win and the
    // loss after it.
    Win(1);
    Lose(1);
    EXPECT_EQ(Count("win 1"), 1);
    EXPECT_EQ(Count("lose 1"), 0);
    EXPECT_TRUE(RaceOf(1).isComplete);
    EndCoolDown();
    Win(2);
    EndCoolDown();
    Win(3);
    // Race 3 has no next race, so winning it leaves it current.
    EXPECT_EQ(series->currentStageConfigId, 3);
    EXPECT_EQ(Keys(series->completedChildDict), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(RaceComponentSystem::IsAllComplete(*series));
}

TEST_F(RaceSeriesTest, AStepOfTwoWinsCompletesOnTheSecondAndPaysTheNextStepThen) {
    const int32_t gems = NumericHelper::GetGem(Client());
    Win(1);
    EXPECT_TRUE(Step(1).isCompleted);
    EXPECT_EQ(Ladder().currentRank, 2);
    EXPECT_TRUE(Step(2).isStarted);
    EXPECT_TRUE(Step(2).hasRewarded);
    EXPECT_EQ(Ladder().currentReward, 3);
    // Reaching step 2 pays that step's 7 gems; the 5 of step 1, which completed, are not paid.
    EXPECT_EQ(NumericHelper::GetGem(Client()), gems + 7);
    EndCoolDown();
    Win(2);
    // The first of two wins is only counted: the step stays current and no gems are paid.
    EXPECT_EQ(Step(2).winCount, 1);
    EXPECT_FALSE(Step(2).isCompleted);
    EXPECT_EQ(Ladder().currentRank, 2);
    EXPECT_FALSE(Step(3).hasRewarded);
    EndCoolDown();
    Win(3);
    EXPECT_TRUE(Step(2).isCompleted);
    EXPECT_EQ(Ladder().currentRank, 3);
    EXPECT_TRUE(Step(3).hasRewarded);
    EXPECT_EQ(Ladder().currentReward, 3) << "the last step's reward keeps pointing at it";
    // The second win completes step 2 and reaches step 3, which pays 11, so 18 gems have come in
    // since the start.
    EXPECT_EQ(NumericHelper::GetGem(Client()), gems + 7 + 11);
    // The ladder's reward is published ahead of the win that earned it. The list ends without a
    // cool-down because the third one was not finished.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"rank reward 2", "win 1", "cooldown", "win 2", "cooldown", "rank reward 3", "win 3"}));
    EXPECT_EQ(RaceRankComponentSystem::GetAvailableCount(Ladder()), 2);
}

TEST_F(RaceSeriesTest, TheClaimMultipliesTheGemsOnlyWhereTheRowSaysSo) {
    for (int32_t id : {1, 2}) {
        SCOPED_TRACE(id);
        Race& race = RaceOf(id);
        RaceSystem::AddGem(race, 7);
        // Read anew for each race, since the first claim has already raised the total.
        const int32_t gems = NumericHelper::GetGem(Client());
        Trace().clear();
        KivTask<> claim = RaceSystem::ClaimReward(Ref<Race>(race), {}, 2.0f);
        game.RunFrames(1);
        // 7 gems times 2.0 are 14 for race 2; race 1 ignores the factor and pays 7.
        EXPECT_EQ(NumericHelper::GetGem(Client()) - gems, race.DocData().GemMulEnable ? 14 : 7);
        EXPECT_EQ(Trace(), (std::vector<std::string>{"claim " + std::to_string(id)}));
    }
    // Gems are whole numbers, so the conversion drops the fraction, stops at the largest int32_t
    // for 1e12 and gives 0 for NaN. A plain cast of the last two would be undefined behaviour.
    EXPECT_EQ(Platform::CheckedTrunc(3.9f), 3);
    EXPECT_EQ(Platform::CheckedTrunc(1e12f), 2147483647);
    EXPECT_EQ(Platform::CheckedTrunc(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(RaceSeriesTest, TheCoolDownPausesWhileTheWorldIsHidden) {
    World& world = *WorldComponentSystem::GetCurrent(Current());
    ASSERT_TRUE(world.isShow);
    Lose(1);
    ASSERT_EQ(Rest(), 10000);
    world.isShow = false;
    // Ten seconds would use up the whole cool-down if it ran while the world is hidden.
    Seconds(10);
    EXPECT_EQ(Rest(), 10000);
    world.isShow = true;
    Seconds(3);
    EXPECT_EQ(Rest(), 7000);
    Trace().clear();
    // Eight seconds exceed the 7000 milliseconds left, so the timer ends by itself and reports
    // that once.
    Seconds(8);
    EXPECT_FALSE(RaceComponentSystem::HasTimer(*series));
    EXPECT_EQ(Trace(), (std::vector<std::string>{"cooldown"}));
}

TEST_F(RaceSeriesTest, LoadingUnitsTwiceLeavesOneEnemyAndOneObstaclePerZone) {
    Race& race = RaceOf(1);
    // A fixed seed makes the obstacle choice repeat from run to run; the checks still accept
    // either unit.
    RandomGenerator::SetSeed(7);
    RaceSystem::LoadUnit(race);
    // The second load must find the cars in place: one enemy and three obstacles stay four cars,
    // not eight.
    RaceSystem::LoadUnit(race);
    game.RunFrames(1);
    EXPECT_EQ(SeriesCars(), 4);
    ASSERT_TRUE(race.enemyUnit);
    EXPECT_EQ(race.enemyUnit->DocData().Id, 201);
    EXPECT_EQ(race.obstaclesUnitList.size(), 3u);
    for (const Ref<Unit>& unit : race.obstaclesUnitList) EXPECT_TRUE(unit->DocData().Id == 401 || unit->DocData().Id == 402);
    EXPECT_NE(RaceSystem::PickObstacle(race), nullptr);
    EXPECT_NE(RaceSystem::PickObstacle(race), nullptr);
    EXPECT_NE(RaceSystem::PickObstacle(race), nullptr);
    // Each pick uses up one obstacle, so three zones allow three picks and the fourth gives null.
    EXPECT_EQ(RaceSystem::PickObstacle(race), nullptr);
}

TEST_F(RaceSeriesTest, AShownRaceGetsItsCarsOnceAndAWinLoadsTheNextRacesCars) {
    RaceSystem::Show(RaceOf(1));
    game.RunFrames(1);
    EXPECT_EQ(SeriesCars(), 4);
    // Kept only to compare identity: the same address after hiding and showing means the car was
    // not made again.
    const Unit* enemy = RaceOf(1).enemyUnit.get();
    RaceSystem::Hide(RaceOf(1));
    RaceSystem::Show(RaceOf(1));
    EXPECT_EQ(RaceOf(1).enemyUnit.get(), enemy) << "a race still not won keeps its cars";
    Win(1);
    // The win has loaded race 2's cars while race 1 still has its own; this hide releases race 1's
    // four, which brings the total back to four.
    RaceSystem::Hide(RaceOf(1));
    game.RunFrames(1);
    EXPECT_FALSE(RaceOf(1).enemyUnit);
    EXPECT_TRUE(RaceOf(2).enemyUnit);
    EXPECT_EQ(SeriesCars(), 4) << "the won race's cars went with its hide";
    // There is no "show 2": the next race's cars are loaded ahead of its being shown.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"show 1", "hide 1", "show 1", "rank reward 2", "win 1", "hide 1"}));
}

TEST_F(RaceSeriesTest, AnEmptyObstacleListGivesNoObstacleAndOneError) {
    std::vector<DocRace> races = ThreeRaces();
    races[0].ObstaclesList.clear();
    // Replaced after the series was made, so LoadUnit has to read the row from the tables in use
    // now.
    UseTables(SeriesTables(races));
    game.Log().Clear();
    RaceSystem::LoadUnit(RaceOf(1));
    EXPECT_TRUE(RaceOf(1).enemyUnit);
    EXPECT_TRUE(RaceOf(1).obstaclesUnitList.empty());
    // One error in all, although the row has three zones: the empty list is reported once and not
    // for each zone.
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 1);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error, "ObstaclesList is empty"), 1);
}

TEST_F(RaceSeriesTest, TheGateOpensOnceOnBothBuses) {
    const int32_t threshold = T().TbFeature.Get(T().TbRaceConfig.RaceFeatureId).Params.front();
    // True comes back only from the call that opens the gate. One below the threshold is too low,
    // and a second call on the threshold finds it open, so a single "active" is traced.
    EXPECT_FALSE(RaceComponentSystem::Activate(*series, threshold - 1));
    EXPECT_TRUE(RaceComponentSystem::Activate(*series, threshold));
    EXPECT_FALSE(RaceComponentSystem::Activate(*series, threshold));
    game.RunFrames(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"active"}));
    EXPECT_TRUE(RaceComponentSystem::IsActive(*series));
}

} // namespace

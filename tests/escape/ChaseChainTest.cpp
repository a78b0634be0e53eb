// The level chain and one run's units: winning moves on, the last level repeats, a run's outcome
// counts once, and a run leaves no units of its own behind but the police car.
#include "EscapeTestSupport.h"

#include "core/RandomGenerator.h"
#include "escape/CityEscapeEvents.h"
#include "escape/CityEscapeHelper.h"
#include "tables/Tables.h"

#include <algorithm>
#include <map>
#include <set>

using namespace Quarvel;
using namespace EscapeTest;

namespace {

using Strings = std::vector<std::string>;

class ChaseChainTest : public EscapeFixture {
protected:
    // Puts the entry on offer and then empties the trace, so that a test sees only the events that
    // follow.
    void Offer() {
        FitFrame(FeatureLevel());
        CityEscapeComponentSystem::Show(Chase());
        Trace().clear();
    }
    // Runs frames until the task is done, 60 at the most, so a task that hangs fails the test
    // instead of blocking it. A failed ASSERT leaves only this helper; the calling test goes on.
    void Await(KivTask<> task) {
        for (int i = 0; i < 60 && !task.IsCompleted(); ++i) game.RunFrames(1);
        ASSERT_TRUE(task.IsCompleted());
        task.GetResult();
    }
    // Keeps the order of npcList, so two draws compare equal only if they hold the same rivals in
    // the same order.
    std::vector<int32_t> RivalIds(const CityEscape& level) {
        std::vector<int32_t> ids;
        for (const Ref<Unit>& unit : level.npcList) ids.push_back(unit->ConfigId());
        return ids;
    }
};

TEST_F(ChaseChainTest, AWinMovesToTheNextLevelAndTheLastLevelIsPlayedAgain) {
    EXPECT_EQ(Chase().currentId, 1);
    std::vector<int32_t> keys;
    for (const auto& [id, level] : Chase().childDict) keys.push_back(id);
    EXPECT_EQ(keys, (std::vector<int32_t>{1, 2, 3})) << "chain order";
    const struct {
        int32_t before, after;
    } wins[] = {{1, 2}, {2, 3}, {3, 3}, {3, 3}};
    // The rounds build on each other: each win leaves the level that the next round starts from.
    // The last pair is played twice to show that level 3 stays current.
    for (const auto& w : wins) {
        SCOPED_TRACE(w.before);
        // Needed in every round, because a win withdraws the entry.
        Offer();
        CityEscape& level = Level(w.before);
        // Set by hand in place of playing the run; Win does nothing on a level that isn't started.
        level.isStart = true;
        CityEscapeSystem::Win(level);
        EXPECT_TRUE(level.isComplete);
        EXPECT_FALSE(level.isStart);
        EXPECT_EQ(Chase().currentId, w.after);
        EXPECT_EQ(Chase().curProgress, 0);
        EXPECT_FALSE(Chase().canShow);
        EXPECT_TRUE(WrapRepeatedTimerSystem::HasTimer(*Chase().reappearTimer)) << "the meter fills again";
        EXPECT_EQ(Trace(), (Strings{"entry 0 withdrawn", "win " + std::to_string(w.before)}));
    }
}

TEST_F(ChaseChainTest, AnOutcomeCountsOncePerStartedRun) {
    const struct {
        const char* name;
        bool started;
        // A pointer to Win or Lose, so that one loop checks both with the same steps.
        void (*end)(CityEscape&);
        Strings trace;
        int32_t currentId;
    } cases[] = {
        {"win, not started", false, &CityEscapeSystem::Win, {}, 1},
        {"lose, not started", false, &CityEscapeSystem::Lose, {}, 1},
        {"win", true, &CityEscapeSystem::Win, {"entry 0 withdrawn", "win 1"}, 2},
        {"lose", true, &CityEscapeSystem::Lose, {"entry 0 withdrawn", "lose 1"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The started win moves the chain on to level 2, so each case is put back to the first
        // level.
        Chase().currentId = 1;
        Offer();
        CityEscape& level = Level(1);
        level.isStart = c.started;
        c.end(level);
        // The first call has cleared isStart, so this one must add nothing to the trace and must
        // not move the chain a second time.
        c.end(level); // the second call of one run
        EXPECT_EQ(Trace(), c.trace);
        EXPECT_EQ(Chase().currentId, c.currentId);
        EXPECT_EQ(Chase().canShow, !c.started) << "only a started run withdraws the entry";
    }
}

TEST_F(ChaseChainTest, TheConsoleWinNeedsNoRunAndPublishesNothingOfTheRun) {
    Offer();
    // isStart is never set here. The chain moves on and the entry is withdrawn all the same, but
    // the trace holds no "win 1".
    CityEscapeSystem::DoWin(Level(1));
    EXPECT_TRUE(Level(1).isComplete);
    EXPECT_EQ(Chase().currentId, 2);
    EXPECT_EQ(Trace(), Strings{"entry 0 withdrawn"});
}

TEST_F(ChaseChainTest, ShowWaitsForItsHandlersAndHideDisposesTheRunsUnitsButThePoliceCar) {
    Offer();
    CityEscape& level = Level(1);
    // Match draws the rivals of the run, so it has to finish before the level is shown.
    Await(CityEscapeSystem::Match(Ref<CityEscape>(level)));
    // Makes a show handler hold for 500 ms. Three frames are too few for that, and the 60 after
    // them are enough.
    ShowHoldMs() = 500;
    KivTask<> shown = CityEscapeSystem::Show(Ref<CityEscape>(level));
    game.RunFrames(3);
    EXPECT_FALSE(shown.IsCompleted()) << "a handler still prepares the scene";
    // The flag is already set while Show still waits for its handlers, so it doesn't mean that the
    // scene is ready.
    EXPECT_TRUE(level.isShow);
    EXPECT_EQ(level.ObstacleTypes, level.DocData().ObstacleList);
    game.RunFrames(60);
    ASSERT_TRUE(shown.IsCompleted());
    shown.GetResult();
    EXPECT_EQ(Trace(), (Strings{"show 1", "show prepared"}));

    level.isStart = true;
    CityEscapeSystem::CreatePedestrianCarUnit(level);
    Unit* traffic = CityEscapeSystem::CreatePedestrianCarUnit(level);
    CityEscapeSystem::RemoveObstacleUnit(level, *traffic);
    // Two traffic cars were made and one removed, which leaves one for Hide to clear up.
    EXPECT_EQ(level.obstacles.size(), 1u);
    const Ref<Unit> police = level.enemyUnit;
    // Copied before Hide empties the level's lists; without the copies there would be nothing left
    // to ask whether the units were disposed.
    std::vector<Ref<Unit>> run = level.npcList;
    run.push_back(level.obstacles.front());
    Trace().clear();
    CityEscapeSystem::Hide(level);
    EXPECT_FALSE(level.isShow);
    EXPECT_FALSE(level.isStart);
    EXPECT_TRUE(level.npcList.empty());
    EXPECT_TRUE(level.obstacles.empty());
    for (const Ref<Unit>& unit : run) EXPECT_TRUE(unit->IsDisposed());
    EXPECT_TRUE(traffic->IsDisposed());
    EXPECT_FALSE(police->IsDisposed());
    EXPECT_EQ(Trace(), Strings{"hide 1"});
    // The next run of the level takes the same police car.
    Await(CityEscapeSystem::Match(Ref<CityEscape>(level)));
    EXPECT_EQ(level.enemyUnit.get(), police.get());
    // The second Match must not have made another police car beside the one that was kept.
    EXPECT_EQ(UnitsOf(level.DocData().EnemyId), 1);
}

TEST_F(ChaseChainTest, EverySelectionLeavesNpcNumDistinctRivalsAndASeedRepeatsTheDraw) {
    CityEscape& level = Level(1);
    const DocCityEscapeConfig& config = CityEscapeHelper::TbCityEscapeConfig();
    ASSERT_EQ(config.NpcNum, 3);
    ASSERT_EQ(config.NpcCarUnitList.size(), 5u);
    std::set<std::vector<int32_t>> draws;
    for (int i = 0; i < 10; ++i) {
        Await(CityEscapeSystem::Match(Ref<CityEscape>(level)));
        const std::vector<int32_t> ids = RivalIds(level);
        ASSERT_EQ(ids.size(), 3u);
        EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), 3u) << "distinct rivals";
        draws.insert(ids);
        int inScene = 0;
        // Counts the units of all five candidates in the scene. More than 3 would mean that rivals
        // of an earlier draw were left behind.
        for (int32_t id : config.NpcCarUnitList) inScene += UnitsOf(id);
        EXPECT_EQ(inScene, 3) << "the last drawing's rivals are gone";
    }
    EXPECT_GT(draws.size(), 1u) << "the draws differ";
    std::vector<std::vector<int32_t>> seeded;
    for (int round = 0; round < 2; ++round) {
        // Seeded again directly before each Match, so both rounds use the same run of random
        // numbers.
        RandomGenerator::SetSeed(2718);
        Await(CityEscapeSystem::Match(Ref<CityEscape>(level)));
        seeded.push_back(RivalIds(level));
    }
    EXPECT_EQ(seeded[0], seeded[1]);
}

TEST_F(ChaseChainTest, GearBandsSplitTheCarsTopSpeed) {
    const float top = CityEscapeHelper::GetMaxSpeed(Car());
    ASSERT_GT(top, 0);
    // Shares of the top speed for each gear. Each band starts where the one below ends; gears
    // outside 1 to 6, here 0 and 7, get the band of gear 1.
    const struct {
        int32_t gear;
        float low, high;
    } cases[] = {
        {0, 0, 0.2f}, {1, 0, 0.2f}, {2, 0.2f, 0.35f}, {3, 0.35f, 0.5f},
        {4, 0.5f, 0.65f}, {5, 0.65f, 0.8f}, {6, 0.8f, 1.0f}, {7, 0, 0.2f},
    };
    for (const auto& c : cases) {
        const auto [low, high] = CityEscapeHelper::GetGearSpeedRange(Car(), c.gear);
        EXPECT_FLOAT_EQ(low, top * c.low) << c.gear;
        EXPECT_FLOAT_EQ(high, top * c.high) << c.gear;
    }
    const std::vector<float> limits = CityEscapeHelper::GetGearSpeedLimits(Car());
    // One limit for each of the six gears, the upper end of its band: from 0.2 of the top speed up
    // to the top speed itself.
    ASSERT_EQ(limits.size(), 6u);
    EXPECT_FLOAT_EQ(limits.front(), top * 0.2f);
    EXPECT_FLOAT_EQ(limits.back(), top);
}

TEST_F(ChaseChainTest, TheTypePoolNeverGivesATypeThreeTimesRunning) {
    CityEscape& level = Level(1);
    const struct {
        const char* name;
        std::vector<ObstacleType> pool;
    } cases[] = {
        {"two types", {ObstacleType::Triangle, ObstacleType::SpeedBumps}},
        {"three types", {ObstacleType::Triangle, ObstacleType::SpeedBumps, ObstacleType::PedestrianCar}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fixed seed makes the 300 draws the same in every test run.
        RandomGenerator::SetSeed(99);
        level.ObstacleTypes = c.pool;
        // Both cases use the same level, so the last type of the previous case is wiped before
        // drawing.
        level.currentObstacleType = ObstacleType::None;
        std::vector<ObstacleType> drawn;
        for (int i = 0; i < 300; ++i) drawn.push_back(CityEscapeSystem::GetObstacleType(level));
        // Starts at the third draw, the first that has two before it to compare with.
        for (size_t i = 2; i < drawn.size(); ++i)
            EXPECT_FALSE(drawn[i] == drawn[i - 1] && drawn[i] == drawn[i - 2]) << "draw " << i;
        // Guards against a pool that keeps the rule by leaving a type out.
        for (ObstacleType type : c.pool) EXPECT_NE(std::count(drawn.begin(), drawn.end(), type), 0);
    }
    // A level of one type gives it every time and keeps no last type.
    CityEscapeSystem::SetObstacleTypes(level);
    ASSERT_EQ(level.ObstacleTypes, std::vector<ObstacleType>{ObstacleType::PedestrianCar});
    // With a single type there is nothing to switch to, so the rule against three in a row doesn't
    // apply.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(CityEscapeSystem::GetObstacleType(level), ObstacleType::PedestrianCar);
    EXPECT_EQ(level.currentObstacleType, ObstacleType::None);
    // An empty pool is allowed and gives None.
    level.ObstacleTypes.clear();
    EXPECT_EQ(CityEscapeSystem::GetObstacleType(level), ObstacleType::None);
}

} // namespace

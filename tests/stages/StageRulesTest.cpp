// Which chapters and stages are open, the shortest wait the race button shows, the race gate, the
// petrol cost, the advert's skip and the lookups by id.
#include "StagesTestSupport.h"

#include "blocks/items/ItemHelper.h"
#include "cars/UnitHelper.h"
#include "platform/Log.h"
#include "tables/Tables.h"
#include "world/PetrolComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"
#include "world/WorldEnvironmentComponent.h"

#include <functional>
#include <vector>

using namespace Quarvel;
using namespace StagesTest;

namespace {

// Tests the rules that decide what may be raced, how long to wait and what a race costs, by
// playing wins or by setting timers, petrol and row ids directly and then querying the systems.
// Row ids run on through the whole tree: stages 1 to 4 belong to chapter 1 and 5 to 8 to chapter
// 2, with three sub-stages each, so sub-stage 4 opens stage 2 and 13 opens stage 5. Tests that
// compare Trace clear it after their preparation.
const Tables& T() { return ItemHelper::LoadedTables(); }

using StageRulesTest = StagesFixture;

TEST_F(StageRulesTest, AChapterOpensWithThePreviousChaptersNoviceStageAlone) {
    EXPECT_TRUE(ChapterSystem::IsPreComplete(ChapterOf(1)));
    EXPECT_FALSE(ChapterSystem::IsPreComplete(ChapterOf(2)));
    EXPECT_TRUE(StageSystem::IsPreComplete(StageOf(1)));
    EXPECT_FALSE(StageSystem::IsPreComplete(StageOf(2)));
    EXPECT_FALSE(StageSystem::IsPreComplete(StageOf(5))) << "its chapter is closed";
    WinRace(SubOf(1));
    WinRace(SubOf(2));
    // Two of the three Novice sub-stages are not enough; the chapter opens with the win that
    // completes the stage.
    EXPECT_FALSE(ChapterSystem::IsPreComplete(ChapterOf(2)));
    WinRace(SubOf(3));
    EXPECT_TRUE(ChapterSystem::IsPreComplete(ChapterOf(2))) << "the other stages of chapter 1 do not matter";
    EXPECT_TRUE(StageSystem::IsPreComplete(StageOf(2)));
    EXPECT_FALSE(StageSystem::IsPreComplete(StageOf(3)));
    // Stage 5 has no earlier stage in its chapter, so it opens together with the chapter, while
    // stage 6 still waits for stage 5.
    EXPECT_TRUE(StageSystem::IsPreComplete(StageOf(5)));
    EXPECT_FALSE(StageSystem::IsPreComplete(StageOf(6)));
}

// An empty setUp leaves the tree fresh. An expected 0 stands for a null result.
struct MinCase {
    const char* name;
    std::function<void(StagesGame&)> setUp;
    int32_t expected; // stage row id, 0 for none
};

// Starts a stage's cool-down and sets what is left of it.
void Cooling(StagesGame& g, int32_t stageId, int64_t rest) {
    Stage& stage = g.StageOf(stageId);
    StageSystem::StartCoolDown(stage);
    // The timer exists only once the cool-down has started, so the time left is overwritten
    // afterwards.
    stage.coolDownTimer->restTime = rest;
}

// The result is null as soon as an open stage that may be raced is ready, since nothing needs
// waiting for. Otherwise it is the open stage with the least time left. Closed stages never count,
// however short their wait: stage 2 with 10 left loses to stage 1 with 5000.
TEST(MinCooldownStageTest, TheShortestWaitOfTheOpenStages) {
    const std::vector<MinCase> cases = {
        {"a fresh tree: stage 1 is ready", {}, 0},
        {"the open stage cools; the closed chapter's ready stage is skipped",
         [](StagesGame& g) { g.WinRace(g.SubOf(1)); }, 1},
        {"a closed stage ends the chapter's scan", [](StagesGame& g) { Cooling(g, 1, 5000); Cooling(g, 2, 10); }, 1},
        {"a ready stage of the opened chapter gives none",
         [](StagesGame& g) { g.CompleteStage(g.StageOf(1)); g.WinRace(g.SubOf(4)); }, 0},
        {"a stage that cannot be raced again is passed over",
         [](StagesGame& g) {
             // Stage 1 is complete and has no timer, but it cannot be raced again, so it does not
             // count as ready. The win of 4 leaves stage 2 a wait shorter than 200000, which makes
             // it the answer.
             g.CompleteStage(g.StageOf(1));
             g.WinRace(g.SubOf(4));
             Cooling(g, 5, 200000);
         },
         2},
        {"the shorter wait wins",
         [](StagesGame& g) {
             g.CompleteStage(g.StageOf(1));
             g.WinRace(g.SubOf(4));
             Cooling(g, 5, 1000);
         },
         5},
        {"a tie keeps the first met",
         [](StagesGame& g) {
             g.CompleteStage(g.StageOf(1));
             // Chapter 1 is scanned first, so stage 2 is met before stage 5 and an equal wait does
             // not replace it.
             Cooling(g, 2, 50000);
             Cooling(g, 5, 50000);
         },
         2},
        {"equal in single precision is a tie",
         [](StagesGame& g) {
             g.CompleteStage(g.StageOf(1));
             // 16777217 is 2^24 + 1, which a float cannot hold; it rounds to 16777216, the wait of
             // stage 5. The two tie and stage 2 stays. An integer comparison would pick stage 5
             // instead.
             Cooling(g, 2, 16777217);
             Cooling(g, 5, 16777216);
         },
         2},
        {"no open stage cools and all of chapter 1 is done but its Inferno",
         [](StagesGame& g) {
             // Stages 1 to 3 are finished for good, but a complete Inferno stage can be raced
             // again, so stage 4 still takes part and its 3000 beats the 4000 of stage 5.
             for (int id : {1, 2, 3, 4}) g.CompleteStage(g.StageOf(id));
             Cooling(g, 4, 3000);
             Cooling(g, 5, 4000);
         },
         4},
    };
    for (const MinCase& c : cases) {
        SCOPED_TRACE(c.name);
        StagesGame g;
        ASSERT_TRUE(g.Start());
        if (c.setUp) c.setUp(g);
        const Stage* found = ChapterComponentSystem::GetMinCooldownStage(g.Chapters());
        EXPECT_EQ(found == nullptr ? 0 : found->configId, c.expected);
    }
}

TEST_F(StageRulesTest, TheGateOpensOnceAtItsThresholdAndStartsThePetrol) {
    const int32_t threshold = T().TbFeature.Get(T().TbRaceConfig.RaceFeatureId).Params.at(0);
    PetrolComponent& petrol = *PetrolComponentSystem::GetMy(Current());
    ASSERT_FALSE(petrol.isActive);
    Trace().clear();
    EXPECT_FALSE(ChapterComponentSystem::Activate(Chapters(), threshold - 1));
    EXPECT_FALSE(ChapterComponentSystem::IsActive(Chapters()));
    EXPECT_TRUE(Trace().empty());
    EXPECT_TRUE(ChapterComponentSystem::Activate(Chapters(), threshold));
    EXPECT_TRUE(ChapterComponentSystem::IsActive(Chapters()));
    // The gate is already open, so even a higher level returns false, and the single event below
    // shows that nothing was published twice.
    EXPECT_FALSE(ChapterComponentSystem::Activate(Chapters(), threshold + 1));
    EXPECT_EQ(Trace(), std::vector<std::string>{"active"});
    EXPECT_TRUE(petrol.isActive) << "the petrol refill begins with the races";
}

TEST_F(StageRulesTest, UnknownIdsGiveNothingAndTheSelectionStays) {
    ChapterComponent& chapters = Chapters();
    Trace().clear();
    // The capture has to exist before the call that writes the warning.
    Platform::LogCapture log;
    ChapterComponentSystem::SetSelectChapter(chapters, 99);
    EXPECT_EQ(chapters.currentChapterId, 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "no chapter 99"), 1);
    EXPECT_TRUE(Trace().empty());
    ChapterComponentSystem::SetSelectChapter(chapters, 2);
    EXPECT_EQ(chapters.currentChapterId, 2);
    EXPECT_EQ(Trace(), std::vector<std::string>{"select 2"});
    EXPECT_EQ(ChapterComponentSystem::Get(chapters, 99), nullptr);
    EXPECT_EQ(ChapterComponentSystem::GetSubStage(chapters, 123456789), nullptr);
    EXPECT_EQ(StageComponentSystem::Get(*ChapterSystem::GetStageComponent(ChapterOf(1)), 5), nullptr) << "another chapter's stage";
    // Sub-stage 4 exists but belongs to stage 2; a stage finds only its own children.
    EXPECT_EQ(StageSystem::Get(StageOf(1), 4), nullptr);
}

TEST_F(StageRulesTest, AMissingRowThrowsTheTablesErrorNamingTableAndId) {
    Stage& stage = StageOf(1);
    // No row has this id, so the lookup inside GetCost must throw. The real id is put back
    // afterwards, so that later code, the shutdown included, finds the row again.
    stage.configId = 999;
    try {
        StageSystem::GetCost(stage);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("TbStage"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("999"), std::string::npos) << e.what();
    }
    stage.configId = 1;
    SubStage& sub = SubOf(1);
    sub.configId = 998;
    EXPECT_THROW(SubStageSystem::GetLevel(sub), std::exception);
    sub.configId = 1;
}

TEST_F(StageRulesTest, EachTypeCostsItsPetrolAndTooLittlePaysNothing) {
    const std::vector<int32_t>& physical = T().TbStageConfig.StagePhysical;
    PetrolComponent& petrol = *PetrolComponentSystem::GetMy(Current());
    // The index follows the stage's type, not its row id: stages 5 and 8 of chapter 2 cost the
    // same as 1 and 4.
    const struct {
        int32_t stage;
        size_t index;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 0}, {8, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        Stage& stage = StageOf(c.stage);
        const int32_t cost = physical.at(c.index);
        EXPECT_EQ(StageSystem::GetCost(stage), cost);
        // One unit short is the closest failing amount, and the exact cost below is the smallest
        // that pays, leaving 0.
        petrol.count = cost - 1;
        EXPECT_FALSE(StageSystem::CanCost(stage));
        EXPECT_FALSE(StageSystem::Cost(stage));
        EXPECT_EQ(petrol.count, cost - 1) << "nothing paid";
        petrol.count = cost;
        EXPECT_TRUE(StageSystem::CanCost(stage));
        EXPECT_TRUE(StageSystem::Cost(stage));
        EXPECT_EQ(petrol.count, 0);
    }
}

TEST_F(StageRulesTest, TheSkipCutsACompleteInfernoAndEndsAnyOther) {
    const int64_t cut = T().TbRaceConfig.WatchAdReduceCoolDown;
    for (int id : {1, 2, 3, 4}) CompleteStage(StageOf(id));
    Stage& inferno = StageOf(4);
    // Racing the complete stage again gives it the repeat cool-down, the one that a skip only
    // shortens.
    WinRace(SubOf(12));
    const int64_t rest = StageSystem::GetRestTime(inferno);
    ASSERT_EQ(rest, T().TbRaceConfig.InfernoRepeatCoolDown);
    Trace().clear();
    // False means the wait goes on, although the call has already taken one cut off it.
    EXPECT_FALSE(StageSystem::SkipCoolDown(inferno));
    EXPECT_EQ(StageSystem::GetRestTime(inferno), rest - cut);
    EXPECT_TRUE(StageSystem::HasTimer(inferno));
    while (StageSystem::HasTimer(inferno)) EXPECT_FALSE(StageSystem::SkipCoolDown(inferno));
    EXPECT_EQ(StageSystem::GetRestTime(inferno), 0);
    // Each skip publishes one cooldown event, so the count is the rest divided by the cut, rounded
    // up. With a rest of 100 and a cut of 30, (100 + 29) / 30 gives 4 skips, the last one ending
    // at 0 and not below.
    EXPECT_EQ(Count("cooldown"), static_cast<int>((rest + cut - 1) / cut));

    Stage& novice = StageOf(5);
    StageSystem::StartCoolDown(novice);
    Trace().clear();
    EXPECT_TRUE(StageSystem::SkipCoolDown(novice));
    EXPECT_FALSE(StageSystem::HasTimer(novice));
    // Stopping a stage that has no timer still publishes a cooldown event, which is the second one
    // expected below.
    StageSystem::StopAction(novice);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"cooldown", "cooldown"}));
}

TEST_F(StageRulesTest, AWinUnlocksItsChaptersWorldEnvironment) {
    WorldEnvironmentComponent& environments = *WorldSystem::GetEnvironment(*WorldComponentSystem::GetCurrent(Current()));
    const int32_t second = ChapterOf(2).DocData().WorldEnvironmentId;
    ASSERT_GT(second, 0);
    ASSERT_FALSE(WorldEnvironmentComponentSystem::Get(environments, second)->isUnlock);
    WinRace(SubOf(1));
    // The environment is checked after a frame has run, here and after the second win, so that the
    // win's effects have had time to arrive.
    game.RunFrames(1);
    EXPECT_FALSE(WorldEnvironmentComponentSystem::Get(environments, second)->isUnlock);
    // Sub-stage 13 is the first of chapter 2. One win there is enough to unlock that chapter's
    // environment and make it the current one.
    WinRace(SubOf(13));
    game.RunFrames(1);
    EXPECT_TRUE(WorldEnvironmentComponentSystem::Get(environments, second)->isUnlock);
    EXPECT_EQ(environments.currentEnvironmentId, second);
}

TEST_F(StageRulesTest, TheOpponentsSpeedIsItsRowsTimesTheFactor) {
    SubStage& sub = SubOf(7);
    // The speed comes from the unit row named by the sub-stage's EnemyId, scaled by one factor
    // shared by all sub-stages.
    EXPECT_EQ(SubStageSystem::GetAISpeed(sub),
              T().TbUnit.Get(sub.DocData().EnemyId).StageRaceSpeed * T().TbStageConfig.RecommendedLevelSpeedMul);
    EXPECT_EQ(SubStageSystem::GetLevel(sub), sub.DocData().Intensity);
}

} // namespace

// The tree built from the shipped chains, and what one race result does to it.
#include "StagesTestSupport.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/ChainWalk.h"
#include "stages/StageEvents.h"
#include "tables/Tables.h"

#include <functional>
#include <vector>

using namespace Quarvel;
using namespace StagesTest;

namespace {

// Compares the chapter tree of a freshly started game with the row chains in the loaded tables,
// then feeds race results into it and checks what moved. A result may change the current ids, the
// cool-down timers, the completed sets and the published events, and the events are read from the
// shared Trace. Trace has to be cleared between preparing a game and running the result under
// test, or the events of the preparation would be compared as well.
const Tables& T() { return ItemHelper::LoadedTables(); }

// Keeps the dictionary's own iteration order, so comparing the result with a list checks order as
// well as content. The cast lets enum keys, such as the stage types, be compared with plain
// numbers.
template <class Dict>
std::vector<int32_t> Keys(const Dict& dict) {
    std::vector<int32_t> keys;
    for (const auto& [key, value] : dict) keys.push_back(static_cast<int32_t>(key));
    return keys;
}

// Gives the row ids in the order ChainWalk visits them from start, which is the order the tree's
// children are expected to have.
template <class Table>
std::vector<int32_t> Chain(const Table& table, int32_t start) {
    std::vector<int32_t> ids;
    ChainWalk::Walk(table, start, [&](const auto& row) { ids.push_back(row.Id); });
    return ids;
}

using FreshTreeTest = StagesFixture;

TEST_F(FreshTreeTest, TheShippedChainsGiveTheTreeAtItsStart) {
    ChapterComponent& chapters = Chapters();
    EXPECT_EQ(chapters.currentChapterId, T().TbStageConfig.FirstChapterId);
    EXPECT_EQ(Keys(chapters.childDict), Chain(T().TbChapter, T().TbStageConfig.FirstChapterId));
    EXPECT_EQ(Keys(chapters.childDict), (std::vector<int32_t>{1, 2}));
    size_t stages = 0;
    for (auto& [chapterId, chapter] : chapters.childDict) {
        SCOPED_TRACE(chapterId);
        StageComponent& stageComponent = *ChapterSystem::GetStageComponent(*chapter);
        EXPECT_EQ(stageComponent.currentStageConfigId, chapter->DocData().StartId);
        EXPECT_EQ(Keys(stageComponent.childDict), Chain(T().TbStage, chapter->DocData().StartId));
        // Each chapter must hold all four stage types, so two chapters give the eight stages
        // counted below, and three sub-stages in each give 24.
        EXPECT_EQ(Keys(stageComponent.typeDict), (std::vector<int32_t>{1, 2, 3, 4})) << "Novice, Pro, Elite, Inferno";
        EXPECT_TRUE(stageComponent.completedChildDict.empty());
        for (auto& [stageId, stage] : stageComponent.childDict) {
            ++stages;
            EXPECT_EQ(stage->currentSubStageId, stage->DocData().StartId);
            EXPECT_EQ(Keys(stage->childDict), Chain(T().TbSubStage, stage->DocData().StartId));
            EXPECT_EQ(stage->childDict.size(), 3u);
            EXPECT_FALSE(StageSystem::HasTimer(*stage));
            EXPECT_EQ(StageSystem::GetCoolDownProgress(*stage), 0.0f);
        }
    }
    EXPECT_EQ(stages, 8u);
    EXPECT_EQ(chapters.subStageDict.size(), 24u);
    // This dictionary is keyed by entity id, not by row id; the lookup must return the very object
    // the tree owns.
    for (auto& [entityId, sub] : chapters.subStageDict) EXPECT_EQ(ChapterComponentSystem::GetSubStage(chapters, entityId), sub.get());
    EXPECT_TRUE(chapters.completedChildDict.empty());
    EXPECT_EQ(ChapterComponentSystem::GetCurrentSubStage(chapters)->configId, 1);
    EXPECT_FALSE(ChapterComponentSystem::HasVenueCard(chapters));
    EXPECT_FALSE(ChapterComponentSystem::IsActive(chapters)) << "a new car is below the race gate";
    // The start-up resumed nothing: every stage and the card said they are idle.
    EXPECT_EQ(Count("cooldown"), 8);
    EXPECT_EQ(Count("card stop"), 1);
}

// One row of the result table. An empty before means the race runs on a fresh tree; what before
// publishes is not compared, while the events of race must match exactly.
struct ResultCase {
    const char* name;
    std::function<void(StagesGame&)> before; // the races already run
    std::function<void(StagesGame&)> race;   // the result under test
    int32_t chapter;                         // current ids afterwards
    int32_t stage;                           // chapter 1's current stage
    int32_t sub;                             // that stage's current sub-stage
    int32_t cooling;                         // the one stage cooling down, 0 for none
    // The time left right after the result, equal to the full duration taken from the race config,
    // or 0 when no stage cools.
    int64_t coolDown;
    std::vector<std::string> events;         // published by the result, in order
};

TEST(StageResultTest, EachResultMovesThePointersAndCoolsOneStage) {
    // The case table needs the durations before any case has started its own game. A short-lived
    // game loads the tables, and the config is returned by value so that it outlives that game.
    const DocRaceConfig race = []() -> DocRaceConfig {
        StagesGame g;
        EXPECT_TRUE(g.Start());
        return static_cast<const DocRaceConfig&>(T().TbRaceConfig);
    }();
    // A win moves the current sub-stage on and a loss does not, yet both start a wait. Under a
    // running venue card a win still moves on but leaves every stage ready.
    const std::vector<ResultCase> cases = {
        {"a middle sub-stage won", {}, [](StagesGame& g) { g.WinRace(g.SubOf(1)); }, 1, 1, 2, 1, race.NoviceCoolDown,
         {"unlock 1", "win 1 ui"}},
        {"the last of a stage with a next stage",
         [](StagesGame& g) {
             // With 1 and 2 won and their waits cleared, the win of 3 completes stage 1. The
             // pointers go to stage 2 and sub-stage 4, and the wait falls on the new stage with
             // the Pro duration, not on the stage just raced.
             g.WinRace(g.SubOf(1));
             g.WinRace(g.SubOf(2));
             g.FinishAllCoolDowns();
         },
         [](StagesGame& g) { g.WinRace(g.SubOf(3)); }, 1, 2, 4, 2, race.ProCoolDown, {"unlock 1", "win 3 ui", "break"}},
        {"a middle Inferno sub-stage won",
         [](StagesGame& g) {
             for (int id : {1, 2, 3}) g.CompleteStage(g.StageOf(id));
         },
         [](StagesGame& g) { g.WinRace(g.SubOf(10)); }, 1, 4, 11, 4, race.InfernoCoolDown, {"unlock 1", "win 10 ui"}},
        {"the last of the chapter, Inferno",
         [](StagesGame& g) {
             // Winning 12 leaves no next stage in the chapter, so the pointers stay at stage 4 and
             // sub-stage 12, and the longer-lived repeat rule applies: its own duration and a
             // repeat event.
             for (int id : {1, 2, 3}) g.CompleteStage(g.StageOf(id));
             g.WinRace(g.SubOf(10));
             g.WinRace(g.SubOf(11));
             g.FinishAllCoolDowns();
         },
         [](StagesGame& g) { g.WinRace(g.SubOf(12)); }, 1, 4, 12, 4, race.InfernoRepeatCoolDown, {"unlock 1", "win 12 ui", "repeat"}},
        {"the complete Inferno stage raced again",
         [](StagesGame& g) {
             for (int id : {1, 2, 3, 4}) g.CompleteStage(g.StageOf(id));
         },
         [](StagesGame& g) { g.WinRace(g.SubOf(12)); }, 1, 4, 12, 4, race.InfernoRepeatCoolDown, {"unlock 1", "win 12 ui", "repeat"}},
        {"a loss", {}, [](StagesGame& g) { g.LoseRace(g.SubOf(1)); }, 1, 1, 1, 1, race.NoviceCoolDown, {"lose 1"}},
        {"a loss of the last Inferno sub-stage",
         [](StagesGame& g) {
             // Sub-stage 10 is still the current one when 12 is lost, and it stays so. The stage
             // is not complete, so the ordinary Inferno duration is used although a repeat event
             // goes out.
             for (int id : {1, 2, 3}) g.CompleteStage(g.StageOf(id));
         },
         [](StagesGame& g) { g.LoseRace(g.SubOf(12)); }, 1, 4, 10, 4, race.InfernoCoolDown, {"lose 12", "repeat"}},
        {"a second result of one race",
         [](StagesGame& g) {
             g.WinRace(g.SubOf(1));
             g.FinishAllCoolDowns();
         },
         [](StagesGame& g) {
             // Sub-stage 1 already has its result, so both calls must change nothing: 2 stays
             // current, no event is published and no timer starts.
             SubStageSystem::Win(g.SubOf(1), true);
             SubStageSystem::Lose(g.SubOf(1));
         },
         1, 1, 2, 0, 0, {}},
        {"a win under a venue card",
         [](StagesGame& g) { ChapterComponentSystem::StartAction(g.Chapters(), 60000); },
         [](StagesGame& g) { g.WinRace(g.SubOf(1)); }, 1, 1, 2, 0, 0, {"unlock 1", "win 1 ui"}},
    };
    const std::vector<std::string> all = {"win", "lose", "repeat", "break", "unlock", "cooldown", "card start", "card stop", "select"};
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        StagesGame g;
        ASSERT_TRUE(g.Start());
        if (c.before) c.before(g);
        Trace().clear();
        c.race(g);
        EXPECT_EQ(Trace(), c.events);
        ChapterComponent& chapters = g.Chapters();
        EXPECT_EQ(chapters.currentChapterId, c.chapter);
        StageComponent& first = *ChapterSystem::GetStageComponent(g.ChapterOf(1));
        EXPECT_EQ(first.currentStageConfigId, c.stage);
        EXPECT_EQ(StageComponentSystem::GetCurrent(first)->currentSubStageId, c.sub);
        for (auto& [chapterId, chapter] : chapters.childDict)
            for (auto& [stageId, stage] : ChapterSystem::GetStageComponent(*chapter)->childDict) {
                SCOPED_TRACE(stageId);
                // All stages of both chapters are checked, so a timer on the wrong stage fails
                // too. Row ids start at 1, so a cooling value of 0 matches none of them.
                EXPECT_EQ(StageSystem::HasTimer(*stage), stageId == c.cooling);
                EXPECT_EQ(StageSystem::GetRestTime(*stage), stageId == c.cooling ? c.coolDown : 0);
            }
    }
}

// The completed sets follow the wins: the sub-stage, its stage once all are won, and the chapter
// component's set by row id.
TEST_F(FreshTreeTest, CompletedSetsFollowTheWins) {
    // Stage 1 owns sub-stages 1 to 3 and stage 2 begins at 4. One win past the finished stage
    // therefore tells the three levels apart: four sub-stages, one stage, and one sub-stage inside
    // stage 2.
    CompleteStage(StageOf(1));
    WinRace(SubOf(4));
    EXPECT_EQ(Keys(Chapters().completedChildDict), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(Keys(ChapterSystem::GetStageComponent(ChapterOf(1))->completedChildDict), (std::vector<int32_t>{1}));
    EXPECT_EQ(Keys(StageOf(2).completedChildDict), (std::vector<int32_t>{4}));
    EXPECT_TRUE(StageOf(1).isComplete);
    EXPECT_FALSE(StageOf(2).isComplete);
    // A completed Novice stage is closed to further races.
    EXPECT_TRUE(StageSystem::IsCannotChallengeAgain(StageOf(1)));
}

} // namespace

// Cool-downs and the venue card across a restart: only time while the game runs counts.
#include "StagesTestSupport.h"

#include "platform/Clock.h"
#include "tables/Tables.h"

#include <map>
#include <set>
#include <vector>

using namespace Quarvel;
using namespace StagesTest;

namespace {

// Every completed set of the tree, by where it lives.
std::map<std::string, std::set<int32_t>> CompletedSets(ChapterComponent& chapters) {
    // An entry is made when the first id is added, so a place with nothing completed has no key at
    // all. Sub-stages appear twice, under "chapters" for the whole tree and under their own stage,
    // so one comparison also checks that both records survive a restart.
    std::map<std::string, std::set<int32_t>> sets;
    for (auto& [id, sub] : chapters.completedChildDict) sets["chapters"].insert(id);
    for (auto& [chapterId, chapter] : chapters.childDict) {
        StageComponent& stages = *ChapterSystem::GetStageComponent(*chapter);
        for (auto& [id, stage] : stages.completedChildDict) sets["chapter " + std::to_string(chapterId)].insert(id);
        for (auto& [stageId, stage] : stages.childDict)
            for (auto& [id, sub] : stage->completedChildDict) sets["stage " + std::to_string(stageId)].insert(id);
    }
    return sets;
}

using ChapterRestartTest = StagesFixture;

TEST_F(ChapterRestartTest, ACoolDownResumesWhereItStoodAndTheIdleOnesSaySo) {
    CompleteStage(StageOf(1));
    WinRace(SubOf(4));
    ASSERT_EQ(StageSystem::GetRestTime(StageOf(2)), 120000);
    Seconds(90);
    ASSERT_EQ(StageSystem::GetRestTime(StageOf(2)), 30000);
    const auto completed = CompletedSets(Chapters());
    // The three sub-stages of stage 1 and sub-stage 4, whose win started the two-minute wait of
    // stage 2.
    ASSERT_EQ(completed.at("chapters").size(), 4u);

    game.Shutdown();
    // An hour is far longer than the 30 s left, so if closed time counted, the wait would be over
    // at the next start.
    Platform::Clock::Advance(3600 * 1000); // the game stays closed for an hour
    ASSERT_TRUE(Start());
    Stage& stage = StageOf(2);
    EXPECT_TRUE(StageSystem::HasTimer(stage));
    EXPECT_EQ(StageSystem::GetRestTime(stage), 30000) << "closed-game time does not count";
    // Measured against the original 120 s the progress would be 0.25. The 30 s left at loading are
    // taken as the full length instead.
    EXPECT_EQ(StageSystem::GetCoolDownProgress(stage), 1.0f) << "the resumed wait is the reference of its progress";
    EXPECT_EQ(Count("cooldown"), 7) << "every stage but the cooling one";
    EXPECT_EQ(Count("card stop"), 1);
    EXPECT_EQ(CompletedSets(Chapters()), completed);
    EXPECT_EQ(StageOf(2).currentSubStageId, 5);
    EXPECT_EQ(ChapterSystem::GetStageComponent(ChapterOf(1))->currentStageConfigId, 2);

    // Clearing the trace drops the messages of the load, so the one "cooldown" found at the end is
    // from this stage's wait running out.
    Trace().clear();
    Seconds(29);
    EXPECT_EQ(StageSystem::GetRestTime(stage), 1000);
    Seconds(1);
    EXPECT_FALSE(StageSystem::HasTimer(stage));
    EXPECT_EQ(Trace(), std::vector<std::string>{"cooldown"});
}

TEST_F(ChapterRestartTest, AVenueCardResumesWithItsTimeAndNoStageSaysItIsIdleTwice) {
    ASSERT_TRUE(ChapterComponentSystem::StartAction(Chapters(), 120000));
    Seconds(20);
    game.Shutdown();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(ChapterComponentSystem::HasVenueCard(Chapters()));
    // 120 s less the 20 s played. A resumed card is not announced as started, and its stop is
    // reported once the other 100 s have run.
    EXPECT_EQ(Chapters().venueCardTimer->restTime, 100000);
    EXPECT_EQ(Count("cooldown"), 8);
    EXPECT_EQ(Count("card stop"), 0);
    EXPECT_EQ(Count("card start"), 0);
    Seconds(100);
    EXPECT_EQ(Count("card stop"), 1);
}

TEST_F(ChapterRestartTest, TheOpponentIsMadeOncePerRunAndNotSaved) {
    SubStage& sub = SubOf(1);
    SubStageSystem::InitRace(sub);
    ASSERT_TRUE(sub.enemyUnit);
    Unit* enemy = sub.enemyUnit.get();
    EXPECT_EQ(enemy->ConfigId(), sub.DocData().EnemyId);
    EXPECT_EQ(enemy->unitType, UnitType::Car);
    // A second call must keep the opponent already made, so the pointer itself is compared. After
    // a restart it is absent until InitRace is called again.
    SubStageSystem::InitRace(sub);
    EXPECT_EQ(sub.enemyUnit.get(), enemy);

    Trace().clear();
    SubStageSystem::Show(sub);
    sub.isStart = true;
    SubStageSystem::Hide(sub);
    EXPECT_FALSE(sub.isShow);
    EXPECT_FALSE(sub.isStart);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"show 1", "hide 1"}));

    ASSERT_TRUE(Restart());
    EXPECT_FALSE(SubOf(1).enemyUnit);
    EXPECT_FALSE(SubOf(1).isShow);
}

} // namespace

// The quest chain: its build and order, each kind's start, the claim, the game-time clock and
// the saved form against tables that changed since the save.
#include "QuestTestSupport.h"

#include "blocks/values/NumericHelper.h"
#include "core/PackHelper.h"
#include "core/TimeScaleComponent.h"
#include "guides/GuideComponent.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeHelper.h"
#include "platform/Log.h"
#include "support/AllocationCounter.h"
#include "support/ByteBuilder.h"

#include <cstring>

using namespace Quarvel;
using namespace questtest;
using TestSupport::ByteBuilder;

namespace {

// Claims the chain to its end and returns the config ids in the order in which they became
// current. Each quest is filled first, because a claim below the target does nothing and Cur would
// go on giving the same quest. The limit of 20 ids ends the loop in that case, so a chain that
// fails to move on gives a wrong list and not a hang.
std::vector<int32_t> Order(QuestGame& g) {
    std::vector<int32_t> ids;
    for (Quest* cur = g.Cur(); cur != nullptr && ids.size() < 20; cur = g.Cur()) {
        ids.push_back(cur->configId);
        QuestSystem::MaxProgress(*cur);
        g.Claim(cur->configId);
    }
    return ids;
}

TEST(QuestChainTest, TheCurrentQuestIsTheLowestUnclaimedIdWhateverTheLinks) {
    // The second number of a row is its link and the last argument the row where the walk begins:
    // 5 leads to 3, 3 to 9, and 9 ends it with 0. No link names row 7, so it gets no quest
    // although it is in the table.
    QuestData data({Row(5, 3, QuestType::Race, 1), Row(3, 9, QuestType::Race, 1), Row(9, 0, QuestType::Race, 1),
                    Row(7, 0, QuestType::Race, 1)},
                   5);
    QuestGame g;
    ASSERT_TRUE(g.Start(data.Path()));
    std::vector<int32_t> chain;
    // The dictionary gives the quests in the order of the links, 5, 3, 9. The order of play below
    // is by id, 3, 5, 9, so the two must not be taken for each other.
    for (const auto& [id, quest] : g.Quests().childDict) chain.push_back(id);
    EXPECT_EQ(chain, (std::vector<int32_t>{5, 3, 9})) << "row 7 is not linked";
    ASSERT_TRUE(QuestComponentSystem::Activate(g.Quests()));
    EXPECT_FALSE(QuestComponentSystem::Activate(g.Quests())) << "once";
    EXPECT_EQ(Order(g), (std::vector<int32_t>{3, 5, 9}));
}

TEST(QuestChainTest, ALoopInTheLinksStopsTheBuildWithAnError) {
    // Row 3 leads back to row 1, so a walk that looked only for a link of 0 would not end.
    QuestData data({Row(1, 2, QuestType::Race, 1), Row(2, 3, QuestType::Race, 1), Row(3, 1, QuestType::Race, 1)}, 1);
    QuestGame g;
    ASSERT_TRUE(g.Start(data.Path()));
    // Each row has become a quest once by the time the walk meets row 1 again. The three quests
    // stay, and the loop is reported as an error and not as a failed start.
    EXPECT_EQ(g.Quests().childDict.size(), 3u);
    EXPECT_GE(g.game.Log().Count(Platform::LogLevel::Error), 1);
    bool said = false;
    for (const auto& line : g.game.Log().Lines()) said |= line.text.find("loops back to row 1") != std::string::npos;
    EXPECT_TRUE(said);
    // The quests built before the loop was found can still be played to the end.
    ASSERT_TRUE(QuestComponentSystem::Activate(g.Quests()));
    EXPECT_EQ(Order(g), (std::vector<int32_t>{1, 2, 3}));
}

TEST(QuestChainTest, MergeQuestsStartFromTheBoardCappedAndClaimableAtOnce) {
    int32_t top = 0;
    // The targets below depend on the highest part level, so it has to be known before the test's
    // own tables are written. The probe game ends with the lambda, before the second game starts.
    const int32_t part = [&] {
        QuestGame probe;
        EXPECT_TRUE(probe.Start());
        return TopPart(EquipmentType::Engine, &top);
    }();
    // Keeps the first target, top - 1, at 2 or more. With a top level of 5 the targets would be 4
    // and 10, one below the part's level and one above it.
    ASSERT_GE(top, 3);
    QuestData data({Row(1, 2, QuestType::MergeEngine, top - 1), Row(2, 0, QuestType::MergeEngine, top + 5)}, 1);
    QuestGame g;
    ASSERT_TRUE(g.Start(data.Path()));
    auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(*MergeGridComponentSystem::GetMy(g.Current()));
    ASSERT_TRUE(found);
    // The part is on the board before the quests are activated, so the progress seen later comes
    // from reading the board at the start and not from a merge event. The frame after it gives the
    // creation time to finish.
    MergeHelper::CreateItem(Ref<MergeGrid>(*grid), part).Coroutine();
    g.game.RunFrames(1);
    ASSERT_TRUE(QuestComponentSystem::Activate(g.Quests()));
    // With a top level of 5 the first quest shows 4 of 4 and can be claimed without a merge. The
    // second then shows 5 of 10, the level itself, as its target is higher.
    EXPECT_EQ(g.QuestOf(1).progress, top - 1) << "capped at the target";
    EXPECT_TRUE(QuestSystem::CanFinish(g.QuestOf(1)));
    g.Claim(1);
    EXPECT_EQ(g.QuestOf(2).progress, top) << "the next one reads the board at its start";
}

TEST(QuestChainTest, AGuideQuestStartsAtOneAfterTheDialogGuideAndIsRaisedWhenItEnds) {
    QuestData data({Row(1, 2, QuestType::FinishGuild, 1), Row(2, 0, QuestType::FinishGuild, 1)}, 1);
    QuestGame g;
    ASSERT_TRUE(g.Start(data.Path()));
    // Uses the guide that the scene already has, and adds one only if there is none. A curId other
    // than 0 stands for a guide that still runs.
    auto* guide = g.Current().GetComponent<GuideComponent>();
    if (guide == nullptr) guide = g.Current().AddComponent<GuideComponent>();
    guide->curId = 4;
    ASSERT_TRUE(QuestComponentSystem::Activate(g.Quests()));
    EXPECT_EQ(g.QuestOf(1).progress, 0) << "the guide still runs";
    // The guide runs out of lines and says so.
    GuideComponentSystem::FinishAllGuide(*guide);
    ASSERT_EQ(guide->curId, 0);
    // The end of the guide reaches the quest through an event, so the progress is read a frame
    // later.
    g.game.RunFrames(1);
    EXPECT_EQ(g.QuestOf(1).progress, 1);
    // The claim starts quest 2 with curId already 0. No further end of a guide will come, so the
    // start itself has to give the 1.
    g.Claim(1);
    EXPECT_EQ(g.QuestOf(2).progress, 1) << "started after the guide";
}

TEST(QuestChainTest, ClaimPaysOnceAndMovesOnAndTheLastLeavesNoQuest) {
    QuestData data({Row(1, 2, QuestType::Race, 1), Row(2, 0, QuestType::Race, 2)}, 1);
    QuestGame g;
    ASSERT_TRUE(g.Start(data.Path()));
    ASSERT_TRUE(QuestComponentSystem::Activate(g.Quests()));
    const int32_t gems = NumericHelper::GetGem(g.Client());
    // Quest 1 is at 0 of 1 here, so the claim must leave the gems alone.
    g.Claim(1);
    EXPECT_EQ(NumericHelper::GetGem(g.Client()), gems) << "not at its target: nothing";
    QuestHelper::CurrentQuestAddProgress(g.Current(), QuestType::Race, 1);
    // The first of these calls pays. The second names a quest that is claimed already and the
    // third an id without a row, so the sum stays at one reward of 3 gems.
    g.Claim(1);
    g.Claim(1);
    g.Claim(404);
    EXPECT_EQ(NumericHelper::GetGem(g.Client()), gems + 3) << "paid once";
    EXPECT_TRUE(g.QuestOf(1).isFinish);
    ASSERT_NE(g.Cur(), nullptr);
    EXPECT_EQ(g.Cur()->configId, 2);
    EXPECT_TRUE(g.Cur()->isStart);
    // 5 added to 0 of 2 gives 2.
    QuestHelper::CurrentQuestAddProgress(g.Current(), QuestType::Race, 5);
    EXPECT_EQ(g.QuestOf(2).progress, 2) << "never above the target";
    g.Claim(2);
    EXPECT_EQ(g.Cur(), nullptr);
    // With the chain at its end there is no current quest, so this progress is dropped and quest 2
    // keeps its 2.
    QuestHelper::CurrentQuestAddProgress(g.Current(), QuestType::Race, 1);
    EXPECT_EQ(g.QuestOf(2).progress, 2);
}

TEST(QuestChainTest, AFailedPaymentKeepsTheQuestClaimable) {
    std::vector<DocQuest> rows{Row(1, 2, QuestType::Race, 1), Row(2, 0, QuestType::Race, 1)};
    rows[0].Reward.Type = ERewardType::SaiBi; // a kind nothing pays
    QuestData data(rows, 1);
    QuestGame g;
    ASSERT_TRUE(g.Start(data.Path()));
    ASSERT_TRUE(QuestComponentSystem::Activate(g.Quests()));
    // The quest is at its target, so the payment is the one thing left that can stop the claim.
    QuestSystem::MaxProgress(g.QuestOf(1));
    g.Claim(1);
    EXPECT_FALSE(g.QuestOf(1).isFinish);
    EXPECT_TRUE(QuestSystem::CanFinish(g.QuestOf(1)));
    // The payment has to succeed before the quest is marked and the next one starts. Otherwise the
    // player would lose the reward and could not ask for it again.
    EXPECT_EQ(g.Cur()->configId, 1);
    EXPECT_FALSE(g.QuestOf(2).isStart);
}

TEST(QuestChainTest, ATargetOfZeroIsReachedWithAFullShare) {
    QuestData data({Row(1, 0, QuestType::SellItem, 0)}, 1);
    QuestGame g;
    ASSERT_TRUE(g.Start(data.Path()));
    ASSERT_TRUE(QuestComponentSystem::Activate(g.Quests()));
    // Progress and target are both 0, and a plain 0 / 0 would give NaN. The share has to be a full
    // 1 to agree with CanFinish.
    EXPECT_EQ(QuestSystem::GetProgressPercentage(g.QuestOf(1)), 1.0f);
    EXPECT_TRUE(QuestSystem::CanFinish(g.QuestOf(1)));
}

TEST(QuestChainTest, GameTimeCountsUnpausedSecondsAndResumesAfterALoad) {
    QuestData data({Row(1, 2, QuestType::Race, 1), Row(2, 3, QuestType::GameTime, 60), Row(3, 0, QuestType::Race, 1)}, 1);
    QuestGame g;
    ASSERT_TRUE(g.Start(data.Path()));
    ASSERT_TRUE(QuestComponentSystem::Activate(g.Quests()));
    // 60 frames are one second here, so these are 10 seconds that would show if the clock ran for
    // a quest that is not current.
    g.game.RunFrames(600);
    EXPECT_EQ(g.QuestOf(2).progress, 0) << "not current yet";
    QuestSystem::MaxProgress(g.QuestOf(1));
    g.Claim(1);
    // 20.5 seconds. The extra half second keeps the check away from the frame in which a second is
    // counted.
    g.game.RunFrames(60 * 20 + 30);
    EXPECT_EQ(g.QuestOf(2).progress, 20);
    QuestSystem::Start(g.QuestOf(2)); // a second start makes no second loop
    TimeScaleComponentSystem::Pause(*TimeScaleComponent::Instance);
    g.game.RunFrames(60 * 10);
    TimeScaleComponentSystem::Restart(*TimeScaleComponent::Instance);
    EXPECT_EQ(g.QuestOf(2).progress, 20) << "paused time does not count";
    // 17 seconds take 20 to 37. A second loop left by the repeated Start would have counted
    // further.
    g.game.RunFrames(60 * 17);
    EXPECT_EQ(g.QuestOf(2).progress, 37);
    ASSERT_TRUE(g.Restart());
    EXPECT_EQ(g.QuestOf(2).progress, 37);
    // 23.5 seconds after the load bring 37 to the target of 60, whether or not the half second
    // before the restart was kept.
    g.game.RunFrames(60 * 23 + 30);
    EXPECT_EQ(g.QuestOf(2).progress, 60);
    EXPECT_TRUE(QuestSystem::CanFinish(g.QuestOf(2)));
    // Two more seconds must not lift the progress above the target.
    g.game.RunFrames(120);
    EXPECT_EQ(g.QuestOf(2).progress, 60);
}

TEST(QuestChainTest, TheSavedFormRoundTripsByteForByte) {
    QuestData data({Row(1, 2, QuestType::Race, 1), Row(2, 3, QuestType::GameTime, 60), Row(3, 0, QuestType::Race, 1)}, 1);
    QuestGame g;
    ASSERT_TRUE(g.Start(data.Path()));
    ASSERT_TRUE(QuestComponentSystem::Activate(g.Quests()));
    QuestSystem::MaxProgress(g.QuestOf(1));
    g.Claim(1);
    // 37.5 seconds, so quest 2 is saved in the middle of its count with 37 whole seconds.
    g.game.RunFrames(60 * 37 + 30);
    ASSERT_EQ(g.QuestOf(2).progress, 37);
    EXPECT_EQ(Quest::SaveTag, 9022);
    // Seven values follow the leading 7. After the config id and the entity id come isStart,
    // isFinish and the progress, so a quest not yet reached is saved as false, false, 0 and the
    // running one below as true, false, 37.
    EXPECT_EQ(PackHelper::Serialize(g.QuestOf(3)),
              ByteBuilder().Raw({7}).Null().I32(3).Null().I64(g.QuestOf(3).Id).Bool(false).Bool(false).F64(0).bytes);
    EXPECT_EQ(PackHelper::Serialize(g.QuestOf(2)),
              ByteBuilder().Raw({7}).Null().I32(2).Null().I64(g.QuestOf(2).Id).Bool(true).Bool(false).F64(37).bytes);
    const std::vector<uint8_t> before = PackHelper::Serialize(g.Quests());
    const int32_t tag = 1010;
    ASSERT_NE(g.Quests().gameTimer.get(), nullptr);
    EXPECT_EQ(WrapRepeatedRestTimer::SaveTag, tag);
    // Stays 0 although quest 2 is current, so the current quest cannot be read from this field.
    EXPECT_EQ(g.Quests().curQuestId, 0);
    ASSERT_TRUE(g.Restart());
    EXPECT_EQ(g.QuestOf(2).progress, 37);
    EXPECT_TRUE(g.QuestOf(1).isFinish);
    EXPECT_FALSE(g.QuestOf(3).isStart);
    EXPECT_EQ(g.Cur()->configId, 2);
    // Equal bytes also mean that the load gave no quest a new entity id and added or lost none.
    EXPECT_EQ(PackHelper::Serialize(g.Quests()), before);
}

TEST(QuestChainTest, ASavedQuestWithoutItsRowIsDroppedAndANewRowIsCreatedNotStarted) {
    QuestData first({Row(1, 2, QuestType::Race, 1), Row(2, 0, QuestType::Race, 3)}, 1);
    QuestGame g;
    ASSERT_TRUE(g.Start(first.Path()));
    ASSERT_TRUE(QuestComponentSystem::Activate(g.Quests()));
    QuestSystem::MaxProgress(g.QuestOf(1));
    g.Claim(1);
    QuestHelper::CurrentQuestAddProgress(g.Current(), QuestType::Race, 2);
    // A shutdown and a new start in place of Restart, because the second start takes other tables.
    // The save left behind holds quest 1 as claimed and quest 2 at 2 of 3.
    g.game.Shutdown();
    QuestData second({Row(2, 4, QuestType::Race, 3), Row(4, 0, QuestType::Race, 1)}, 2);
    ASSERT_TRUE(g.Start(second.Path()));
    EXPECT_EQ(QuestComponentSystem::Get(g.Quests(), 1), nullptr);
    bool warned = false;
    for (const auto& line : g.game.Log().Lines()) warned |= line.text.find("saved quest 1 has no row") != std::string::npos;
    EXPECT_TRUE(warned);
    // The row of quest 2 has a new link but the same id, and its saved progress is kept.
    EXPECT_EQ(g.QuestOf(2).progress, 2);
    ASSERT_NE(QuestComponentSystem::Get(g.Quests(), 4), nullptr);
    EXPECT_FALSE(g.QuestOf(4).isStart);
    EXPECT_EQ(g.Cur()->configId, 2);
    // The third step fills the target of 3 from the 2 that were saved, so the claim goes through
    // and the added quest becomes current.
    QuestHelper::CurrentQuestAddProgress(g.Current(), QuestType::Race, 1);
    g.Claim(2);
    EXPECT_EQ(g.Cur()->configId, 4);
    ASSERT_TRUE(g.Restart());
    EXPECT_EQ(g.Cur()->configId, 4) << "the added quest is saved from then on";
}

} // namespace

namespace {

TEST(QuestConsoleTest, FinishQuestFillsTheCurrentQuestAndRefusesWithoutOne) {
    QuestData data({Row(1, 0, QuestType::Race, 3)}, 1);
    QuestGame g;
    ASSERT_TRUE(g.Start(data.Path()));
    // Before Activate there is no current quest, so the command is refused and the progress stays
    // at 0.
    EXPECT_FALSE(g.game.Console().Execute("FinishQuest")) << "locked";
    EXPECT_EQ(g.QuestOf(1).progress, 0);
    ASSERT_TRUE(QuestComponentSystem::Activate(g.Quests()));
    EXPECT_TRUE(g.game.Console().Execute("FinishQuest"));
    EXPECT_EQ(g.QuestOf(1).progress, 3);
    EXPECT_EQ(g.game.ConsoleOutput().back(), "quest 1 at its target 3");
    g.Claim(1);
    EXPECT_FALSE(g.game.Console().Execute("FinishQuest")) << "all claimed";
    bool said = false;
    for (const std::string& line : g.game.ConsoleOutput()) said |= line.find("no current quest") != std::string::npos;
    EXPECT_TRUE(said);
}

} // namespace

namespace {

TEST(QuestClockTest, AFrameBetweenTheSecondsOfAGameTimeQuestAllocatesNothing) {
    QuestData data({Row(1, 0, QuestType::GameTime, 600)}, 1);
    QuestGame g;
    ASSERT_TRUE(g.Start(data.Path()));
    // The counter sees the allocations of the whole frame and not just those of the quest clock,
    // so other regular work is stopped first.
    g.game.StopIdlePayments();
    ASSERT_TRUE(QuestComponentSystem::Activate(g.Quests()));
    g.game.RunFrames(150);
    const double seen = g.QuestOf(1).progress;
    // Steps one frame at a time to the frame in which the second is counted. 70 frames are a
    // little more than the 60 of a second, so a clock that stands still ends the loop and fails
    // the check below.
    for (int i = 0; i < 70 && g.QuestOf(1).progress == seen; ++i) g.game.RunFrames(1);
    ASSERT_EQ(g.QuestOf(1).progress, seen + 1) << "the clock ticks";
    // The 5 frames let the work that follows the tick pass. With the 45 measured ones they make
    // 50, less than the 60 to the next tick, and the last check proves that none fell in between.
    g.game.RunFrames(5);
    TestSupport::AllocationCounter allocations;
    g.game.RunFrames(45);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(g.QuestOf(1).progress, seen + 1);
}

} // namespace

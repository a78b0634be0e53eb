// The new-part reward: first ids, the gate, the pending reward and buttons across a restart, the
// in-place upgrade and the claim.
#include "MergeTestSupport.h"

#include "blocks/unlocks/FeatureHelper.h"
#include "blocks/values/GameStatsComponent.h"
#include "core/PackHelper.h"
#include "merge/MergeHelper.h"
#include "merge/MergeLevelRewardComponent.h"
#include "support/ByteBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;
using namespace MergeTest;

namespace {

// A merge that yields an id the player never had records it in the game statistics and, once the
// gate is open, leaves a pending reward together with the id of the new part. MergePair produces
// such merges on demand, and Reward gives the state that the tests inspect. Opening the gate comes
// first, because ids found earlier are recorded but earn nothing later. Reboot shows which of this
// state is saved, and the claim tests spend the reward on chosen cells.
class MergeRewardTest : public MergeFixture {
protected:
    MergeLevelRewardComponent& Reward() { return *Board().GetComponent<MergeLevelRewardComponent>(); }
    void MergePair(int32_t itemId) {
        // Cells 5 and 6 must be free on entry. The result lands in cell 5 and is removed at the
        // end, so calls can follow one another.
        Put(5, itemId);
        Put(6, itemId);
        KivTask<bool> merge = MergeHelper::Merge(R(5), R(6));
        ASSERT_TRUE(merge.IsCompleted());
        ASSERT_TRUE(merge.GetResult());
        GridSystem::RemoveItem(Cell(5));
    }
    // The forge level at which the new-part reward opens.
    int32_t GateLevel() { return Tables().TbFeature.Get(Tables().TbMergeConfig.MergeLevelRewardFeatureId).Params.at(0); }
    bool Recorded(int32_t itemId) {
        return GameStatsComponentSystem::GetExist(*Player().GetComponent<GameStatsComponent>(), GameStatsType::HasGotItem,
                                                  itemId);
    }
};

TEST_F(MergeRewardTest, NewIdsAreRecordedAlwaysAndArmOneRewardOnceTheGateIsOpen) {
    // This merge gives 1002 while the gate is closed: the id is recorded, yet no reward is armed.
    MergePair(1001);
    EXPECT_TRUE(Recorded(1002));
    EXPECT_FALSE(MergeLevelRewardComponentSystem::IsActive(Reward()));
    EXPECT_TRUE(Reward().rewards.empty());

    const int32_t gate = GateLevel();
    // The board starts at level 1, so a gate below 2 would already be open and the closed state
    // could not be tested.
    ASSERT_GE(gate, 2);
    while (MergeLevelComponentSystem::GetCurrentLevel(Level()) < gate - 1) MergeLevelComponentSystem::DoLevelUp(Level());
    EXPECT_FALSE(MergeLevelRewardComponentSystem::IsActive(Reward()));
    MergeLevelComponentSystem::DoLevelUp(Level());
    EXPECT_TRUE(MergeLevelRewardComponentSystem::IsActive(Reward())) << "the gate opens at its row's forge level, " << gate;

    Trace().clear();
    MergePair(1001);
    EXPECT_TRUE(Reward().rewards.empty()) << "1002 was first before the gate opened";
    MergePair(1002);
    MergePair(2001);
    ASSERT_EQ(Reward().rewards.size(), 1u) << "two new ids leave one reward, which each of them pays";
    EXPECT_EQ(Reward().rewards[0].Count, Tables().TbMergeConfig.MergeLevelAdReward.Count);
    EXPECT_EQ(Reward().newPartIds, (Ids{1003, 2002}));
    // The first pair shows a merge only, as 1002 was already known. The other two each add a "new"
    // entry right after their merge.
    EXPECT_EQ(Trace(), (Strings{"merge 5 6", "merge 5 6", "new 1003 from 1002", "merge 5 6", "new 2002 from 2001"}));

    // The list holds 1003 and 2002. 3002 fills it to three, and 1004 then pushes out 1003.
    MergePair(3001);
    MergePair(1003);
    EXPECT_EQ(Reward().newPartIds, (Ids{2002, 3002, 1004})) << "at most three buttons, the oldest goes";
    EXPECT_TRUE(MergeLevelRewardComponentSystem::TakeNewPart(Reward(), 3002));
    EXPECT_FALSE(MergeLevelRewardComponentSystem::TakeNewPart(Reward(), 3002));
    EXPECT_EQ(Reward().newPartIds, (Ids{2002, 1004}));
}

TEST_F(MergeRewardTest, TheSweepOffersTheForgeLevelToTheRewardGate) {
    const int32_t gate = GateLevel();
    // The level is written straight into the component, past DoLevelUp, so only the sweep in
    // CheckFeature can open the gate.
    Level().GetComponent<WrapLevelComponent>()->level = gate - 1;
    FeatureHelper::CheckFeature(Client());
    EXPECT_FALSE(MergeLevelRewardComponentSystem::IsActive(Reward()));
    Level().GetComponent<WrapLevelComponent>()->level = gate; // as a loaded board would stand
    FeatureHelper::CheckFeature(Client());
    EXPECT_TRUE(MergeLevelRewardComponentSystem::IsActive(Reward()));
}

TEST_F(MergeRewardTest, ThePendingRewardAndTheButtonsSurviveARestart) {
    // Activate is called directly, so the forge level itself need not be raised for the merge to
    // arm a reward.
    MergeLevelRewardComponentSystem::Activate(Reward(), 3);
    MergePair(1001);
    ASSERT_EQ(Reward().rewards.size(), 1u);
    Reboot();
    EXPECT_TRUE(MergeLevelRewardComponentSystem::IsActive(Reward()));
    ASSERT_EQ(Reward().rewards.size(), 1u);
    EXPECT_EQ(Reward().rewards[0].Id, Tables().TbMergeConfig.MergeLevelAdReward.Id);
    EXPECT_EQ(Reward().newPartIds, (Ids{1002}));

    // Paying clears both the reward and its button, and the second restart proves that the cleared
    // state was saved.
    MergeHelper::GetUpGradeReward(Board(), 1002);
    Reboot();
    EXPECT_TRUE(Reward().rewards.empty()) << "a paid reward stays paid";
    EXPECT_TRUE(Reward().newPartIds.empty());

    // A record from before the pending mark reads as nothing pending.
    Ref<MergeLevelRewardComponent> old =
        PackHelper::Deserialize<MergeLevelRewardComponent>(TestSupport::ByteBuilder().Raw({3}).Null().Null().I64(5).bytes);
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->hasPendingReward);
    EXPECT_TRUE(old->newPartIds.empty());
}

TEST_F(MergeRewardTest, APendingRewardSavedWithoutItsPartGetsTheLastNewPartBack) {
    MergeLevelRewardComponentSystem::Activate(Reward(), 3);
    MergePair(1001);
    MergePair(2001);
    // As a save written while a tap had taken the part off the list.
    Reward().newPartIds.clear();
    ASSERT_TRUE(Reward().hasPendingReward);
    Reboot();
    // Both 1002 and 2002 were recorded, so the expected 2002 shows that the latest one is chosen.
    // The repair also logs one warning.
    EXPECT_EQ(Reward().newPartIds, (Ids{2002})) << "the part recorded last";
    EXPECT_EQ(Reward().rewards.size(), 1u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "pending new-part reward"), 1);
}

TEST_F(MergeRewardTest, TheClaimUpgradesPartsDrawsIntoEmptyCellsAndPaysOnce) {
    Put(1, 1001, 40);
    MergeHelper::ArmUpGradeReward(Board(), 1005);
    Trace().clear();
    // Cell 1 holds a part, so it is upgraded from 1001 to 1002 and its price doubles from 40 to
    // 80. Cell 2 is empty, so it receives a first-level draw, which adds experience.
    MergeHelper::ClaimUpgrade(Client(), {R(1), R(2)}, 1005);
    EXPECT_EQ(Cell(1).item->configId, 1002);
    EXPECT_EQ(Cell(1).item->price, 80);
    ASSERT_TRUE(Cell(2).item);
    EXPECT_EQ(Cell(2).item->GetComponent<WrapLevelComponent>()->level, 1);
    EXPECT_EQ(MergeLevelComponentSystem::GetCurrentLevel(Level()), 2) << "one draw's experience";
    EXPECT_TRUE(Reward().rewards.empty());
    EXPECT_TRUE(Reward().newPartIds.empty());
    EXPECT_EQ(Trace()[0], "upgrade 1");

    // The reward was used up by the first claim. The upgrade does not depend on it: 1002 becomes
    // 1003 and 80 becomes 160.
    MergeHelper::ClaimUpgrade(Client(), {R(1)}, 1005);
    EXPECT_EQ(Cell(1).item->configId, 1003) << "a second claim pays nothing but still upgrades";
    EXPECT_EQ(Cell(1).item->price, 160);
}

TEST_F(MergeRewardTest, AClaimLooksAtEachCellAsItIsNow) {
    std::vector<MergeGrid*> chosen = MergeGridComponentSystem::GetSomeLowestLevelGrid(Board(), 3);
    ASSERT_EQ(chosen.size(), 3u);
    std::vector<Ref<MergeGrid>> cells;
    // The claim takes references, not the raw pointers that the selection returns.
    for (MergeGrid* grid : chosen) cells.emplace_back(*grid);
    GridSystem::PutBox(Cell(2), 4); // the gift came first
    Put(3, 2001, 10);               // a part was put there meanwhile
    // Of the chosen cells, 1 is still empty and gets a draw, 2 is boxed so its draw moves to cell
    // 4, and 3 now has a part and is upgraded. The choice made earlier fixes the cells, not what
    // happens to them.
    MergeHelper::ClaimUpgrade(Client(), cells, 0);
    Ids layout = Row6();
    EXPECT_NE(layout[0], 0) << "drawn";
    EXPECT_EQ(layout[1], 0) << "the box stays";
    EXPECT_EQ(layout[2], 2002) << "upgraded";
    EXPECT_NE(layout[3], 0) << "the boxed cell's draw went to the first empty cell";
    EXPECT_EQ(Cell(2).boxGiftId, 4);
}

TEST_F(MergeRewardTest, APartAtTheTopOfItsLineStays) {
    // 1012 has no next part, so DoUpgrade returns false and leaves the same object in place, with
    // no event.
    Item& top = Put(1, 1012, 9);
    EXPECT_FALSE(MergeHelper::DoUpgrade(Cell(1)));
    EXPECT_EQ(Cell(1).item.get(), &top);
    EXPECT_FALSE(MergeHelper::DoUpgrade(Cell(2))) << "an empty cell";
    EXPECT_TRUE(Trace().empty());
}

} // namespace

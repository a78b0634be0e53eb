// The parts built but not used in play: storage cells, the stash, the surprise reward and
// auto-merge, by their edge cases.
#include "../MergeTestSupport.h"

#include "blocks/items/ADItemComponent.h"
#include "blocks/values/GameStatsComponent.h"
#include "blocks/items/ItemFactory.h"
#include "ui/window/DragDropComponent.h"
#include "merge/dormant/AutoMergeComponent.h"
#include "merge/ItemStashComponent.h"
#include "merge/MergeHelper.h"
#include "merge/MergeLevelRewardComponent.h"
#include "merge/MergeSurpriseRewardComponent.h"
#include "merge/StorageGridComponent.h"
#include "support/TableAssets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Quarvel;
using namespace MergeTest;

namespace {

// Exercises storage cells, the stash, the surprise reward and auto-merge on a model board, mostly
// through direct calls to their systems. The accessors look their component up afresh at each call
// and dereference it unchecked, so they can be used again after Reboot, while a part or cell
// reference taken before it belongs to the old game. Tests that need other tables copy the row
// list, edit the copy and load it, either with UseTables and Reboot to keep the save or with Fresh
// to begin anew. Results are mostly compared as lists of item ids in cell order.
class MergeDormantTest : public MergeFixture {
protected:
    StorageGridComponent& Storage() { return *Player().GetComponent<StorageGridComponent>(); }
    StorageGrid& Slot(int32_t id) { return *StorageGridComponentSystem::Get(Storage(), id); }
    ItemStashComponent& Stash() { return *Board().GetComponent<ItemStashComponent>(); }
    AutoMergeComponent& Auto() { return *Board().GetComponent<AutoMergeComponent>(); }
    Item& Make(int32_t itemId) { return *ItemFactory::CreateItem(Current(), itemId); }
    Ids StashIds() {
        Ids ids;
        for (const Ref<Item>& part : Stash().itemQueue) ids.push_back(part->configId);
        return ids;
    }
};

TEST_F(MergeDormantTest, StorageCellsFollowTheirChainAndKeepTheirStateAcrossALoad) {
    Ids ids;
    std::vector<bool> open;
    for (const auto& [id, slot] : Storage().childDict) {
        ids.push_back(id);
        open.push_back(StorageGridSystem::IsUnlock(*slot));
    }
    EXPECT_EQ(ids, (Ids{1, 2, 3, 4}));
    EXPECT_EQ(open, (std::vector<bool>{true, true, false, false}));
    // A refused add must leave cell 3 as it was, so the later search for an empty cell still
    // depends only on cell 1 being filled.
    EXPECT_FALSE(StorageGridSystem::AddItem(Slot(3), &Make(1001))) << "locked";
    ASSERT_TRUE(StorageGridSystem::AddItem(Slot(1), &Make(2002)));
    // Cell 1 now holds 2002 and cells 3 and 4 are locked, which leaves cell 2 as the one open and
    // empty cell.
    EXPECT_EQ(StorageGridComponentSystem::GetEmptyGrid(Storage()).second, &Slot(2)) << "skips held and locked cells";

    Reboot();
    ASSERT_EQ(Storage().childDict.size(), 4u);
    // Stops the test before the next line dereferences an empty reference, should the part not
    // come back from the save.
    ASSERT_TRUE(Slot(1).item);
    EXPECT_EQ(Slot(1).item->configId, 2002);
    EXPECT_TRUE(StorageGridSystem::IsUnlock(Slot(2)));
    EXPECT_FALSE(StorageGridSystem::IsUnlock(Slot(4)));
}

TEST_F(MergeDormantTest, AStorageSwapIsAllOrNothing) {
    // The same part is followed through the whole swap, so the pointer comparisons show that the
    // object itself moves and is not replaced by another of the same id.
    Item& a = Make(1001);
    StorageGridSystem::AddItem(Slot(1), &a);
    EXPECT_FALSE(StorageGridSystem::Exchange(Slot(3), Slot(1))) << "a locked cell would lose the part";
    EXPECT_EQ(Slot(1).item.get(), &a);
    // A held part has two links, the cell's item and the part's own parent. Both are checked after
    // the refusal and after the move, because a half-done swap would leave them disagreeing.
    EXPECT_EQ(a.Parent(), &Slot(1));

    KivTask<> drop = StorageHelper::OnDrop(Ref<StorageGrid>(Slot(1)), Ref<StorageGrid>(Slot(2)));
    ASSERT_TRUE(drop.IsCompleted());
    EXPECT_FALSE(Slot(1).item);
    EXPECT_EQ(Slot(2).item.get(), &a);
    EXPECT_EQ(a.Parent(), &Slot(2));

    KivTask<bool> add = StorageHelper::AddItem(Ref<StorageGrid>(Slot(1)), Ref<Item>(Make(3001)));
    ASSERT_TRUE(add.IsCompleted());
    EXPECT_TRUE(add.GetResult());
    // The in-use mark on the cell must be released once the add has completed, not just the part
    // stored.
    EXPECT_FALSE(Slot(1).IsUsing());
    KivTask<bool> locked = StorageHelper::AddItem(Ref<StorageGrid>(Slot(4)), Ref<Item>(Make(3001)));
    EXPECT_FALSE(locked.GetResult());
}

TEST_F(MergeDormantTest, TheStashIsFirstInFirstOutAndComesBackInOrder) {
    Item& a = Make(1001);
    Item& b = Make(2001);
    ItemStashComponentSystem::ItemEnqueue(Stash(), a);
    ItemStashComponentSystem::ItemEnqueue(Stash(), b);
    // The third call repeats a part still waiting. The queue stays 1001, 2001 and the part keeps
    // its place at the front instead of moving to the back.
    ItemStashComponentSystem::ItemEnqueue(Stash(), a);
    EXPECT_EQ(StashIds(), (Ids{1001, 2001})) << "a queued part is not queued twice";
    EXPECT_EQ(a.Parent(), &Stash());
    EXPECT_EQ(ItemStashComponentSystem::ItemPeek(Stash()), &a);

    Reboot();
    // The parts are new objects after the load, so from here they are recognised by config id and
    // no longer by the addresses of a and b.
    EXPECT_EQ(StashIds(), (Ids{1001, 2001}));
    Ref<Item> first = ItemStashComponentSystem::ItemDequeue(Stash());
    EXPECT_EQ(first->configId, 1001);
    EXPECT_EQ(ItemStashComponentSystem::ItemQueueCount(Stash()), 1);
    ItemStashComponentSystem::ItemDequeue(Stash());
    // Two parts went in and two came out, so this third take finds an empty queue. It yields an
    // empty reference, and a peek yields null.
    EXPECT_FALSE(ItemStashComponentSystem::ItemDequeue(Stash()));
    EXPECT_EQ(ItemStashComponentSystem::ItemPeek(Stash()), nullptr);
}

TEST_F(MergeDormantTest, ALoadOnAFullBoardPutsTheDroppedCellsPartInTheStash) {
    // Cell n gets part 1000 + n, so each id in the later lists tells which cell the part came
    // from. All six open cells are filled, leaving no room for a displaced part.
    for (int32_t id = 1; id <= 6; ++id) Put(id, 1000 + id);
    std::vector<DocMergeGrid> rows;
    for (DocMergeGrid row : Tables().TbMergeGrid.DataList()) {
        if (row.Id == 4) continue;
        // Cells are chained by NextId. With row 4 gone, row 3 has to point on to 5, or the chain
        // would lead to a cell that no longer exists.
        if (row.Id == 3) row.NextId = 5;
        rows.push_back(row);
    }
    UseTables(MergeTest::WithRows(TestSupport::ShippedAssets(), "tbmergegrid", TestSupport::AssetOf(rows)));
    Reboot();
    // Parts 1001, 1002, 1003, 1005 and 1006 stay in their own cells, and the sixth entry is -1.
    // Only 1004, whose cell was dropped, goes to the stash.
    EXPECT_EQ(Row6(), (Ids{1001, 1002, 1003, 1005, 1006, -1}));
    EXPECT_EQ(StashIds(), (Ids{1004}));
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "goes to the stash"), 1);
}

TEST_F(MergeDormantTest, TheSurpriseGateOpensOnAProducedPartAndCountsAdvertItemsOnOpenCells) {
    auto* surprise = Board().AddComponent<MergeSurpriseRewardComponent>();
    EXPECT_FALSE(MergeSurpriseRewardComponentSystem::CanActive(*surprise));
    // While the gate is closed, activating has no effect, which the next check confirms. The same
    // call works once item 2003 is recorded as got.
    MergeSurpriseRewardComponentSystem::Activate(*surprise);
    EXPECT_FALSE(MergeSurpriseRewardComponentSystem::IsActive(*surprise));
    GameStatsComponentSystem::SetExist(*Player().GetComponent<GameStatsComponent>(), GameStatsType::HasGotItem, 2003);
    EXPECT_TRUE(MergeSurpriseRewardComponentSystem::CanActive(*surprise));
    MergeSurpriseRewardComponentSystem::Activate(*surprise);
    EXPECT_TRUE(MergeSurpriseRewardComponentSystem::IsActive(*surprise));

    // Advert items on three open cells, one on a locked cell, a plain part.
    for (int32_t id : {1, 2}) Put(id, 1001).AddComponent<ADItemComponent>(int32_t{1001});
    Item& onLocked = Make(1001);
    onLocked.AddComponent<ADItemComponent>(int32_t{1001});
    // The part is attached by hand, as child and as item, to get an advert part onto the locked
    // cell 7 without going through the usual add.
    Cell(7).AddChild(onLocked);
    Cell(7).item = Ref<Item>(onLocked);
    Put(3, 1001);
    // Cells 1 and 2 count. The advert part on cell 7 does not because the cell is locked, nor does
    // the part on cell 3, which carries no advert component.
    EXPECT_FALSE(MergeSurpriseRewardComponentSystem::IsExitItemMax(*surprise)) << "two count, three are needed";
    Put(4, 2001).AddComponent<ADItemComponent>(int32_t{2001});
    EXPECT_TRUE(MergeSurpriseRewardComponentSystem::IsExitItemMax(*surprise));

    std::vector<bool> reports;
    // Five adds of 1 give one true, at the fourth. The fifth is false again because the count has
    // started over.
    for (int i = 0; i < 5; ++i) reports.push_back(MergeSurpriseRewardComponentSystem::Add(*surprise, 1));
    EXPECT_EQ(reports, (std::vector<bool>{false, false, false, true, false})) << "the counter starts again at its maximum";
}

TEST_F(MergeDormantTest, AnEmptyParameterListNeverOpensTheSurpriseGate) {
    std::vector<DocFeature> features = Tables().TbFeature.DataList();
    // Edits the local copy of the rows and empties the parameters of the one feature the merge
    // config names, leaving the others as they are.
    for (DocFeature& row : features)
        if (row.Id == Tables().TbMergeConfig.MergeSupriseRewardFeatureId) row.Params.clear();
    Fresh(MergeTest::WithRows(TestSupport::ShippedAssets(), "tbfeature", TestSupport::AssetOf(features)));
    auto* surprise = Board().AddComponent<MergeSurpriseRewardComponent>();
    // This is the same record that opens the gate with the normal tables, so the empty list alone
    // accounts for the refusal below.
    GameStatsComponentSystem::SetExist(*Player().GetComponent<GameStatsComponent>(), GameStatsType::HasGotItem, 2003);
    EXPECT_FALSE(MergeSurpriseRewardComponentSystem::CanActive(*surprise));
}

TEST_F(MergeDormantTest, WithoutAStartNewPartsRunNoAutoMerge) {
    Put(1, 1001);
    // A second 1001 makes a pair that a running auto-merge could join. Both parts staying in place
    // shows that creating a part starts nothing.
    KivTask<MergeHelper::ItemResult> made = MergeHelper::CreateItem(Ref<MergeGrid>(Cell(2)), 1001);
    ASSERT_TRUE(made.IsCompleted());
    EXPECT_TRUE(made.GetResult().first);
    EXPECT_EQ(Row6(), (Ids{1001, 1001, 0, 0, 0, 0}));
    EXPECT_FALSE(Auto().IsAutoMerging());
    EXPECT_FALSE(Auto().inAutoMergeProgress);
}

TEST_F(MergeDormantTest, OnePassMergesTheFirstPairAndACancelLetsDraggingResume) {
    // Three equal parts give one pair and one left over, while 2004, 2005 and 2006 all differ.
    // Just one merge is possible.
    for (int32_t id : {1, 2, 3}) Put(id, 1001);
    for (int32_t id : {4, 5, 6}) Put(id, 2000 + id);
    DragDropComponent* dragDrop = client->AddComponent<DragDropComponent>();
    dragDrop->CanDrag = true;
    // Held before the start so that the run stays suspended at its merge event. The checks below
    // can then read the state in the middle of a pass.
    MergeTest::HoldAwaitedEvents(true);
    AutoMergeComponentSystem::StartAction(Auto());
    EXPECT_TRUE(Auto().IsAutoMerging());
    EXPECT_FALSE(dragDrop->CanDrag) << "the player cannot drag while the board merges by itself";
    EXPECT_EQ(Auto().autoMergeMap, (std::map<int32_t, std::vector<int32_t>>{{1, {1, 2}}, {2, {0}}}));
    EXPECT_EQ(Row6(), (Ids{1002, 0, 1001, 2004, 2005, 2006})) << "the result lands in the first cell of the pair";
    EXPECT_EQ(Trace(), (Strings{"before auto-merge", "merge 1 2"}));
    // The cancel comes before the gates open. In the other order the held pass would resume
    // uncancelled and could go on to change the board, such as the now empty cell 2.
    AutoMergeComponentSystem::Finish(Auto());
    MergeTest::OpenGates();
    EXPECT_FALSE(Auto().IsAutoMerging()) << "dragging is free again";
    EXPECT_TRUE(dragDrop->CanDrag);
    EXPECT_FALSE(Auto().autoMergeToken);
    EXPECT_EQ(Row6(), (Ids{1002, 0, 1001, 2004, 2005, 2006})) << "no pass and no fill after the cancel";
}

TEST_F(MergeDormantTest, AFullBoardWithoutPairsEndsAfterOnePass) {
    for (int32_t id = 1; id <= 6; ++id) Put(id, 1000 + id);
    AutoMergeComponentSystem::StartAction(Auto());
    EXPECT_FALSE(Auto().IsAutoMerging());
    // The two flags are separate: IsAutoMerging is false once the run is over, while
    // inAutoMergeProgress is still set after a pass that merged nothing.
    EXPECT_TRUE(Auto().inAutoMergeProgress);
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(Row6(), (Ids{1001, 1002, 1003, 1004, 1005, 1006}));
}

TEST_F(MergeDormantTest, AnAutoMergeThatReachedANewPartArmsItsReward) {
    MergeLevelRewardComponentSystem::Activate(*Board().GetComponent<MergeLevelRewardComponent>(), 3);
    // Filled by hand in place of a real run. Finish takes the last entry, 1002, as the new part
    // and announces it as made from 1001, so 1001 gets no reward of its own.
    Auto().unlockItemList = {1001, 1002};
    AutoMergeComponentSystem::Finish(Auto());
    const auto& reward = *Board().GetComponent<MergeLevelRewardComponent>();
    EXPECT_EQ(reward.newPartIds, (Ids{1002}));
    EXPECT_EQ(MergeLevelRewardComponentSystem::PendingRewards(reward, 1002).size(), 1u);
    EXPECT_EQ(Trace(), (Strings{"new 1002 from 1001"}));
}

TEST_F(MergeDormantTest, ALoadedBoardGetsAFreshAutoMerge) {
    // Arbitrary marks that must not survive the load, since the list is state of a run and not of
    // the saved board.
    Auto().unlockItemList = {1, 2};
    Reboot();
    EXPECT_TRUE(Auto().unlockItemList.empty());
    EXPECT_FALSE(Auto().autoMergeToken);
}

} // namespace

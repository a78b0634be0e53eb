// The board model: a fresh board from its chains, unlocks, the item moves and the queries.
#include "MergeTestSupport.h"

#include "blocks/items/ItemFactory.h"
#include "merge/MergeHelper.h"
#include "merge/MergeMarks.h"
#include "support/TableAssets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Quarvel;
using namespace MergeTest;

namespace {

// Checks the board's rules on the model alone: which cells and groups open and at what price, what
// a cell accepts, and which cells count as empty. Calls go to the board, group and cell systems,
// and the results are read back as cell ids, money, the layout and the traced unlock events. Cells
// open along one chain and groups along another, and a cell can't open while its group is locked.
// Steps within a test share one board, so their order matters, except where Fresh builds a new one
// for each case.
class MergeBoardTest : public MergeFixture {
protected:
    Ids OpenCells() {
        Ids open;
        for (const auto& [id, grid] : Board().childDict)
            if (GridSystem::IsUnlock(*grid)) open.push_back(id);
        return open;
    }
    static Ids IdsOf(const std::vector<MergeGrid*>& grids) {
        Ids ids;
        for (const MergeGrid* grid : grids) ids.push_back(grid->configId);
        return ids;
    }
};

// Returns a reference, so the caller edits the row in place. An unknown id throws, because an edit
// that touched nothing would leave the case testing the shipped table.
DocMergeGrid& Row(std::vector<DocMergeGrid>& rows, int32_t id) {
    for (DocMergeGrid& row : rows)
        if (row.Id == id) return row;
    throw std::logic_error("no row");
}

TEST_F(MergeBoardTest, AFreshBoardOpensItsAutomaticCellsAndFindsTheNextOne) {
    struct Case {
        const char* what;
        // Applied to the grid rows before the board is built from them.
        std::function<void(std::vector<DocMergeGrid>&)> edit;
        Ids open;
        int32_t currentUnlockId;
        int32_t next; // 0: none
    };
    // A locked group hides the next cell, while a group that does not exist blocks nothing, so
    // cell 7 is still found with group 99. With no automatic cell the current id stays 0 and the
    // chain starts at cell 1.
    const Case cases[] = {
        {"shipped", [](auto&) {}, {1, 2, 3, 4, 5, 6}, 6, 7},
        {"the next cell lies in a locked group", [](auto& rows) { Row(rows, 7).GroupId = 2; }, {1, 2, 3, 4, 5, 6}, 6, 0},
        {"the next cell's group is missing", [](auto& rows) { Row(rows, 7).GroupId = 99; }, {1, 2, 3, 4, 5, 6}, 6, 7},
        {"three automatic cells",
         [](auto& rows) {
             for (auto& row : rows) row.UnlockInfo.AutoUnlock = row.Id <= 3;
         },
         {1, 2, 3}, 3, 4},
        {"no automatic cell: the first locked one is next",
         [](auto& rows) {
             for (auto& row : rows) row.UnlockInfo.AutoUnlock = false;
         },
         {}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(GridRows(c.edit));
        EXPECT_EQ(Board().childDict.size(), 20u);
        // Still four when a row names group 99: a cell's group id does not create a group.
        EXPECT_EQ(Board().groupChildDict.size(), 4u);
        EXPECT_EQ(OpenCells(), c.open);
        EXPECT_EQ(Board().currentUnlockId, c.currentUnlockId);
        EXPECT_EQ(Board().currentGroupUnlockId, 1);
        auto [found, next] = MergeGridComponentSystem::GetNextUnlockChild(Board());
        EXPECT_EQ(found, c.next != 0);
        // The pointer is read only when a cell was found.
        EXPECT_EQ(found ? next->configId : 0, c.next);
    }
}

TEST_F(MergeBoardTest, CellUnlocksArePaidFreeOrRefusedAndTheLastHasNoNext) {
    // Short of the 150 that cell 7 costs. The refusal must leave the money alone and report no
    // event.
    SetMoney(100);
    EXPECT_FALSE(MergeGridComponentSystem::UnlockChild(Board(), false)) << "cell 7 costs 150";
    EXPECT_EQ(Money(), 100);
    EXPECT_TRUE(Trace().empty());

    SetMoney(1000);
    EXPECT_TRUE(MergeGridComponentSystem::UnlockChild(Board(), false));
    EXPECT_EQ(Money(), 850);
    EXPECT_TRUE(MergeGridComponentSystem::UnlockChild(Board(), true)) << "after an advert cell 8 is free";
    EXPECT_EQ(Money(), 850);
    EXPECT_EQ(Board().currentUnlockId, 8);
    // An event names the opened cell and the one that can open next.
    EXPECT_EQ(Trace(), (Strings{"unlock 7 8", "unlock 8 none"})) << "cell 9 waits for group 2";

    // Being free does not help here: the cell's group still has to be unlocked first.
    EXPECT_FALSE(MergeGridComponentSystem::UnlockChild(Board(), true));
    SetMoney(1e9);
    // Cells are opened until none can be, and only then is a group tried, which frees the next run
    // of cells. The loop ends when both refuse.
    while (MergeGridComponentSystem::UnlockChild(Board(), true) || MergeGridComponentSystem::UnlockGroup(Board())) {
    }
    EXPECT_EQ(Board().currentUnlockId, 20);
    EXPECT_EQ(Board().currentGroupUnlockId, 4);
    // The three prices are those of groups 2, 3 and 4; group 1 was open from the start.
    EXPECT_EQ(Money(), 1e9 - 1500 - 20000 - 150000) << "cells after an advert are free, groups are paid";
    ASSERT_FALSE(Trace().empty());
    EXPECT_EQ(Trace().back(), "unlock 20 none");
    // Counted before the refused calls, to show that they add no event.
    const size_t events = Trace().size();
    EXPECT_FALSE(MergeGridComponentSystem::UnlockChild(Board(), true)) << "the chain has ended";
    EXPECT_FALSE(MergeGridComponentSystem::UnlockGroup(Board()));
    EXPECT_EQ(Trace().size(), events);
}

TEST_F(MergeBoardTest, GroupUnlocksArePaidOnceInChainOrder) {
    MergeGridGroup& second = *MergeGridComponentSystem::GetGroup(Board(), 2);
    MergeGridGroup& third = *MergeGridComponentSystem::GetGroup(Board(), 3);
    // A group is ready when the one before it in the chain is open: group 1 is, group 2 is not
    // yet.
    EXPECT_TRUE(MergeGridGroupSystem::IsPreUnlock(second));
    EXPECT_FALSE(MergeGridGroupSystem::IsPreUnlock(third));
    // One short of the price is refused; the exact price is enough and leaves 0.
    SetMoney(1499);
    EXPECT_FALSE(MergeGridComponentSystem::UnlockGroup(Board()));
    SetMoney(1500);
    EXPECT_TRUE(MergeGridComponentSystem::UnlockGroup(Board()));
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Board().currentGroupUnlockId, 2);
    EXPECT_TRUE(MergeGridGroupSystem::IsPreUnlock(third));
    EXPECT_FALSE(MergeGridGroupSystem::DoUnlock(second)) << "already unlocked";
    // Succeeds with no money left, so the price is taken by UnlockGroup and not here. The trace
    // below has no entry for group 3 either.
    EXPECT_TRUE(MergeGridGroupSystem::DoUnlock(third));
    EXPECT_EQ(Trace(), (Strings{"group 2"}));
}

TEST_F(MergeBoardTest, PutAndSwapOutcomesKeepCellAndParentInAgreement) {
    Item& a = Put(1, 1001);
    Item& b = Put(2, 2001);
    // Belongs to no cell yet, so the refused cases can try it again and again before cell 3 takes
    // it.
    Item& loose = *ItemFactory::CreateItem(Current(), 3001);
    GridSystem::PutBox(Cell(4), 77);
    struct Case {
        const char* what;
        std::function<bool()> act;
        bool result;
        Ids layout; // cells 1..8
    };
    // Run in order on one board, each starting from the layout the last one left. In a layout 0 is
    // a cell without a part, which includes the boxed cell 4, and -1 is a locked cell.
    const Case cases[] = {
        {"into a locked cell", [&] { return GridSystem::AddItem(Cell(7), &loose); }, false, {1001, 2001, 0, 0, 0, 0, -1, -1}},
        {"into a cell holding another part", [&] { return GridSystem::AddItem(Cell(1), &loose); }, false,
         {1001, 2001, 0, 0, 0, 0, -1, -1}},
        {"into a boxed cell", [&] { return GridSystem::AddItem(Cell(4), &loose); }, false, {1001, 2001, 0, 0, 0, 0, -1, -1}},
        {"the same part again", [&] { return GridSystem::AddItem(Cell(1), &a); }, true, {1001, 2001, 0, 0, 0, 0, -1, -1}},
        {"into an empty cell", [&] { return GridSystem::AddItem(Cell(3), &loose); }, true,
         {1001, 2001, 3001, 0, 0, 0, -1, -1}},
        {"swap two parts", [&] { return GridSystem::Exchange(Cell(1), Cell(2)); }, true,
         {2001, 1001, 3001, 0, 0, 0, -1, -1}},
        {"swap onto an empty cell", [&] { return GridSystem::Exchange(Cell(5), Cell(3)); }, true,
         {2001, 1001, 0, 0, 3001, 0, -1, -1}},
        {"swap with a locked cell", [&] { return GridSystem::Exchange(Cell(1), Cell(7)); }, false,
         {2001, 1001, 0, 0, 3001, 0, -1, -1}},
        {"swap with a boxed cell", [&] { return GridSystem::Exchange(Cell(4), Cell(1)); }, false,
         {2001, 1001, 0, 0, 3001, 0, -1, -1}},
        {"none empties the slot", [&] { return GridSystem::AddItem(Cell(5), nullptr); }, true,
         {2001, 1001, 0, 0, 0, 0, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.act(), c.result);
        Ids layout = Layout();
        // The board has 20 cells; the cases spell out only the first eight.
        layout.resize(8);
        EXPECT_EQ(layout, c.layout);
        // After each step, refused or not, a part held by a cell must also have that cell as its
        // parent.
        for (const auto& [id, grid] : Board().childDict)
            if (grid->item) {
                EXPECT_EQ(grid->item->Parent(), grid.get()) << "cell " << id;
            }
    }
    // The last case took the loose part out of cell 5, yet it lives on: clearing a slot only
    // detaches the part.
    EXPECT_FALSE(a.IsDisposed());
    EXPECT_FALSE(b.IsDisposed());
    EXPECT_FALSE(loose.IsDisposed()) << "emptying a slot disposes nothing";
}

TEST_F(MergeBoardTest, TheGiftBoxMarkTakesOnlyAnEmptyCellAndMakesItNotEmpty) {
    Put(1, 1001);
    EXPECT_FALSE(GridSystem::PutBox(Cell(1), 5)) << "a part lies there";
    EXPECT_FALSE(GridSystem::PutBox(Cell(7), 5)) << "locked";
    EXPECT_FALSE(GridSystem::PutBox(Cell(2), 0)) << "no gift";
    EXPECT_TRUE(GridSystem::PutBox(Cell(2), 5));
    EXPECT_TRUE(Cell(2).HasBox());
    EXPECT_FALSE(GridSystem::IsEmpty(Cell(2)));
    // The refused second box must not replace the first, which is why 5 and not 6 comes out below.
    EXPECT_FALSE(GridSystem::PutBox(Cell(2), 6));
    EXPECT_EQ(MergeGridComponentSystem::GetEmptyGrid(Board()).second, &Cell(3));
    EXPECT_EQ(GridSystem::TakeBox(Cell(2)), 5);
    // Taking the box also clears the mark, so a second take gives 0, the value for no gift. That
    // is also why a box with gift 0 is refused above.
    EXPECT_EQ(GridSystem::TakeBox(Cell(2)), 0);
    EXPECT_TRUE(GridSystem::IsEmpty(Cell(2)));
}

TEST_F(MergeBoardTest, EmptyCellQueriesSkipPartsBoxesCellsInUseAndLockedCells) {
    Put(1, 1001);
    GridSystem::PutBox(Cell(3), 9);
    // Lives to the end of the test, so cell 4 stays out of all the queries below.
    ScopedInUse held(Cell(4));
    // Cell 1 has a part, 3 a box, 4 is in use and 7 onwards are locked, which leaves 2, 5 and 6.
    EXPECT_EQ(IdsOf(MergeGridComponentSystem::GetEmptyGridList(Board())), (Ids{2, 5, 6}));
    EXPECT_EQ(IdsOf(MergeGridComponentSystem::GetEmptyGrids(Board(), 2)), (Ids{2, 5}));
    // Now no cell is free, although cells 3 and 4 still hold no part.
    for (int32_t id : {2, 5, 6}) Put(id, 2001);
    EXPECT_EQ(MergeGridComponentSystem::GetEmptyGrid(Board()), (std::pair<bool, MergeGrid*>{false, nullptr}));
}

TEST_F(MergeBoardTest, LowestLevelCellsWithoutACarAreTheFirstEmptyOnes) {
    Put(1, 1001);
    Put(2, 1001);
    Put(3, 2001);
    EXPECT_EQ(MergeHelper::GetMaxEquipLevel(Board()), 1) << "no car: level 0 is read as 1";
    EXPECT_EQ(IdsOf(MergeGridComponentSystem::GetSomeLowestLevelGrid(Board(), 2)), (Ids{4, 5}));
    EXPECT_TRUE(MergeGridComponentSystem::GetSomeLowestLevelGrid(Board(), 0).empty());
    // Five are asked for but only three are empty: the list comes back shorter and is not filled
    // up with the occupied cells.
    EXPECT_EQ(IdsOf(MergeGridComponentSystem::GetSomeLowestLevelGrid(Board(), 5)), (Ids{4, 5, 6}));
}

TEST_F(MergeBoardTest, MarksClearWhenTheirGuardsEnd) {
    {
        ScopedBusy first(Board());
        {
            ScopedBusy second(Board());
            ScopedInUse use(Cell(1));
            // A count and not a flag, so guards can nest: it goes 1, 2, 1, 0, and the inner
            // guard's end does not free the board early.
            EXPECT_EQ(Board().isBusying, 2);
            EXPECT_TRUE(Cell(1).IsUsing());
        }
        EXPECT_EQ(Board().isBusying, 1) << "busy until the last guard ends";
        EXPECT_FALSE(Cell(1).IsUsing());
    }
    EXPECT_EQ(Board().isBusying, 0);
}

} // namespace

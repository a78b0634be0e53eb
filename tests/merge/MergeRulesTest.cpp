// The merge rules: merges and swaps, draws and their refusals, marks on failure, the recycle.
#include "MergeTestSupport.h"

#include "blocks/items/ItemFactory.h"
#include "core/RandomGenerator.h"
#include "merge/MergeHelper.h"
#include "merge/MergeMarks.h"
#include "support/TableAssets.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Quarvel;
using namespace MergeTest;

namespace {

// The tests call the merge operations directly and read the result from cells, Trace and log. In
// this setup an operation finishes within the call unless its awaited events are held back, so
// Done can check completion and fetch the result at once. Tests that need an operation in progress
// hold the events and release them through gates. Two marks recur throughout: isBusying on the
// board and the in-use state of a cell, and both must be clear once the operation has ended,
// however it ended.
template <class T>
T Done(KivTask<T> task) {
    EXPECT_TRUE(task.IsCompleted()) << "with no waiting handler the operation completes at once";
    return task.GetResult();
}
void Done(KivTask<> task) {
    EXPECT_TRUE(task.IsCompleted());
    // Fetching the result also brings out an exception stored in the task, so a failure cannot
    // pass unnoticed.
    task.GetResult();
}

class MergeRulesTest : public MergeFixture {
protected:
    // Replaces the whole merge table and leaves the other shipped tables as they are. The first
    // value of a row is the part, the second the result of merging two of them.
    std::vector<Platform::ResourceFile> MergeRows(std::vector<DocMerge> rows) {
        return MergeTest::WithRows(TestSupport::ShippedAssets(), "tbmerge", TestSupport::AssetOf(rows));
    }
    Item* Part(int32_t id) { return Cell(id).item.get(); }
};

TEST_F(MergeRulesTest, EqualPartsMergeIntoTheDropCellAndTheLastStepOfALineSwaps) {
    Fresh(MergeRows({{1001, 1002}, {1002, 1003}})); // no row for 1003
    Put(1, 1001, 100);
    Put(2, 1001, 250);
    // The first argument is the cell dropped onto, the second the cell the part came from. The
    // result therefore stands in cell 1, with the prices added: 100 + 250 = 350.
    Done(MergeHelper::OnDrop(R(1), R(2)));
    EXPECT_EQ(Row6(), (Ids{1002, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Part(1)->price, 350);
    EXPECT_EQ(Part(1)->Parent(), &Cell(1));
    EXPECT_EQ(Trace(), (Strings{"merge 1 2"}));

    Trace().clear();
    Item& other = Put(3, 1002, 7);
    // Both parts have the same id, so only their addresses can show that they changed places.
    Item* first = Part(1);
    Done(MergeHelper::OnDrop(R(1), R(3)));
    EXPECT_EQ(Part(1), &other) << "1002 merges into 1003, which has no row: the drop swaps";
    EXPECT_EQ(Part(3), first);
    EXPECT_EQ(Trace(), (Strings{"swap 1 3"}));

    Trace().clear();
    Done(MergeHelper::OnDrop(R(1), R(1)));
    EXPECT_TRUE(Trace().empty()) << "the same cell changes nothing";
    EXPECT_EQ(Row6(), (Ids{1002, 0, 1002, 0, 0, 0}));
    EXPECT_EQ(Board().isBusying, 0);
    EXPECT_FALSE(Cell(1).IsUsing());
}

TEST_F(MergeRulesTest, APartInUseNeitherMergesNorIsMergedAndADropOntoAnEmptyCellMoves) {
    Put(1, 1001);
    Item& building = Put(2, 1001);
    // This marks the part, not its cell. The merge is refused in both directions, but the cells
    // are free, so the drop can still swap.
    building.isUsing = true;
    EXPECT_FALSE(MergeHelper::CanMerge(Cell(1), Cell(2)));
    EXPECT_FALSE(MergeHelper::CanMerge(Cell(2), Cell(1)));
    Done(MergeHelper::OnDrop(R(1), R(2)));
    EXPECT_EQ(Part(1), &building) << "swapped";
    building.isUsing = false;
    // The swap put the marked part into cell 1. Once its mark is gone, it moves to the empty cell
    // 4 and leaves cell 1 empty.
    Done(MergeHelper::OnDrop(R(4), R(1)));
    EXPECT_EQ(Row6(), (Ids{0, 1001, 0, 1001, 0, 0}));
    {
        // Here the cell itself is marked, for as long as this block lasts. That blocks the drop
        // altogether, even though the two parts would merge.
        ScopedInUse held(Cell(2));
        Trace().clear();
        Done(MergeHelper::OnDrop(R(4), R(2)));
        EXPECT_TRUE(Trace().empty()) << "a cell in use takes no drop";
    }
}

TEST_F(MergeRulesTest, AResultWithoutAnItemRowFailsTheMergeAndTheDropSwaps) {
    // 5555 has a merge row, so the pair passes as mergeable, but no item can be made from it. The
    // failure thus appears only while the result is being created.
    Fresh(MergeRows({{1001, 5555}, {5555, 0}}));
    Item& a = Put(1, 1001, 10);
    Item& b = Put(2, 1001, 20);
    expectedErrors = 1;
    Done(MergeHelper::OnDrop(R(1), R(2)));
    // Both original parts must survive the failed merge, as the swap that follows needs them.
    EXPECT_EQ(Part(1), &b);
    EXPECT_EQ(Part(2), &a);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "5555"), 1);
}

TEST_F(MergeRulesTest, TheMergedPriceStopsAtTheLargestDouble) {
    // The sum would be 3e308, beyond the largest double of about 1.8e308. The upgrade that follows
    // doubles the price and has to respect the same limit.
    Put(1, 1001, 1.5e308);
    Put(2, 1001, 1.5e308);
    ASSERT_TRUE(Done(MergeHelper::Merge(R(1), R(2))));
    EXPECT_EQ(Part(1)->price, std::numeric_limits<double>::max());
    ASSERT_TRUE(MergeHelper::DoUpgrade(Cell(1)));
    EXPECT_EQ(Part(1)->price, std::numeric_limits<double>::max());
}

TEST_F(MergeRulesTest, SeededDrawsWithoutACarAreUniformAmongTheBaseFirstLevelParts) {
    // A fixed seed makes the statistic below the same on every run, so the test cannot fail by
    // chance.
    RandomGenerator::SetSeed(20261226);
    std::map<int32_t, int> counts;
    const int draws = 10000;
    for (int i = 0; i < draws; ++i) ++counts[MergeHelper::GetRandomUnlockItemId(Level())];
    // Exactly three ids may occur. The loop below looks up the expected ones, and one that was
    // never drawn would raise the sum sharply.
    ASSERT_EQ(counts.size(), 3u);
    double chi = 0;
    for (int32_t id : {1001, 2001, 3001}) {
        const double expected = draws / 3.0;
        // Each id adds its squared distance from 3333.3 divided by 3333.3. A count that is off by
        // 100 adds 3.
        chi += (counts[id] - expected) * (counts[id] - expected) / expected;
    }
    EXPECT_LT(chi, 13.8) << "above the 0.1% bound of two degrees of freedom";

    // An exchange id set on the board takes the place of the random choice. With exchangeAddExp at
    // 0 that draw also gives no experience, so level and cost stay where they were.
    Board().exchangeDrawItemId = 3005;
    Level().exchangeAddExp = 0;
    ASSERT_TRUE(Done(MergeHelper::DrawItem(R(1))));
    EXPECT_EQ(Part(1)->configId, 3005);
    EXPECT_EQ(MergeLevelComponentSystem::GetCurrentLevel(Level()), 1);
    EXPECT_EQ(Level().currentCost, 0);
    EXPECT_EQ(Trace(), (Strings{"add 1", "draw 3005"}));
}

TEST_F(MergeRulesTest, ADrawIsPricedAtTheCostPaidAndRaisesTheForgeLevel) {
    std::vector<double> prices;
    for (int32_t cell = 1; cell <= 4; ++cell) {
        ASSERT_TRUE(Done(MergeHelper::DrawItem(R(cell))));
        prices.push_back(Part(cell)->price);
    }
    // The price is the cost before the draw raises it: the first draw is free and the fourth costs
    // 20 * 1.04. Four draws lift the level from 1 to 5.
    EXPECT_EQ(prices, (std::vector<double>{0, 10, 20, 20 * static_cast<double>(1.04f)}));
    EXPECT_EQ(MergeLevelComponentSystem::GetCurrentLevel(Level()), 5);
    EXPECT_EQ(Board().isBusying, 0);
}

TEST_F(MergeRulesTest, DrawsAndCreationRefuseEveryCellThatIsNotEmpty) {
    Put(1, 1001);
    GridSystem::PutBox(Cell(2), 3);
    // The mark is held to the end of the test, so cell 3 is empty but in use in each round.
    ScopedInUse held(Cell(3));
    struct Case {
        const char* what;
        int32_t cell;
    };
    const Case cases[] = {{"occupied", 1}, {"boxed", 2}, {"in use", 3}, {"locked", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trace().clear();
        EXPECT_FALSE(Done(MergeHelper::DrawItem(R(c.cell))));
        // CreateItem returns a pair whose first member tells whether a part was made. It has to
        // refuse the same cells as DrawItem.
        EXPECT_FALSE(Done(MergeHelper::CreateItem(R(c.cell), 2001)).first);
        EXPECT_TRUE(Trace().empty());
        EXPECT_EQ(MergeLevelComponentSystem::GetCurrentLevel(Level()), 1);
        EXPECT_EQ(Board().isBusying, 0);
    }
    EXPECT_EQ(Part(1)->configId, 1001);
    int looseParts = 0;
    // The child map may be null when there are no children. A part made before the refusal could
    // be left here without a cell, which a look at the board would not show.
    if (const ChildMap* children = Current().ChildrenOrNull())
        for (Entity* child : *children) looseParts += dynamic_cast<Item*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(looseParts, 0) << "no part was made and left behind";
}

TEST_F(MergeRulesTest, AMissingDrawLevelFallsBackToTheNearestLowerLevelWithParts) {
    struct Case {
        const char* what;
        std::vector<DocMergeLevel> levels;
        std::vector<EquipmentType> base;
        int32_t drawnLevel; // 0: nothing
        int warnings;
        int errors;
    };
    // In the first case the row asks for a level higher than the parts reach, and the draw comes
    // down to 12. In the second the only row starts at car level 2, so level 1 is used. In the
    // third the base list gives no part to fall back on, so the draw fails with an error instead
    // of a warning.
    const Case cases[] = {
        {"no part at the level", {{1, 14}}, {EquipmentType::Frame}, 12, 1, 0},
        {"no row at or below the car's level", {{2, 0}}, {EquipmentType::Frame}, 1, 1, 0},
        {"no base part at all", {{1, 0}}, {EquipmentType::Driver}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocItemConfig config = Tables().TbItemConfig;
        config.BaseEquipmentList = c.base;
        auto assets = MergeTest::WithRows(TestSupport::ShippedAssets(), "tbmergelevel", TestSupport::AssetOf(c.levels));
        Fresh(MergeTest::WithRows(assets, "tbitemconfig", TestSupport::AssetOf(std::vector<DocItemConfig>{config})));
        const bool drew = Done(MergeHelper::DrawItem(R(1)));
        EXPECT_EQ(drew, c.drawnLevel != 0);
        if (drew) {
            EXPECT_EQ(Part(1)->GetComponent<WrapLevelComponent>()->level, c.drawnLevel);
        }
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "draws level"), c.warnings);
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), c.errors);
        EXPECT_EQ(Board().isBusying, 0);
        // The next case counts its messages from zero.
        log.Clear();
    }
}

TEST_F(MergeRulesTest, AFailingHandlerOrADisposedBoardLeavesNoMarkSet) {
    Put(1, 1001);
    Put(2, 1001);
    MergeTest::FailNextMerge(true);
    expectedErrors = 1;
    // OnDrop does not pass the handler's exception on: Done would throw if it did. The error is
    // logged and the marks are released.
    Done(MergeHelper::OnDrop(R(1), R(2)));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "the merge animation broke"), 1);
    EXPECT_EQ(Board().isBusying, 0);
    EXPECT_FALSE(Cell(1).IsUsing());
    EXPECT_FALSE(Cell(2).IsUsing());

    MergeTest::HoldAwaitedEvents(true);
    // The references keep board and cell readable after Dispose, so their marks can still be
    // checked at the end.
    Ref<MergeGridComponent> board(Board());
    Ref<MergeGrid> cell = R(3);
    KivTask<bool> draw = MergeHelper::DrawItem(cell);
    ASSERT_FALSE(draw.IsCompleted());
    EXPECT_EQ(board->isBusying, 1);
    EXPECT_TRUE(cell->IsUsing());
    // The board goes away while the draw is waiting. Opening the gates resumes the draw, which
    // must then finish without an exception and take back its marks.
    board->Dispose();
    MergeTest::OpenGates();
    ASSERT_TRUE(draw.IsCompleted());
    // Only the absence of an exception matters here, so the returned value is not checked.
    draw.GetResult();
    EXPECT_EQ(board->isBusying, 0);
    EXPECT_EQ(cell->usingCount, 0);
}

TEST_F(MergeRulesTest, TwoDrawsKeepTheBoardBusyUntilBothEnd) {
    MergeTest::HoldAwaitedEvents(true);
    KivTask<bool> first = MergeHelper::DrawItem(R(1));
    KivTask<bool> second = MergeHelper::DrawItem(R(2));
    // isBusying is a count, not a flag: each running draw adds one and takes back its own.
    EXPECT_EQ(Board().isBusying, 2);
    // This third draw is refused before it reaches an awaited event, so it completes even while
    // events are held.
    EXPECT_FALSE(Done(MergeHelper::DrawItem(R(1)))) << "the first draw's cell is in use";
    MergeTest::OpenOneGate();
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_TRUE(first.GetResult());
    EXPECT_EQ(Board().isBusying, 1) << "the first draw to end does not clear the mark";
    MergeTest::OpenOneGate();
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_TRUE(second.GetResult());
    EXPECT_EQ(Board().isBusying, 0);
}

TEST_F(MergeRulesTest, ARecyclePaysAtTheRemovalAndASaveRightAfterKeepsTheMoney) {
    Put(1, 1001, 101);
    Put(2, 1001, 40);
    SetMoney(0);
    struct Case {
        const char* what;
        int32_t cell;
        double paid;
    };
    // Cell 2 holds a part worth 40 that must not be sold, because its cell is in use.
    ScopedInUse held(Cell(2));
    // Refused cells, even an id that is not on the board, pay 0 and leave no trace. The part at
    // 101 pays half its price, 50.5, which the wallet stores as 50.
    const Case cases[] = {{"in use", 2, 0}, {"empty", 3, 0}, {"not on the board", 99, 0}, {"a part", 1, 50.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Done(MergeHelper::Recycle(Client(), c.cell)), c.paid);
    }
    EXPECT_EQ(Money(), 50) << "money is rounded half to even";
    EXPECT_EQ(Trace(), (Strings{"remove 1", "recycle 1"}));
    Reboot();
    EXPECT_EQ(Money(), 50);
    // The removal is in the save as well as the money, so the sold part does not come back, while
    // the refused one in cell 2 is still there.
    EXPECT_EQ(Row6(), (Ids{0, 1001, 0, 0, 0, 0}));
}

TEST_F(MergeRulesTest, RemovingTheCellOfNoRowFailsTheTask) {
    // Unlike Recycle, which returns 0 for cell 99, this call keeps the exception in the completed
    // task and throws it when the result is fetched.
    KivTask<> remove = MergeHelper::RemoveItem(Client(), 99);
    ASSERT_TRUE(remove.IsCompleted());
    EXPECT_THROW(remove.GetResult(), std::out_of_range);
}

TEST_F(MergeRulesTest, FindMergeableEqualsThePairwiseTestOnRandomBoards) {
    const int32_t ids[] = {1001, 1002, 1007, 1008, 2001, 3003};
    RandomGenerator::SetSeed(7);
    SetMoney(1e12);
    // More unlocked cells make more pairs, so the money set above pays for opening the board.
    while (MergeGridComponentSystem::UnlockChild(Board(), true) || MergeGridComponentSystem::UnlockGroup(Board())) {
    }
    for (int round = 0; round < 200; ++round) {
        for (const auto& [id, grid] : Board().childDict) {
            GridSystem::RemoveItem(*grid);
            const int32_t pick = RandomGenerator::RandomNumber(0, 8);
            // Picks from 6 upwards leave the cell empty, so the boards mix gaps with parts.
            if (pick < 6) {
                Item& part = Put(id, ids[pick]);
                // Some parts are marked as in use at random, so both methods must leave those out.
                part.isUsing = RandomGenerator::RandomNumber(0, 10) == 0;
            }
        }
        // This is the slow reference: a cell is listed once, as soon as one partner is found for
        // it. The lists are compared in order, so FindMergeable must also return ids in the order
        // of childDict.
        std::vector<int32_t> pairwise;
        for (const auto& [id1, grid1] : Board().childDict)
            for (const auto& [id2, grid2] : Board().childDict)
                if (MergeHelper::CanMerge(*grid1, *grid2)) {
                    pairwise.push_back(id1);
                    break;
                }
        ASSERT_EQ(MergeHelper::FindMergeable(Board()), pairwise) << "round " << round;
    }
}

} // namespace

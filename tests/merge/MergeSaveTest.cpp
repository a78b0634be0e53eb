// The board in the save file: records, the state after a load, and tables changed since the save.
#include "MergeTestSupport.h"

#include "core/PackHelper.h"
#include "merge/MergeDrawItemComponent.h"
#include "merge/MergeMarks.h"
#include "support/ByteBuilder.h"
#include "support/TableAssets.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Quarvel;
using namespace MergeTest;
using TestSupport::ByteBuilder;

namespace {

class MergeSaveTest : public MergeFixture {
protected:
    // Ids come out in the iteration order of childDict, so comparing the list checks each cell's
    // place on the board as well as its presence.
    Ids Order() {
        Ids ids;
        for (const auto& [id, grid] : Board().childDict) ids.push_back(id);
        return ids;
    }
};

// Each expected record is built by hand, so a member that is moved, added or retyped fails here
// before it makes existing saves unreadable. The first byte matches the number of members that
// follow: five for this cell (components, configId 3, a null, Id, boxGiftId 4) and four for the
// older cell record below, which stops at its Id.
TEST_F(MergeSaveTest, RecordsHoldTheirMembersInOrder) {
    MergeGrid& cell = Cell(3);
    cell.boxGiftId = 4;
    // Component ids belong to the live objects, so they are read from the board rather than
    // written as constants.
    const int64_t unlockId = cell.GetComponent<WrapUnlockComponent>()->Id;
    const std::vector<uint8_t> unlock = ByteBuilder().Raw({4}).Null().Bool(true).Null().I64(unlockId).bytes;
    EXPECT_EQ(PackHelper::Serialize(cell),
              ByteBuilder().Raw({5}).I32(1).Raw({250}).Fixed(uint16_t{1003}).Append(unlock).I32(3).Null().I64(cell.Id).I32(4).bytes);

    // A cell saved before the box mark existed reads as one without a box.
    Ref<MergeGrid> old = PackHelper::Deserialize<MergeGrid>(ByteBuilder().Raw({4}).Null().I32(7).Null().I64(99).bytes);
    // The short record must load rather than be refused: the members it has are taken in order and
    // boxGiftId, which it lacks, stays 0.
    ASSERT_TRUE(old);
    EXPECT_EQ(old->configId, 7);
    EXPECT_EQ(old->boxGiftId, 0);

    // A fraction that binary floating point holds exactly, so the F64 in the expected bytes
    // compares without rounding.
    Level().currentCost = 12.5;
    const auto& level = *Level().GetComponent<WrapLevelComponent>();
    const std::vector<uint8_t> block = ByteBuilder().Raw({5}).Null().F32(0).Null().I64(level.Id).I32(1).bytes;
    EXPECT_EQ(PackHelper::Serialize(Level()),
              ByteBuilder().Raw({4}).I32(1).Raw({250}).Fixed(uint16_t{1006}).Append(block).F64(12.5).Null().I64(Level().Id).bytes);

    MergeGridGroup& group = *MergeGridComponentSystem::GetGroup(Board(), 2);
    const int64_t groupUnlock = group.GetComponent<WrapUnlockComponent>()->Id;
    EXPECT_EQ(PackHelper::Serialize(group),
              ByteBuilder()
                  .Raw({4})
                  .I32(1)
                  .Raw({250})
                  .Fixed(uint16_t{1003})
                  .Append(ByteBuilder().Raw({4}).Null().Bool(false).Null().I64(groupUnlock).bytes)
                  .I32(2)
                  .Null()
                  .I64(group.Id)
                  .bytes);
}

// Changes every kind of state the board keeps, reboots on the written file and compares. Saved
// state must return, passing marks must not, and a second save must equal the first byte for byte.
TEST_F(MergeSaveTest, ALoadedBoardIsAsSavedWithItsMarksClearAndRoundTripsByteExact) {
    SetMoney(1000);
    ASSERT_TRUE(MergeGridComponentSystem::UnlockChild(Board(), false));
    Put(1, 1001, 40);
    Put(7, 2003, 80);
    GridSystem::PutBox(Cell(2), 6);
    MergeLevelComponentSystem::AddExp(Level(), 2);
    MergeLevelComponentSystem::AddExp(Level(), 0.5f);
    MergeDrawItemComponentSystem::AdActivate(*Board().GetComponent<MergeDrawItemComponent>(), 5);
    Board().exchangeDrawItemId = 3001;
    // An optional holding 0 still has a value, so the has_value check after the load shows that
    // the field was dropped, not merely zero.
    Level().exchangeAddExp = 0;
    // The busy and in-use marks are held while the save is written; finding them clear afterwards
    // shows that a save made in the middle of an action cannot leave a board or cell blocked.
    ScopedBusy busy(Board());
    ScopedInUse use(Cell(1));
    const std::vector<uint8_t> before = SaveBytes();

    Reboot();
    EXPECT_EQ(Board().currentUnlockId, 7);
    EXPECT_EQ(Board().currentGroupUnlockId, 1);
    // Seven open cells, then thirteen locked ones as -1. Cell 2 reads 0 although it has a box,
    // because Layout looks only at items; the box is checked separately below.
    EXPECT_EQ(Layout(), (Ids{1001, 0, 0, 0, 0, 0, 2003, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(Cell(1).item->price, 40);
    EXPECT_EQ(Cell(1).item->Parent(), &Cell(1));
    EXPECT_EQ(Cell(2).boxGiftId, 6);
    EXPECT_EQ(Board().isBusying, 0);
    EXPECT_FALSE(Cell(1).IsUsing());
    EXPECT_FALSE(Board().exchangeDrawItemId.has_value());
    EXPECT_FALSE(Level().exchangeAddExp.has_value());
    const WrapLevelComponent& block = MergeLevelComponentSystem::Level(Level());
    EXPECT_EQ(block.level, 3);
    // The 2.5 points added in two calls end as level 3 with half a point left over, so the
    // remainder has to survive the load too.
    EXPECT_FLOAT_EQ(block.exp, 0.5f);
    EXPECT_EQ(block.totalExp, 1);
    EXPECT_EQ(block.maxLevel, MergeLevelComponentSystem::MaxLevel);
    EXPECT_EQ(Level().currentCost, 20);
    EXPECT_TRUE(MergeDrawItemComponentSystem::IsAdActive(*Board().GetComponent<MergeDrawItemComponent>()));
    EXPECT_EQ(SaveBytes(), before) << "a load and a save change no byte";
}

TEST_F(MergeSaveTest, TablesThatGainedAndLostCellsAreFollowedInChainOrder) {
    // Cells 1, 2, 4 and 5 are filled so that cell 6 is the first empty one in chain order once
    // cell 3 is gone. The part in cell 3 differs from the others in id and price, which makes it
    // recognisable after the move.
    Put(3, 1002, 20);
    Put(1, 1001);
    Put(2, 1001);
    Put(4, 1001);
    Put(5, 1001);
    // Cell 3 goes and cell 21 comes between 6 and 7, automatic.
    UseTables(GridRows([](std::vector<DocMergeGrid>& rows) {
        std::vector<DocMergeGrid> kept;
        for (DocMergeGrid row : rows) {
            if (row.Id == 3) continue;
            if (row.Id == 2) row.NextId = 4;
            if (row.Id == 6) row.NextId = 21;
            kept.push_back(row);
        }
        // Taken from the untouched rows, where index 5 is cell 6, so the copy brings that row's
        // automatic unlock with it. The loop edited copies only, and both Id and NextId are
        // overwritten here.
        DocMergeGrid added = rows[5];
        added.Id = 21;
        added.NextId = 7;
        kept.push_back(added);
        rows = kept;
    }));
    // The save is written by the board still running on the old tables; the edited ones are first
    // read by the boot that follows.
    Reboot();
    EXPECT_EQ(Order(), (Ids{1, 2, 4, 5, 6, 21, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(MergeGridComponentSystem::Get(Board(), 3), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "saved cell 3"), 1);
    ASSERT_TRUE(Cell(6).item) << "the dropped cell's part goes to the first empty cell";
    EXPECT_EQ(Cell(6).item->configId, 1002);
    EXPECT_EQ(Cell(6).item->price, 20);
    EXPECT_TRUE(GridSystem::IsUnlock(Cell(21)));
    EXPECT_EQ(Board().currentUnlockId, 21) << "the new automatic cell follows the last unlocked one";
    // Cell 21 already counts as unlocked, so the next cell to open is its successor on the chain,
    // 7, and not the one with the next higher id.
    auto [found, next] = MergeGridComponentSystem::GetNextUnlockChild(Board());
    ASSERT_TRUE(found);
    EXPECT_EQ(next->configId, 7);

    Reboot();
    EXPECT_EQ(Order(), (Ids{1, 2, 4, 5, 6, 21, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}))
        << "the next load finds the board as it was saved";
}

// The last cell points back to the first, so a walk that only stops at NextId 0 would never end.
// Both a new game and a load must stop after 20 cells and report the loop once.
TEST_F(MergeSaveTest, ALoopingChainIsLoggedOnceAndEndsTheWalk) {
    Fresh(GridRows([](std::vector<DocMergeGrid>& rows) {
        for (DocMergeGrid& row : rows)
            if (row.Id == 20) row.NextId = 1;
    }));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "loops"), 1);
    EXPECT_EQ(Board().childDict.size(), 20u);
    // Cleared so that the second count covers the reboot alone.
    log.Clear();
    Reboot();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "loops"), 1);
    EXPECT_EQ(Board().childDict.size(), 20u);
    // TearDown compares the logged errors with expectedErrors, which is 0 here, so the error this
    // test provokes has to be removed first.
    log.Clear();
}

} // namespace

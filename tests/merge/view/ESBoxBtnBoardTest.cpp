// The gift box in the board model alone: its mark through a save and a load, and the box of a
// cell that the tables dropped since the save.
#include "../MergeTestSupport.h"

#include "merge/view/ESBoxBtn.h"
#include "support/TableAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;
using MergeTest::MergeFixture;

namespace {

using Boxes = std::vector<std::pair<int32_t, int32_t>>;

class ESBoxBtnBoardTest : public MergeFixture {
protected:
    Boxes BoxesOnBoard() {
        Boxes boxes;
        for (const auto& [id, grid] : Board().childDict)
            if (grid->HasBox()) boxes.emplace_back(id, grid->boxGiftId);
        return boxes;
    }
    bool Place(int32_t giftId) {
        KivTask<bool> placed = ESBoxBtnSystem::PlaceGiftBox(Ref<EntityScene>(Current()), giftId);
        return placed.IsCompleted() && placed.GetResult();
    }
};

TEST_F(ESBoxBtnBoardTest, APlacedBoxIsBackAfterARestartAndATakenOneIsNot) {
    Put(1, 1001);
    ASSERT_TRUE(Place(2));
    ASSERT_TRUE(Place(5));
    Reboot();
    EXPECT_EQ(BoxesOnBoard(), (Boxes{{2, 2}, {3, 5}}));
    EXPECT_FALSE(GridSystem::IsEmpty(Cell(2)));
    auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(Board());
    ASSERT_TRUE(found);
    EXPECT_EQ(grid->configId, 4) << "draws pass the boxes over";

    EXPECT_EQ(GridSystem::TakeBox(Cell(2)), 2);
    Reboot();
    EXPECT_EQ(BoxesOnBoard(), (Boxes{{3, 5}}));
}

// A cell the tables no longer have hands its box to the first empty cell, after the parts.
TEST_F(ESBoxBtnBoardTest, TheBoxOfADroppedCellMovesToAnEmptyCell) {
    struct Case {
        const char* what;
        std::vector<int32_t> filled; // cells holding a part
        Boxes after;
        int lostLogs;
    };
    const Case cases[] = {
        {"room on the board", {1, 2}, {{4, 7}}, 0},
        {"a full board", {1, 2, 4, 5, 6}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(TestSupport::ShippedAssets());
        for (int32_t id : c.filled) Put(id, 1001);
        ASSERT_TRUE(GridSystem::PutBox(Cell(3), 7));
        UseTables(GridRows([](std::vector<DocMergeGrid>& rows) {
            std::vector<DocMergeGrid> kept;
            for (DocMergeGrid row : rows) {
                if (row.Id == 3) continue;
                if (row.Id == 2) row.NextId = 4;
                kept.push_back(row);
            }
            rows = kept;
        }));
        Reboot();
        EXPECT_EQ(BoxesOnBoard(), c.after);
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "gift box 7 of a dropped cell is lost"), c.lostLogs);
        log.Clear();
    }
}

} // namespace

// The recycling grid: a 300 x 250 viewport over cells of 100 x 100, so two rows show (R = 2,
// also the cells of one row) and three columns fit (C = 3); eleven items.
#include "../ScrollFixture.h"

#include "platform/Layout.h"
#include "ui/scroll/GirdScrollView.h"

#include <utility>

using namespace Quarvel;
using namespace scrolltest;
using Platform::LogLevel;
using Platform::Node;

namespace {

class GirdScrollViewTest : public ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        list = Make("GridList");
        view = list->GetComponent<GirdScrollView>();
        content = list->Find("View/Content");
        DrawIndices(*view, drawn);
    }
    void Refill() {
        view->RefillCells();
        host.RunFrames(1);
    }
    Platform::GridLayoutGroup& Grid() const { return *content->GetComponent<Platform::GridLayoutGroup>(); }

    Node* list = nullptr;
    Node* content = nullptr;
    GirdScrollView* view = nullptr;
    std::vector<int> drawn;
};

TEST_F(GirdScrollViewTest, EditorDefaults) {
    GirdScrollView fresh;
    EXPECT_TRUE(fresh.canDrag);
    EXPECT_FLOAT_EQ(fresh.elasticrange, 30);
    EXPECT_EQ(fresh.itemCount, 20);
    EXPECT_EQ(fresh.movementType, GirdScrollView::MovementType::Elastic);
    EXPECT_EQ(view->itemCount, 11); // from the template
}

TEST_F(GirdScrollViewTest, FirstFillIsRowsTimesColumns) {
    struct Case {
        float viewHeight;
        int items;
        int cells;
        int rows;
    };
    const Case cases[] = {
        {250, 11, 6, 2}, // R x C = 2 x 3
        {250, 5, 5, 2},  // fewer items than that
        {50, 11, 3, 1},  // lower than one cell: still one row
        {400, 11, 11, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewHeight);
        list->Rect()->sizeDelta = {300, c.viewHeight};
        view->itemCount = c.items;
        Refill();
        EXPECT_EQ(view->RowCount(), c.rows);
        EXPECT_EQ(Labels(*content), Range(0, c.cells));
        EXPECT_EQ(view->_cellSizeWithSpacing(), (Platform::Vec2{100, 100}));
    }
    // A second refill leaves only its own cells.
    list->Rect()->sizeDelta = {300, 250};
    view->itemCount = 11;
    Refill();
    EXPECT_EQ(content->ChildCount(), 6u);
}

TEST_F(GirdScrollViewTest, RowHelpers) {
    struct Case {
        int start, end, items;
        int startRow, endRow, maxRow;
    };
    const Case cases[] = {{0, 6, 11, 0, 3, 6}, {2, 9, 11, 1, 5, 6}, {4, 11, 11, 2, 6, 6}, {0, 0, 0, 0, 0, 0}};
    view->RefreshCellSize();
    ASSERT_EQ(view->RowCount(), 2);
    for (const Case& c : cases) {
        view->_cellStartIndex = c.start;
        view->_cellEndIndex = c.end;
        view->itemCount = c.items;
        EXPECT_EQ(view->GetStartCellRow(), c.startRow) << c.start;
        EXPECT_EQ(view->GetEndCellRow(), c.endRow) << c.end;
        EXPECT_EQ(view->GetMaxRow(), c.maxRow) << c.items;
    }
}

TEST_F(GirdScrollViewTest, ScrollingDownAndBackMovesWholeRows) {
    std::vector<std::pair<int, int>> frames;
    WatchFrames([&] {
        EXPECT_EQ(Labels(*content), Range(view->_cellStartIndex, view->_cellEndIndex)) << frames.size();
        frames.emplace_back(view->_cellStartIndex, view->_cellEndIndex);
    });
    // Moves under and over the elastic range: a quick drag must not stall at the shown rows.
    for (float move : {25.0f, 40.0f, 50.0f}) {
        SCOPED_TRACE(move);
        Refill();
        frames.assign(1, {view->_cellStartIndex, view->_cellEndIndex});
        DragBy(list, {0, 600}, static_cast<int>(600 / move));
        host.RunFrames(30);
        EXPECT_EQ(view->_cellEndIndex, 11);
        EXPECT_GT(view->_cellStartIndex, 0);
        DragBy(list, {0, -1000}, static_cast<int>(1000 / move));
        host.RunFrames(30);
        EXPECT_EQ(view->_cellStartIndex, 0);

        // The start moves by whole rows of 2; so does the end, but for the last row of one item.
        bool lastRowAdded = false, lastRowRemoved = false;
        for (size_t i = 1; i < frames.size(); ++i) {
            auto [start0, end0] = frames[i - 1];
            auto [start1, end1] = frames[i];
            EXPECT_EQ((start1 - start0) % 2, 0) << i;
            EXPECT_EQ(start1 % 2, 0) << i;
            EXPECT_LE(end1, 11);
            if (end0 == 10 && end1 == 11) lastRowAdded = true;
            if (end0 == 11 && end1 == 10) lastRowRemoved = true;
            if (end1 != 11 && end0 != 11) {
                EXPECT_EQ((end1 - end0) % 2, 0) << i;
            }
        }
        EXPECT_TRUE(lastRowAdded);
        EXPECT_TRUE(lastRowRemoved);
    }
}

TEST_F(GirdScrollViewTest, ADragStopsOnlyPastTheFirstAndLastRows) {
    Refill();
    DragBy(list, {0, 1000}, 25);
    EXPECT_EQ(view->_cellEndIndex, 11);
    // The content's bottom is the last row's: the drag held it within the elastic range of it.
    float bottom = view->contentRect->GetRect().height - 250;
    EXPECT_GE(view->contentRect->anchoredPosition.Get().y, bottom + view->elasticrange);
    EXPECT_LT(view->contentRect->anchoredPosition.Get().y, bottom + view->elasticrange + 40);
    host.RunFrames(240);
    EXPECT_NEAR(view->contentRect->anchoredPosition.Get().y, bottom, 0.01);
}

TEST_F(GirdScrollViewTest, ElasticPullsBackAtTheTop) {
    Refill();
    DragBy(list, {0, -200}, 4);
    float y = view->contentRect->anchoredPosition.Get().y;
    ASSERT_LT(y, 0);
    host.RunFrames(1);
    const float fraction = Platform::Clamp01(static_cast<float>(1.0 / 60) * view->elasticity);
    EXPECT_NEAR(view->contentRect->anchoredPosition.Get().y, y * (1 - fraction), 1e-3);
    host.RunFrames(240);
    EXPECT_NEAR(view->contentRect->anchoredPosition.Get().y, 0, 0.01);
    EXPECT_EQ(Labels(*content), Range(0, 6));
}

TEST_F(GirdScrollViewTest, ClampedStopsAtTheTop) {
    view->movementType = GirdScrollView::MovementType::Clamped;
    Refill();
    DragBy(list, {0, -200}, 4);
    host.RunFrames(30);
    // Each frame stops a move past the top before the content follows it.
    EXPECT_FLOAT_EQ(view->contentRect->anchoredPosition.Get().y, 0);
    EXPECT_FLOAT_EQ(view->_dragDelta, 0);
}

TEST_F(GirdScrollViewTest, ACellWithoutHeightFillsNothing) {
    Grid().cellSize = {100, 0};
    Refill();
    EXPECT_EQ(log.Count(LogLevel::Error, "GridList"), 1);
    EXPECT_EQ(content->ChildCount(), 0u);
    DragBy(list, {0, 200}, 4);
    host.RunFrames(10);
    EXPECT_EQ(content->ChildCount(), 0u);
}

TEST_F(GirdScrollViewTest, CannotDragWhenSwitchedOff) {
    view->canDrag = false;
    Refill();
    DragBy(list, {0, 200}, 4);
    EXPECT_FLOAT_EQ(view->contentRect->anchoredPosition.Get().y, 0);
    EXPECT_FALSE(view->_isDraging);
}

} // namespace

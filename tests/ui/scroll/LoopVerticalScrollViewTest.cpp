// The recycling vertical list on a 300 x 250 viewport over cells 100 high, driven by drags and
// frames.
#include "../ScrollFixture.h"

#include "platform/Layout.h"
#include "ui/assets/BehaviourPoolObject.h"
#include "ui/scroll/LoopVerticalScrollView.h"
#include "ui/scroll/ScrollViewHelper.h"

#include <cmath>
#include <utility>

using namespace Quarvel;
using namespace scrolltest;
using Platform::LogLevel;
using Platform::Node;
using Platform::Vec2;

namespace {

class LoopVerticalScrollViewTest : public ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        list = Make("LoopList");
        view = list->GetComponent<LoopVerticalScrollView>();
        content = list->Find("View/Content");
        DrawIndices(*view, drawn);
    }
    void Refill(int count) {
        view->itemCount = count;
        view->RefillCells();
        host.RunFrames(1);
    }
    float ContentY() const { return view->contentRect->anchoredPosition.Get().y; }
    // Pooled copies of the cell, wherever they are.
    size_t Copies() const { return list->GetComponentsInChildren<BehaviourPoolObject>(true).size(); }
    // Every frame the shown cells are the items start..end - 1, in order.
    void CheckCellsEveryFrame() {
        WatchFrames([this] {
            frames.emplace_back(view->_cellStartIndex, view->_cellEndIndex);
            EXPECT_EQ(Labels(*content), Range(view->_cellStartIndex, view->_cellEndIndex)) << "frame " << frames.size();
        });
    }

    Node* list = nullptr;
    Node* content = nullptr;
    LoopVerticalScrollView* view = nullptr;
    std::vector<int> drawn;
    std::vector<std::pair<int, int>> frames;
};

TEST_F(LoopVerticalScrollViewTest, EditorDefaults) {
    LoopVerticalScrollView fresh;
    EXPECT_EQ(fresh.itemCount, 20);
    EXPECT_FLOAT_EQ(fresh.deceleration, 6.5f);
    EXPECT_FLOAT_EQ(fresh.elasticity, 5);
    EXPECT_FLOAT_EQ(fresh.maxDragValue, 50);
    EXPECT_EQ(fresh.movementType, LoopVerticalScrollView::MovementType::Elastic);
    EXPECT_EQ(static_cast<int>(LoopVerticalScrollView::MovementType::Clamped), 1);
    EXPECT_FALSE(fresh._canDrag);
    // The template set the handles and kept the defaults.
    EXPECT_TRUE(view->templateRect);
    EXPECT_EQ(view->_trans, list);
    EXPECT_EQ(view->_viewBounds, (Platform::Rect{-150, -125, 300, 250}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LoopVerticalScrollViewTest, RefillMakesTheCellsThatCoverTheViewport) {
    struct Case {
        float viewHeight;
        float spacing;
        int items;
        int cells;
        bool canDrag;
    };
    const Case cases[] = {
        {250, 0, 20, 3, true},  // ceil(250 / 100)
        {300, 0, 20, 3, true},  // an exact fit adds no partial cell
        {301, 0, 20, 4, true},
        {250, 25, 20, 2, true}, // the step counts the spacing
        {250, 0, 2, 2, false},  // every item fits
        {300, 0, 3, 3, false},
        {250, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewHeight << " " << c.spacing << " " << c.items);
        list->Rect()->sizeDelta = {300, c.viewHeight};
        content->GetComponent<Platform::VerticalLayoutGroup>()->spacing = c.spacing;
        drawn.clear();
        Refill(c.items);
        EXPECT_EQ(content->ChildCount(), static_cast<size_t>(c.cells));
        EXPECT_EQ(view->_canDrag, c.canDrag);
        EXPECT_EQ(view->_cellStartIndex, 0);
        EXPECT_EQ(view->_cellEndIndex, c.cells);
        EXPECT_EQ(Labels(*content), Range(0, c.cells));
        EXPECT_FLOAT_EQ(view->_cellSizeWithSpacing, 100 + c.spacing);
    }
}

TEST_F(LoopVerticalScrollViewTest, AListThatFitsIgnoresDrags) {
    Refill(2);
    DragBy(list, {0, 150}, 3);
    host.RunFrames(10);
    EXPECT_FLOAT_EQ(ContentY(), 0);
    EXPECT_EQ(Labels(*content), Range(0, 2));
    EXPECT_FLOAT_EQ(view->_dragDelta, 0);
}

TEST_F(LoopVerticalScrollViewTest, ASecondRefillReplacesTheCells) {
    Refill(20);
    ASSERT_EQ(content->ChildCount(), 3u);
    ScrollViewHelper::SetVisible(*view, true, 2);
    EXPECT_EQ(view->itemCount, 2);
    EXPECT_EQ(Labels(*content), Range(0, 2));
    EXPECT_EQ(Copies(), 3u); // the third went back to the pool, nothing new was made
    size_t inPool = 0;
    for (BehaviourPoolObject* cell : list->GetComponentsInChildren<BehaviourPoolObject>(true))
        if (cell->IsPooled) {
            ++inPool;
            EXPECT_EQ(cell->Trans->Parent(), list);
            EXPECT_FALSE(cell->Trans->ActiveSelf());
        }
    EXPECT_EQ(inPool, 1u);

    ScrollViewHelper::SetVisible(*view, false, 5);
    EXPECT_FALSE(list->ActiveSelf());
    EXPECT_EQ(content->ChildCount(), 3u);
    ScrollViewHelper::SetVisible(*view, true, 20);
    EXPECT_EQ(Labels(*content), Range(0, 3));
    EXPECT_EQ(Copies(), 3u);
}

TEST_F(LoopVerticalScrollViewTest, ScrollingRecyclesCellsAtBothEnds) {
    CheckCellsEveryFrame();
    for (int items : {20, 5}) {
        SCOPED_TRACE(items);
        Refill(items);
        frames.clear();
        drawn.clear();
        DragBy(list, {0, 320}, 8); // 40 a move, under the largest step
        host.RunFrames(30);
        EXPECT_GT(view->_cellStartIndex, 0);
        for (int index : drawn) {
            EXPECT_GE(index, 0);
            EXPECT_LT(index, items);
        }
        // Going up, each new cell shows the next item.
        for (size_t i = 1; i < drawn.size(); ++i) EXPECT_EQ(drawn[i], drawn[i - 1] + 1) << i;
        if (items == 20) {
            // Once the first cell has gone, a cell leaves at the start for every cell that comes
            // at the end: one more than the viewport's three, to cover it while it moves.
            EXPECT_GT(view->_cellStartIndex, 3);
            for (auto [start, end] : frames)
                if (start > 0) {
                    EXPECT_EQ(end - start, 4) << start;
                }
        }

        // Back down in small moves, until the first item shows again.
        drawn.clear();
        for (int i = 0; i < 3 && view->_cellStartIndex > 0; ++i) DragBy(list, {0, -250}, 10);
        host.RunFrames(60);
        EXPECT_EQ(view->_cellStartIndex, 0);
        EXPECT_FALSE(drawn.empty());
        for (size_t i = 1; i < drawn.size(); ++i) EXPECT_EQ(drawn[i], drawn[i - 1] - 1) << i;
        if (items == 20) {
            EXPECT_NEAR(ContentY(), 0, 1);
        }
    }
}

TEST_F(LoopVerticalScrollViewTest, NoCellIsDrawnPastTheLastItem) {
    // Cells 110 high: the frame that recycles the first cell also finds the viewport's bottom
    // uncovered, just as the cell it added showed the last of four items.
    view->templateRect->sizeDelta = {300, 110};
    Refill(4);
    CheckCellsEveryFrame();
    DragBy(list, {0, 320}, 8);
    host.RunFrames(30);
    EXPECT_EQ(view->_cellStartIndex, 1);
    EXPECT_EQ(view->_cellEndIndex, 4);
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(LoopVerticalScrollViewTest, ADragStepIsClampedToTheLargestStep) {
    struct Case {
        float move;
        float moved;
    };
    for (Case c : {Case{200, 50}, Case{-200, -50}, Case{20, 20}, Case{-20, -20}}) {
        SCOPED_TRACE(c.move);
        Refill(20);
        DragBy(list, {0, c.move}, 1); // one move, one frame after it
        EXPECT_FLOAT_EQ(ContentY(), c.moved);
    }
}

TEST_F(LoopVerticalScrollViewTest, ElasticPullsBackToTheTopAfterTheRelease) {
    Refill(20);
    DragBy(list, {0, -200}, 1);
    float y = ContentY();
    ASSERT_FLOAT_EQ(y, -50);
    const float fraction = Platform::Clamp01(static_cast<float>(1.0 / 60) * view->elasticity);
    for (int frame = 0; frame < 5; ++frame) {
        host.RunFrames(1);
        y += (0 - y) * fraction;
        EXPECT_NEAR(ContentY(), y, 1e-3) << frame;
        EXPECT_FLOAT_EQ(view->_dragDelta, 0);
    }
    host.RunFrames(180);
    EXPECT_NEAR(ContentY(), 0, 0.01);

    // While the finger holds it, the content goes no further than 30 past the top.
    DragBy(list, {0, -300}, 12);
    EXPECT_LE(ContentY(), -30);
    EXPECT_GT(ContentY(), -30 - 50);
}

TEST_F(LoopVerticalScrollViewTest, AClampedViewNeverPullsBack) {
    view->movementType = LoopVerticalScrollView::MovementType::Clamped;
    Refill(20);
    DragBy(list, {0, -200}, 1);
    float last = ContentY();
    ASSERT_FLOAT_EQ(last, -50);
    for (int frame = 0; frame < 60; ++frame) {
        host.RunFrames(1);
        EXPECT_LE(ContentY(), last) << frame; // the throw runs out, nothing pulls it back
        last = ContentY();
    }
    EXPECT_LT(last, -50);
    EXPECT_EQ(view->_cellStartIndex, 0);
}

TEST_F(LoopVerticalScrollViewTest, WithoutACellTemplateTheWakeLogsAndRefillMakesNothing) {
    Node* bare = Make("NoCellList");
    EXPECT_EQ(log.Count(LogLevel::Error, ScrollViewBase::NoTemplateError), 1);
    auto* empty = bare->GetComponent<LoopVerticalScrollView>();
    empty->RefillCells();
    DragBy(bare, {0, 200}, 4);
    EXPECT_EQ(bare->Find("View/Content")->ChildCount(), 0u);
    EXPECT_EQ(empty->_cellEndIndex, 0);
}

} // namespace

// Gift boxes on the loaded merge window: the widget on its cell's widget, the tap through the
// finger, the draw button that follows, the box after a restart and a part dropped on a box.
#include "MergeWindowFixture.h"

#include "ads/window/UIFlyingObject.h"
#include "merge/view/ESBoxBtn.h"
#include "ui/window/UIComponent.h"
#include "merge/view/ESForgingBtn.h"
#include "merge/view/ESMergeGrid.h"
#include "merge/MergeLevelComponent.h"
#include "platform/Analytics.h"

#include <string>
#include <utility>
#include <vector>

using namespace Quarvel;

namespace {

// Places gift boxes on a loaded board and compares the cell's own mark, boxGiftId, with the
// ESBoxBtn widget under that cell's widget. Placing sets the mark and adds the widget; a press
// removes the widget at once and opens the gift's window, and only the answer there clears the
// mark. The draw button follows the number of empty cells through all of this. The helpers look
// cells and widgets up anew on each call, which is what lets them be used across a restart.
class BoxOnBoardTest : public MergeTest::MergeWindowFixture {
protected:
    // The box widgets a cell's widget holds.
    static std::vector<ESBoxBtn*> BoxWidgets(int32_t cellId) {
        std::vector<ESBoxBtn*> boxes;
        ESMergeGrid* widget = GridWidget(cellId);
        // A cell with no widget, or a widget with no children, counts as holding no boxes.
        // Disposed boxes are left out below.
        const ChildMap* children = widget == nullptr ? nullptr : widget->ChildrenOrNull();
        if (children == nullptr) return boxes;
        for (Entity* child : *children)
            if (auto* box = dynamic_cast<ESBoxBtn*>(child); box != nullptr && !box->IsDisposed()) boxes.push_back(box);
        return boxes;
    }
    static ESBoxBtn* BoxWidget(int32_t cellId) {
        const std::vector<ESBoxBtn*> boxes = BoxWidgets(cellId);
        // Null for two boxes as well as for none, so a non-null result also proves that there is
        // no duplicate.
        return boxes.size() == 1 ? boxes[0] : nullptr;
    }
    bool Place(int32_t giftId) {
        KivTask<bool> placed = ESBoxBtnSystem::PlaceGiftBox(Ref<EntityScene>(Current()), giftId);
        // Gives the placing at most 30 frames. If it is still unfinished the result is false, and
        // GetResult is not called on a task without one.
        for (int i = 0; i < 30 && !placed.IsCompleted(); ++i) game.RunFrames(1);
        game.RunFrames(1);
        return placed.IsCompleted() && placed.GetResult();
    }
    static std::vector<int32_t> EmptyCells() {
        std::vector<int32_t> ids;
        for (MergeGrid* grid : MergeGridComponentSystem::GetEmptyGridList(Board())) ids.push_back(grid->configId);
        return ids;
    }
    // Parts on every empty cell but the first `left`.
    void FillAllBut(size_t left) {
        // The list is taken once before the loop, because each Put removes a cell from the empty
        // ones. With left = 1 the first empty cell stays free.
        const std::vector<int32_t> empty = EmptyCells();
        for (size_t i = left; i < empty.size(); ++i) Put(empty[i], 1001);
    }
    static ESForgingBtnViewComponent& DrawView() { return *ESForgingBtnSystem::View(*View().ESForgingBtn()); }
    static bool MoneyFace() { return ShownNode(ESMoneyBtnSystem::View(*DrawView().ESMoneyBtn())->uiTransform.Get()); }
    static bool GreyFace() { return ShownNode(ESMoneyGrayBtnSystem::View(*DrawView().ESMoneyGrayBtn())->uiTransform.Get()); }
    // With a cost of 0 a lack of money can't grey the draw button, so its face depends on the free
    // cells.
    static void FreeDraw() { Board().GetComponent<MergeLevelComponent>()->currentCost = 0; }
};

TEST_F(BoxOnBoardTest, APlacedBoxStandsOnTheFirstEmptyCellsWidget) {
    // Takes cell 1, so that the first empty cell is not simply the first cell of the board.
    Put(1, 1001);
    const int32_t first = EmptyCells().at(0);
    ASSERT_NE(first, 1);
    ASSERT_TRUE(Place(3));
    EXPECT_EQ(Cell(first).boxGiftId, 3);
    ESBoxBtn* box = BoxWidget(first);
    ASSERT_NE(box, nullptr) << "the loaded window shows the box at once";
    EXPECT_EQ(box->giftId, 3);
    EXPECT_EQ(box->mergeGrid.get(), &Cell(first));
    ASSERT_TRUE(box->obj);
    EXPECT_EQ(box->obj->Parent(), ESMergeGridSystem::View(*GridWidget(first))->uiTransform.Get()) << "under its own cell's widget";
    EXPECT_TRUE(ShownNode(box->obj.Get()));
    // Looks at the other cells too, since a box shown twice would pass the checks above.
    for (const auto& [id, grid] : Board().childDict)
        if (id != first) {
            EXPECT_TRUE(BoxWidgets(id).empty()) << "cell " << id;
        }
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(BoxOnBoardTest, PressingTheBoxOpensItsGiftAndTheClaimFreesTheCellAndBringsTheDrawBack) {
    FreeDraw();
    FillAllBut(1);
    const int32_t last = EmptyCells().at(0);
    ASSERT_TRUE(Place(2));
    EXPECT_TRUE(EmptyCells().empty());
    EXPECT_TRUE(GreyFace()) << "a box on the last empty cell leaves the draw no cell";
    EXPECT_FALSE(MoneyFace());
    ESBoxBtn* box = BoxWidget(last);
    ASSERT_NE(box, nullptr);
    // A copied handle, because the press disposes the box: the handle then reads as false, while
    // the box pointer must not be used any more.
    const Platform::Handle<Platform::Node> object = box->obj;

    // Goes through the pointer input, not the handler, so the button must really be reachable by a
    // finger.
    const Platform::PressResult pressed = game.Host().Pointers().Press(&ESBoxBtnSystem::View(*box)->E_BtnButton()->GetNode());
    ASSERT_TRUE(pressed.Clicked()) << pressed.Describe();
    EXPECT_TRUE(BoxWidgets(last).empty()) << "gone within the tap";
    EXPECT_FALSE(object) << "its object released";
    EXPECT_TRUE(Cell(last).HasBox()) << "the cell keeps the gift until it is paid";
    // The gift's window opens over the next frames, unlike the widget, which was gone before any
    // frame ran.
    game.RunFrames(5);
    UIComponent& windows = *Client().GetComponent<UIComponent>();
    ASSERT_TRUE(UIComponentSystem::IsWindowInVisible(windows, &UIFlyingObject::StaticType()));
    UIFlyingObject* gift = UIComponentSystem::GetWindow<UIFlyingObject>(windows);
    ASSERT_NE(gift, nullptr);
    ASSERT_TRUE(gift->data);
    EXPECT_EQ(gift->data->configId, 2);

    // Turning the offer down settles the gift too. No frame runs before the checks, so the mark,
    // the list of empty cells and the button's face change within this call.
    UIFlyingObjectSystem::OnNoThanks(*gift);
    EXPECT_FALSE(Cell(last).HasBox());
    EXPECT_EQ(EmptyCells(), std::vector<int32_t>{last});
    EXPECT_TRUE(MoneyFace()) << "the draw button follows the freed cell";
    EXPECT_FALSE(GreyFace());
}

TEST_F(BoxOnBoardTest, TheFirstBuildAfterARestartShowsTheBoxOnItsCell) {
    Put(1, 1001);
    ASSERT_TRUE(Place(4));
    // The part lies on cell 1, so the box went to cell 2.
    const int32_t cell = 2;
    ASSERT_EQ(Cell(cell).boxGiftId, 4);
    // Entities and widgets from before the restart are not used after it; the game gets up to 300
    // frames to finish starting again.
    ASSERT_TRUE(game.Restart());
    for (int i = 0; i < 300 && !game.Finished(); ++i) game.RunFrames(1);
    ASSERT_TRUE(game.Finished());
    game.RunFrames(2);
    ASSERT_NE(Window(), nullptr);
    ASSERT_TRUE(Window()->isLoad);
    // The mark has outlived the restart, and the widget below is built from it.
    EXPECT_EQ(Cell(cell).boxGiftId, 4);
    ESBoxBtn* box = BoxWidget(cell);
    ASSERT_NE(box, nullptr) << "rebuilt by the window's first build";
    EXPECT_EQ(box->giftId, 4);
    EXPECT_TRUE(ShownNode(box->obj.Get()));
    for (const auto& [id, grid] : Board().childDict)
        if (id != cell) {
            EXPECT_TRUE(BoxWidgets(id).empty()) << "cell " << id;
        }
    EXPECT_NE(ItemWidget(1), nullptr) << "the part stays on its own cell";
}

TEST_F(BoxOnBoardTest, APartDraggedOntoABoxGoesHome) {
    Put(1, 1001);
    ASSERT_TRUE(Place(1));
    ASSERT_EQ(Cell(2).boxGiftId, 1);
    Platform::Node* part = ItemNode(1);
    ASSERT_NE(part, nullptr);
    // Noted before the drag, to compare with where the widget ends up.
    const Platform::Node* home = part->Parent();
    // Without a drag that really began, the checks below would pass on a part that was never
    // moved.
    ASSERT_TRUE(Drag(part, DropNode(2)).began);
    // Leaves time for the part to travel back.
    RunMs(500);
    ASSERT_NE(Cell(1).item, nullptr);
    EXPECT_EQ(Cell(1).item->configId, 1001);
    EXPECT_EQ(Cell(2).item, nullptr);
    EXPECT_EQ(Cell(2).boxGiftId, 1);
    EXPECT_EQ(ItemNode(1), part) << "the same widget";
    EXPECT_EQ(part->Parent(), home) << "back on its cell";
    EXPECT_NE(BoxWidget(2), nullptr) << "the box still stands";
}

} // namespace

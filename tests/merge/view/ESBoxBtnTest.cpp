// The gift box in the booted game: its place on the board, its widget and pictures, the tap, and
// the box after a save and a restart.
#include "../../world/WorldUiFixture.h"

#include "blocks/items/ItemFactory.h"
#include "core/CurrentScenesComponent.h"
#include "ads/window/UIFlyingObject.h"
#include "merge/view/ESBoxBtn.h"
#include "ui/window/UIComponent.h"
#include "merge/view/ESChest.h"
#include "merge/MergeGridComponent.h"
#include "platform/Asset.h"
#include "platform/AudioSource.h"
#include "platform/Haptics.h"
#include "platform/RectTransform.h"

#include <string>
#include <vector>

using namespace Quarvel;

namespace {

// Follows a gift box through the booted game: placing it marks a board cell with a gift id, a
// widget is built from that mark, a tap opens the gift window, and paying the gift clears the
// mark. The mark is saved with the board while the widget is rebuilt, so the tests check the two
// separately. Placing, building and opening are asynchronous, and the helpers run frames before
// they read a result. Cells are taken from the board's own list of empty ones instead of fixed
// ids.
class ESBoxBtnTest : public WorldTest::WorldUiFixture {
protected:
    static EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(Client()); }
    static MergeGridComponent& Board() { return *MergeGridComponentSystem::GetMy(Client()); }
    static MergeGrid& Cell(int32_t id) { return *MergeGridComponentSystem::Get(Board(), id); }
    // The empty cells in board order.
    static std::vector<int32_t> Empty() {
        std::vector<int32_t> ids;
        for (MergeGrid* grid : MergeGridComponentSystem::GetEmptyGridList(Board())) ids.push_back(grid->configId);
        return ids;
    }
    // Parts on every empty cell but the first `left`.
    static void FillAllBut(size_t left) {
        // The list is taken once, before any part is added, because each add shortens it. With
        // `left` 2 and five empty cells, indexes 2, 3 and 4 are filled.
        std::vector<int32_t> empty = Empty();
        // A failed assertion leaves only this helper, not the test that called it. Callers that
        // depend on the remaining count check it themselves or notice it in their later results.
        for (size_t i = left; i < empty.size(); ++i)
            ASSERT_TRUE(GridSystem::AddItem(Cell(empty[i]), ItemFactory::CreateItem(Current(), 1001)));
    }
    // The gift box's marks of the board: cell id and gift id of every cell with a box.
    static std::vector<std::pair<int32_t, int32_t>> Boxes() {
        std::vector<std::pair<int32_t, int32_t>> boxes;
        for (const auto& [id, grid] : Board().childDict)
            if (grid->HasBox()) boxes.emplace_back(id, grid->boxGiftId);
        return boxes;
    }
    bool Place(int32_t giftId) {
        KivTask<bool> placed = ESBoxBtnSystem::PlaceGiftBox(Ref<EntityScene>(Current()), giftId);
        game.RunFrames(1);
        EXPECT_TRUE(placed.IsCompleted());
        // The completion check is repeated here because the expectation above records a failure
        // without stopping, and an unfinished task has no result to read.
        return placed.IsCompleted() && placed.GetResult();
    }
    // A stand-in for a cell's widget: a node on the top layer, `column` cells right of the middle.
    Platform::Node* CellNode(int column = 0) {
        Platform::Node* node = Windows().OtherRoot->AddChild("Cell");
        auto* rect = node->AddComponent<Platform::RectTransform>();
        rect->sizeDelta = {150, 150};
        // Cells are 150 wide and placed 160 apart, so column 1 starts clear of column 0 and a
        // press on one widget does not land on the other.
        rect->anchoredPosition = {160.0f * static_cast<float>(column), 0};
        return node;
    }
    ESBoxBtn* Build(Entity& owner, Platform::Node* parent, int32_t cellId) {
        KivTask<ESBoxBtn*> made = ESBoxBtnSystem::NewBox(Ref<Entity>(owner), parent, Ref<MergeGrid>(Cell(cellId)));
        game.RunFrames(1);
        EXPECT_TRUE(made.IsCompleted());
        // Null stands both for a build that has not finished and for one that was refused. The
        // expectation above tells them apart by failing in the first case.
        return made.IsCompleted() ? made.GetResult() : nullptr;
    }
    static Platform::Button* Tap(ESBoxBtn& box) { return ESBoxBtnSystem::View(box)->E_BtnButton(); }
    static std::string SpritePath(Platform::Image* image) {
        return image != nullptr && image->sprite ? image->sprite->Path() : std::string();
    }
    // The gift window's gift, once it shows.
    int32_t OpenGift() {
        game.RunFrames(5);
        UIComponent& windows = *Client().GetComponent<UIComponent>();
        UIFlyingObject* window = UIComponentSystem::GetWindow<UIFlyingObject>(windows);
        // Despite how the name reads, true is taken here to mean that the window is on show.
        const bool shown = UIComponentSystem::IsWindowInVisible(windows, &UIFlyingObject::StaticType());
        // Gives 0 when the window is hidden, absent or without a gift, so a window object left
        // over from an earlier gift is not mistaken for an open one.
        return shown && window != nullptr && window->data ? window->data->configId : 0;
    }
    // Dereferences without a check, so it is used only after OpenGift has returned a gift id.
    UIFlyingObject& GiftWindow() { return *UIComponentSystem::GetWindow<UIFlyingObject>(*Client().GetComponent<UIComponent>()); }
    // The recorder counts over the whole run, so a test takes the count before the tap and
    // compares against it.
    static size_t ButtonSounds() {
        return Platform::AudioRecorder::Instance().Count(Platform::AudioEvent::Play, "ui/audio/SFX_Button");
    }
};

TEST_F(ESBoxBtnTest, BoxesTakeTheFirstEmptyCellsAndAFullBoardRefusesTheNext) {
    FillAllBut(2);
    // Remembered before any box is placed, since a cell with a box drops out of Empty().
    const std::vector<int32_t> empty = Empty();
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_TRUE(Place(3));
    EXPECT_EQ(Empty(), std::vector<int32_t>{empty[1]});
    EXPECT_TRUE(Place(5));
    auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(Board());
    EXPECT_FALSE(found) << "a box on the last empty cell leaves the draw no cell";
    EXPECT_EQ(Boxes(), (std::vector<std::pair<int32_t, int32_t>>{{empty[0], 3}, {empty[1], 5}}));

    EXPECT_FALSE(Place(4));
    EXPECT_EQ(Boxes(), (std::vector<std::pair<int32_t, int32_t>>{{empty[0], 3}, {empty[1], 5}})) << "nothing changed";
}

TEST_F(ESBoxBtnTest, AGiftWithoutARowPlacesNoBox) {
    // The starting count is kept so that errors logged earlier do not matter. The three refused
    // ids must then add exactly one error each.
    const int errors = game.Log().Count(Platform::LogLevel::Error);
    const std::vector<int32_t> empty = Empty();
    for (int32_t giftId : {0, 99, -1}) {
        SCOPED_TRACE(giftId);
        EXPECT_FALSE(Place(giftId));
    }
    EXPECT_EQ(Empty(), empty);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), errors + 3);
}

TEST_F(ESBoxBtnTest, TheWidgetShowsTheGiftsPicturesOncePerCell) {
    ASSERT_TRUE(Place(3));
    const int32_t cell = Boxes().at(0).first;
    Platform::Node* parent = CellNode();
    ESBoxBtn* box = Build(Client(), parent, cell);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->giftId, 3);
    EXPECT_EQ(box->mergeGrid.get(), &Cell(cell));
    ASSERT_TRUE(box->obj);
    EXPECT_EQ(box->obj->Parent(), parent);
    EXPECT_EQ(box->obj->LocalPosition(), (Platform::Vec3{0, 0, 0}));
    auto& view = *ESBoxBtnSystem::View(*box);
    EXPECT_EQ(SpritePath(view.E_ChestImage()), "ui/sprites/Icon/Gift/3");
    EXPECT_EQ(SpritePath(view.E_LightIconImage()), "ui/sprites/Icon/Gift/3_Light");

    EXPECT_EQ(Build(Client(), parent, cell), box) << "a cell shows one box";
    // One child shows that the second build returned the existing widget without leaving another
    // node behind.
    EXPECT_EQ(parent->Children().size(), 1u);
    // Uses a cell that carries no mark and a parent of its own, so the refusal comes from the cell
    // and not from a widget already there.
    EXPECT_EQ(Build(Client(), CellNode(1), Empty().at(0)), nullptr) << "no box on an empty cell";
}

TEST_F(ESBoxBtnTest, ATapOpensTheGiftAndRemovesTheBoxAtOnceAndOnlyTheClaimFreesTheCell) {
    ASSERT_TRUE(Place(2));
    const int32_t cell = Boxes().at(0).first;
    ESBoxBtn* box = Build(Client(), CellNode(), cell);
    ASSERT_NE(box, nullptr);
    // A second widget of the same cell, as a window built twice would have.
    ESChest* otherOwner = Make<ESChest>();
    ASSERT_NE(otherOwner, nullptr);
    // The separate owner matters: building again for the same owner and parent would return the
    // first widget, and there would be no stale one to tap later.
    ESBoxBtn* stale = Build(*otherOwner, CellNode(1), cell);
    ASSERT_NE(stale, nullptr);
    // Copied before the tap because the box is disposed by it. The handle turns false once its
    // node is gone, where a raw pointer would be left dangling.
    const Platform::Handle<Platform::Node> object = box->obj;
    const size_t vibrations = game.Host().GetHaptics().Count();
    const size_t sounds = ButtonSounds();

    // Pressed directly, with no frame run before the next checks, so they see what the tap itself
    // did and not what a later frame completed.
    const Platform::PressResult pressed = game.Host().Pointers().Press(&Tap(*box)->GetNode());
    ASSERT_TRUE(pressed.Clicked()) << pressed.Describe();
    EXPECT_TRUE(box->IsDisposed()) << "removed within the tap";
    EXPECT_FALSE(object) << "its object released with it";
    // The widget is already gone but the cell still holds gift 2. The mark must last until the
    // gift is paid, or closing the game on the open window would lose it.
    EXPECT_EQ(Cell(cell).boxGiftId, 2) << "the mark stays while the window is open";
    EXPECT_EQ(game.Host().GetHaptics().Count(), vibrations + 1);
    // The vibration is counted at once, while the button sound is checked after one more frame.
    game.RunFrames(1);
    EXPECT_EQ(ButtonSounds(), sounds + 1);
    EXPECT_EQ(OpenGift(), 2);

    // Declining the offer still pays the gift, and this is the step that clears the cell's mark.
    UIFlyingObjectSystem::OnNoThanks(GiftWindow());
    EXPECT_TRUE(GridSystem::IsEmpty(Cell(cell))) << "paid: the cell is free";
    // The second widget outlived the paid box. Its tap must find the mark gone, open nothing, and
    // still remove the widget.
    ASSERT_TRUE(Press(Tap(*stale)));
    EXPECT_TRUE(stale->IsDisposed());
    EXPECT_EQ(OpenGift(), 0) << "a stale widget of a paid box opens nothing";
    EXPECT_TRUE(GridSystem::IsEmpty(Cell(cell)));
}

TEST_F(ESBoxBtnTest, ABoxIsBackAfterASaveAndRestart) {
    // Leaves a single empty cell, so the box takes the last room and every later check can name
    // that one cell.
    FillAllBut(1);
    ASSERT_TRUE(Place(4));
    const int32_t cell = Boxes().at(0).first;
    ASSERT_TRUE(game.Restart());
    game.RunFrames(2);
    // Repeated after each restart that goes on to open a gift. The last restart only reads the
    // board and does without it.
    AddAdverts();
    EXPECT_EQ(Boxes(), (std::vector<std::pair<int32_t, int32_t>>{{cell, 4}}));
    EXPECT_TRUE(Empty().empty()) << "the box still holds its cell";
    // With parts on the other cells and the restored box on the last one, a new box finds no room.
    EXPECT_FALSE(Place(1));

    ESBoxBtn* box = Build(Client(), CellNode(), cell);
    ASSERT_NE(box, nullptr) << "the box is built again on its cell";
    EXPECT_EQ(SpritePath(ESBoxBtnSystem::View(*box)->E_ChestImage()), "ui/sprites/Icon/Gift/4");
    ASSERT_TRUE(Press(Tap(*box)));
    EXPECT_EQ(OpenGift(), 4);

    // Closed on the open window: the gift was not paid, so its box is found again.
    ASSERT_TRUE(game.Restart());
    game.RunFrames(2);
    AddAdverts();
    EXPECT_EQ(Boxes(), (std::vector<std::pair<int32_t, int32_t>>{{cell, 4}}));
    // The pointer from before the restart belongs to the old game, so it is replaced before it is
    // used again.
    box = Build(Client(), CellNode(), cell);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(Press(Tap(*box)));
    ASSERT_EQ(OpenGift(), 4);
    UIFlyingObjectSystem::OnNoThanks(GiftWindow());
    // Paying and then restarting shows that the cleared mark was saved too. Otherwise the box
    // would return and the gift could be taken twice.
    ASSERT_TRUE(game.Restart());
    game.RunFrames(2);
    EXPECT_TRUE(Boxes().empty()) << "a paid box stays gone";
    // The one cell kept free at the start is empty again, and the parts on the others came back
    // from the save.
    EXPECT_EQ(Empty(), std::vector<int32_t>{cell});
}

} // namespace

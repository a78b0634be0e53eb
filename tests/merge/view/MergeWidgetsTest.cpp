// The draw button's faces and taps, the cell and group widgets, the merge hints, the part
// widget's icon and the car's animation while an engine part is dragged.
#include "../MergeWindowFixture.h"

#include "ads/AdComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/WrapLevelComponent.h"
#include "cars/GarageSpotComponent.h"
#include "cars/view/UnitView.h"
#include "merge/MergeDrawItemComponent.h"
#include "merge/MergeLevelComponent.h"
#include "merge/window/UILackOfGrid.h"
#include "platform/Skeleton.h"
#include "tables/Tables.h"
#include "ui/window/DragDropComponent.h"
#include "core/EntityEventSystem.h"
#include "core/Root.h"
#include "world/WorldEvents.h"
#include "ui/window/Draggable.h"
#include "ui/window/DraggableComponent.h"
#include "ui/media/SkeletonViewComponent.h"

#include <algorithm>

using namespace Quarvel;

namespace {

// Sets cost, money, adverts and cell contents by hand, then checks what the merge window's widgets
// show and do in answer. The draw button's tests mostly go through SetCost, SetMoney, SetAdDraw
// and SetAdverts, then Refresh, then DrawFace; the order matters because SetCost tells no widget
// about the change. Cell and group widgets are refreshed by a money change instead, and the hint
// tests either wait for the delayed pass or call CheckCanMerge directly. Where a tap must reach a
// button the press goes through the pointer router, and where only the rule matters the handler is
// called directly.
class MergeWidgetsTest : public MergeTest::MergeWindowFixture {
protected:
    // Looked up anew at each call, so a test holds no reference of its own to the widget between
    // steps.
    static ESForgingBtn& Draw() { return *View().ESForgingBtn(); }
    static ESForgingBtnViewComponent& DrawView() { return *ESForgingBtnSystem::View(Draw()); }
    // Several and None are expected by no test. They make two faces at once, or none, come out as
    // a mismatch.
    enum class Face { Money, Advert, Grey, Several, None };
    static Face DrawFace() {
        const bool money = ShownNode(ESMoneyBtnSystem::View(*DrawView().ESMoneyBtn())->uiTransform.Get());
        const bool ad = ShownNode(ESAdGetBtnSystem::View(*DrawView().ESAdGetBtn())->uiTransform.Get());
        const bool grey = ShownNode(ESMoneyGrayBtnSystem::View(*DrawView().ESMoneyGrayBtn())->uiTransform.Get());
        // The three bools add up as integers: money and grey shown together give 1 + 0 + 1 = 2, so
        // Several is returned before the chain below could settle for Money.
        if (money + ad + grey > 1) return Face::Several;
        return money ? Face::Money : ad ? Face::Advert : grey ? Face::Grey : Face::None;
    }
    static Platform::TextLabel* GreyText() { return ESMoneyGrayBtnSystem::View(*DrawView().ESMoneyGrayBtn())->E_MoneyTextText(); }
    static Platform::Button* DrawMoneyButton() { return ESMoneyBtnSystem::View(*DrawView().ESMoneyBtn())->E_BuyButtonButton(); }
    // Writes the field directly and raises no event, so the draw button keeps its old face until
    // something refreshes it.
    static void SetCost(double cost) { Board().GetComponent<MergeLevelComponent>()->currentCost = cost; }
    // Switching on goes through the component's own activation, while switching off only clears
    // the active flag.
    static void SetAdDraw(bool on) {
        auto* draw = Board().GetComponent<MergeDrawItemComponent>();
        if (on) MergeDrawItemComponentSystem::AdActivate(*draw, 1 << 30);
        else draw->wrapAdFeatureComponent->active = false;
    }
    // On: adverts ready to show. Off: all adverts removed.
    static void SetAdverts(bool on) {
        Platform::Adverts::Instance().SetAvailable(on);
        AdComponent::Instance->isRemoveAll = !on;
    }
    // Puts the part into each cell that GridSystem::IsEmpty reports as empty; parts already on the
    // board stay where they are.
    void FillUnlocked(int32_t itemId) {
        for (const auto& [id, grid] : Board().childDict)
            if (GridSystem::IsEmpty(*grid)) Put(id, itemId);
    }
    // An empty cell has no widget and counts as not wobbling, so a false result alone does not
    // prove that a part is there.
    static bool Wobbles(int32_t cell) {
        ESItem* item = ItemWidget(cell);
        return item != nullptr && item->animator && item->animator->Enabled();
    }
    // Names what plays on track 0 of the player's car, with " loop" added for a looping entry:
    // "open" is a single run, "open_drift loop" a repeating one. It is empty when nothing plays.
    static std::string CarAnim() {
        Unit* player = UnitHelper::GetMyUnit(Client());
        Unit* car = GarageSpotComponentSystem::GetUnit(*player->GetComponent<GarageSpotComponent>());
        auto* skeleton = car->GetComponent<UnitView>()->GetComponent<SkeletonViewComponent>();
        auto* state = SkeletonViewComponentSystem::Animation(*skeleton).GetAnimationState();
        const auto* entry = state == nullptr ? nullptr : state->GetCurrent(0);
        return entry == nullptr ? "" : entry->animation + (entry->loop ? " loop" : "");
    }
};

TEST_F(MergeWidgetsTest, TheDrawButtonShowsExactlyOneFace) {
    struct Case {
        const char* what;
        double cost;
        double money;
        bool adDraw;
        bool adverts;
        bool full;
        Face face;
    };
    // The last row has money enough and adverts ready and still expects grey: a full board
    // outranks both other faces. In the other rows money is looked at before the advert.
    const Case cases[] = {
        {"free at the first level", 0, 0, false, false, false, Face::Money},
        {"money enough", 100, 500, false, true, false, Face::Money},
        {"money short, advert draw on, adverts on", 100, 50, true, true, false, Face::Advert},
        {"money short, advert draw on, adverts off", 100, 50, true, false, false, Face::Grey},
        {"money short, advert draw off", 100, 50, false, true, false, Face::Grey},
        {"a full board", 100, 500, true, true, true, Face::Grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row sets all its conditions again, so nothing is carried over from the row before.
        ClearBoard();
        if (c.full) FillUnlocked(1001);
        SetCost(c.cost);
        SetAdDraw(c.adDraw);
        SetAdverts(c.adverts);
        SetMoney(c.money);
        ESForgingBtnSystem::Refresh(Draw());
        EXPECT_EQ(DrawFace(), c.face);
        // Reads as "if the grey face is shown, its text is shown too"; when the grey face is
        // hidden the second half makes it true.
        EXPECT_EQ(ShownNode(&GreyText()->GetNode()) || !ShownNode(ESMoneyGrayBtnSystem::View(*DrawView().ESMoneyGrayBtn())->uiTransform.Get()),
                  true);
        // ActiveSelf is the text's own flag and does not depend on the face around it. The row
        // with cost 100 and money 500 shows the money face, yet the grey text is still expected to
        // be active.
        EXPECT_EQ(GreyText()->GetNode().ActiveSelf(), c.cost != 0) << "the grey cost text hides for a free draw";
    }
}

TEST_F(MergeWidgetsTest, AMergeThatFreesACellBringsTheMoneyFaceBack) {
    // A free draw rules out want of money, so the grey face below can only come from the full
    // board.
    SetCost(0);
    FillUnlocked(1001);
    ESForgingBtnSystem::Refresh(Draw());
    ASSERT_EQ(DrawFace(), Face::Grey);
    const double money = Money();
    // Both cells hold 1001, so the drop merges them into cell 2 and leaves cell 1 empty.
    Drag(ItemNode(1), DropNode(2));
    RunMs(800);
    EXPECT_EQ(Cell(1).item, nullptr);
    EXPECT_DOUBLE_EQ(Money(), money);
    // The test has not called Refresh since the merge, so the game must have done it when the cell
    // became free.
    EXPECT_EQ(DrawFace(), Face::Money);
}

TEST_F(MergeWidgetsTest, ATapDrawsIntoTheFirstEmptyCellPaysAndRefreshes) {
    // With cell 1 taken, the first empty cell is 2.
    Put(1, 1001);
    SetCost(0);
    ESForgingBtnSystem::Refresh(Draw());
    // Sounds counts what has been played so far, so the tests compare against a count taken before
    // the action.
    const size_t buys = Sounds("ui/audio/SFX_BuyItem");
    game.Host().Pointers().Press(&DrawMoneyButton()->GetNode());
    RunMs(100);
    EXPECT_EQ(Sounds("ui/audio/SFX_BuyItem"), buys + 1);
    ASSERT_NE(Cell(2).item, nullptr) << "the first empty cell";
    EXPECT_NE(ItemWidget(2), nullptr);
    EXPECT_EQ(Board().isBusying, 0);
    // The bin pays by a part's price, so a part drawn for nothing must also sell for nothing.
    EXPECT_DOUBLE_EQ(Cell(2).item->price, 0);
}

TEST_F(MergeWidgetsTest, TapsDuringADragWhileBusyOrOnAFullBoardDrawNothing) {
    SetCost(0);
    Put(1, 1001);
    // During a drag: not even a vibration.
    Platform::PointerRouter& pointers = game.Host().Pointers();
    const Platform::Vec2 start = pointers.ScreenPointOf(*ItemNode(1));
    pointers.FingerDown(0, start);
    // A move of 40 is enough to turn the press into a drag, which the assertion confirms before
    // the refusals are tested.
    pointers.FingerMove(0, start + Platform::Vec2{40, 0});
    ASSERT_TRUE(DragDropComponentSystem::OnDrag());
    size_t vibrations = Vibrations();
    // Called directly because the only finger is busy holding the part.
    ESForgingBtnSystem::OnBuy(Draw());
    ESForgingBtnSystem::OnAd(Draw());
    EXPECT_EQ(Vibrations(), vibrations);
    pointers.FingerUp(0, start + Platform::Vec2{40, 0});
    game.RunFrames(2);
    // Busy: it vibrates, then stops.
    Board().isBusying = 1;
    vibrations = Vibrations();
    ESForgingBtnSystem::OnBuy(Draw());
    // Cleared right after the call and before a frame runs, so the refusal has to happen inside
    // OnBuy; a check made later would see 0 and fill cell 2.
    Board().isBusying = 0;
    RunMs(100);
    EXPECT_EQ(Vibrations(), vibrations + 1);
    EXPECT_EQ(Cell(2).item, nullptr);
    // Full, with a cell still to unlock: the lack-of-grid window when there is one; no payment.
    FillUnlocked(1001);
    // The price of 10 is well covered by 100, so an unchanged 100 shows that the full board
    // stopped the draw and not a lack of money.
    SetCost(10);
    SetMoney(100);
    ESForgingBtnSystem::OnBuy(Draw());
    RunMs(100);
    EXPECT_DOUBLE_EQ(Money(), 100);
}

TEST_F(MergeWidgetsTest, TheAdvertDrawTakesTheFirstEmptyCellWhenTheAdvertEnds) {
    // The draw costs 1000 and there is no money, so a part in cell 2 can only have come from the
    // advert.
    SetCost(1000);
    SetMoney(0);
    SetAdDraw(true);
    SetAdverts(true);
    Platform::Adverts::Instance().SetDefault(Platform::AdOutcome::Watched, 3);
    ESForgingBtnSystem::OnAd(Draw());
    Put(1, 1001); // the cell found at the tap fills meanwhile
    RunMs(300);
    // The part that arrived during the advert must not be replaced by the drawn one.
    EXPECT_EQ(Cell(1).item->configId, 1001);
    EXPECT_NE(Cell(2).item, nullptr) << "drawn into the cell empty when the advert ended";
    EXPECT_DOUBLE_EQ(Money(), 0);
}

TEST_F(MergeWidgetsTest, CellWidgetsShowTheirLockStateAndOnlyTheNextCellAPrice) {
    struct Case {
        const char* what;
        int32_t cell;
        double money;
        bool adverts;
        // The expected own flags of the widget's root, its lock cover and its three buy buttons,
        // in the order of the checks below.
        bool root, lock, money_, grey, ad;
    };
    // Cell 7 is the next one to unlock, cell 8 is locked in the same visible group, and cell 9
    // belongs to a group that is not shown yet. The buttons follow the draw button's order: money
    // first, then the advert, then grey.
    const Case cases[] = {
        {"open", 1, 0, false, true, false, false, false, false},
        {"hidden with its group", 9, 0, false, false, true, false, false, false},
        {"locked, not next", 8, 0, false, true, true, false, false, false},
        {"next, money enough", 7, 1000, false, true, true, true, false, false},
        {"next, money short, adverts on", 7, 0, true, true, true, false, false, true},
        {"next, money short, adverts off", 7, 0, false, true, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetAdverts(c.adverts);
        // Goes through another value first, so that the second call is a real change even when the
        // amount equals that of the previous row, as in 0, 1, 0.
        SetMoney(c.money + 1);
        SetMoney(c.money); // the money change refreshes the next cell's buttons
        ESMergeGridViewComponent& view = *ESMergeGridSystem::View(*GridWidget(c.cell));
        EXPECT_EQ(view.uiTransform->ActiveSelf(), c.root);
        // For cell 9 the lock cover is expected active although the root above it is hidden, since
        // only the node's own flag is read.
        EXPECT_EQ(view.EG_NotUnlockGrid()->GetNode().ActiveSelf(), c.lock);
        EXPECT_EQ(ESMoneyBtnSystem::View(*view.ESMoneyBtn())->uiTransform->ActiveSelf(), c.money_);
        EXPECT_EQ(ESMoneyGrayBtnSystem::View(*view.ESMoneyGrayBtn())->uiTransform->ActiveSelf(), c.grey);
        EXPECT_EQ(ESAdGetBtnSystem::View(*view.ESAdGetBtn())->uiTransform->ActiveSelf(), c.ad);
    }
}

TEST_F(MergeWidgetsTest, BuyingTheNextCellUnlocksItAndReportsOnlyARealUnlock) {
    SetMoney(0);
    // Emptied so that the count of 0 below speaks for the refused purchase alone.
    Platform::Analytics::Instance().Clear();
    const size_t sounds = Sounds("ui/audio/SFX_GetMoney");
    size_t vibrations = Vibrations();
    // Handed to the widget directly, because with no money the money button is not the one on
    // show.
    ESMergeGridSystem::OnBuy(*GridWidget(7));
    EXPECT_EQ(Vibrations(), vibrations + 1) << "the tap is felt";
    EXPECT_FALSE(GridSystem::IsUnlock(Cell(7)));
    EXPECT_EQ(Platform::Analytics::Instance().Count(), 0u);
    EXPECT_EQ(Sounds("ui/audio/SFX_GetMoney"), sounds);
    SetMoney(1000);
    // This time a real press on the money button, which also covers the way from the button to the
    // handler.
    game.Host().Pointers().Press(&ESMoneyBtnSystem::View(*ESMergeGridSystem::View(*GridWidget(7))->ESMoneyBtn())->E_BuyButtonButton()->GetNode());
    game.RunFrames(2);
    EXPECT_TRUE(GridSystem::IsUnlock(Cell(7)));
    EXPECT_FALSE(ESMergeGridSystem::View(*GridWidget(7))->EG_NotUnlockGrid()->GetNode().ActiveSelf());
    EXPECT_EQ(Sounds("ui/audio/SFX_GetMoney"), sounds + 1);
    // Must be fatal: the lines below call back(), which is undefined on an empty list.
    ASSERT_FALSE(Platform::Analytics::Instance().Events().empty());
    EXPECT_NE(Platform::Analytics::Instance().Events().back().name.find("unlock_merge_grid"), std::string::npos);
    EXPECT_EQ(Platform::Analytics::Instance().Events().back().parameters, std::vector<std::string>{"7"});
    // The money face also means that what is left of the 1000 after cell 7 still covers the price
    // of cell 8.
    EXPECT_TRUE(ESMoneyBtnSystem::View(*ESMergeGridSystem::View(*GridWidget(8))->ESMoneyBtn())->uiTransform->ActiveSelf())
        << "the following cell offers its price";
}

TEST_F(MergeWidgetsTest, OnlyTheGroupAfterTheUnlockedOnesShowsItsPrice) {
    struct Case {
        double money;
        bool moneyBtn, grey;
    };
    // One amount that covers the group's price and one that does not, so both buttons are seen on
    // and off.
    for (const Case& c : {Case{5000, true, false}, Case{0, false, true}}) {
        SetMoney(c.money + 1);
        SetMoney(c.money);
        for (const auto& [id, widget] : Window()->gridGroupDict) {
            ESMergeGridGroupViewComponent& view = *ESMergeGridGroupSystem::View(*widget);
            // Group 2 is the first still locked on this board. The widgets of the other groups are
            // hidden altogether, so their buttons need no check.
            const bool next = id == 2;
            EXPECT_EQ(view.uiTransform->ActiveSelf(), next) << "group " << id;
            if (!next) continue;
            EXPECT_EQ(ESMoneyBtnSystem::View(*view.ESMoneyBtn())->uiTransform->ActiveSelf(), c.moneyBtn);
            EXPECT_EQ(ESMoneyGrayBtnSystem::View(*view.ESMoneyGrayBtn())->uiTransform->ActiveSelf(), c.grey);
        }
    }
}

TEST_F(MergeWidgetsTest, EqualPartsWobbleUntilOneIsSold) {
    Put(1, 1001);
    Put(2, 1001);
    Put(3, 2001);
    // The hint pass runs some time after a part is put down, so the test lets that delay go by.
    RunMs(600);
    EXPECT_TRUE(Wobbles(1));
    EXPECT_TRUE(Wobbles(2));
    EXPECT_FALSE(Wobbles(3));
    // The set holds cell ids, not item ids: cells 1 and 2 both carry 1001, while 2001 in cell 3
    // has no equal.
    EXPECT_EQ(MergeHelper::canMergeSet, (std::unordered_set<int32_t>{1, 2}));
    // Selling the part in cell 1 leaves the one in cell 2 without a partner, so its wobble must
    // end and the set must become empty.
    MergeHelper::Recycle(Current(), 1).Coroutine();
    game.RunFrames(2);
    EXPECT_FALSE(Wobbles(2));
    EXPECT_TRUE(MergeHelper::canMergeSet.empty());
}

TEST_F(MergeWidgetsTest, TopPartsAndPartsBeingBuiltHaveNoPartner) {
    Put(1, 1012); // the top of its chain: its merge result has no merge row
    Put(2, 1012);
    Put(3, 2001);
    Put(4, 2001);
    RunMs(600);
    EXPECT_FALSE(Wobbles(1));
    EXPECT_FALSE(Wobbles(2));
    EXPECT_TRUE(Wobbles(3));
    // Cells 3 and 4 still hold equal parts, but one in use cannot be a partner, so cell 3 loses
    // its hint as well.
    Cell(4).item->isUsing = true;
    // Called directly, since changing the flag by hand starts no hint pass.
    MergeHelper::CheckCanMerge();
    Cell(4).item->isUsing = false;
    EXPECT_FALSE(Wobbles(3));
    // With isUsing cleared again cells 3 and 4 would make a pair. An empty set therefore shows
    // that the pass stopped after clearing and not that it found nothing.
    Window()->isLoad = false;
    MergeHelper::CheckCanMerge();
    Window()->isLoad = true;
    EXPECT_TRUE(MergeHelper::canMergeSet.empty()) << "before the window is built the pass only clears";
}

TEST_F(MergeWidgetsTest, APartWidgetShowsItsIconAndLevelAndCannotBePressed) {
    Put(1, 1003);
    ESItem& item = *ItemWidget(1);
    const DocItem& row = ItemHelper::LoadedTables().TbItem.Get(1003);
    EXPECT_EQ(item.iconPath, row.Icon) << "no skin icon for this car";
    ESItemViewComponent& view = *ESItemSystem::View(item);
    ASSERT_NE(view.E_ItemImage()->sprite.Get(), nullptr);
    EXPECT_EQ(view.E_ItemImage()->sprite->Name(), "Frame_3");
    // The second image has to carry the same sprite object as the main one.
    EXPECT_EQ(view.E_MergeItem_1Image()->sprite.Get(), view.E_ItemImage()->sprite.Get());
    EXPECT_TRUE(view.E_LevelTextLabel()->GetNode().ActiveSelf());
    EXPECT_EQ(view.E_LevelTextLabel()->Text(), "3");
    EXPECT_FALSE(view.E_ItemButton()->interactable);
    // The label depends on the level component: with it removed, a refresh hides the text and does
    // not leave the old 3 standing.
    item.data->RemoveComponent<WrapLevelComponent>();
    ESItemSystem::Refresh(item);
    EXPECT_FALSE(view.E_LevelTextLabel()->GetNode().ActiveSelf());
}

TEST_F(MergeWidgetsTest, DraggingAnEnginePartOpensTheCarOtherPartsLeaveItAlone) {
    Put(1, 2001);
    Put(2, 1001);
    Platform::PointerRouter& pointers = game.Host().Pointers();
    // Cell 2 holds the part that is no engine part. It goes first, so the car has not been opened
    // yet when its animation is read.
    const Platform::Vec2 frame = pointers.ScreenPointOf(*ItemNode(2));
    pointers.FingerDown(0, frame);
    pointers.FingerMove(0, frame + Platform::Vec2{40, 0});
    game.RunFrames(1);
    const std::string before = CarAnim();
    EXPECT_NE(before, "open");
    pointers.FingerUp(0, frame + Platform::Vec2{40, 0});
    // Lets the first drag finish before the second part's position is read and picked up.
    game.RunFrames(2);
    const Platform::Vec2 engine = pointers.ScreenPointOf(*ItemNode(1));
    pointers.FingerDown(0, engine);
    pointers.FingerMove(0, engine + Platform::Vec2{40, 0});
    game.RunFrames(1);
    // The opening runs once; by 600 ms later it must have passed into the looping open_drift, and
    // letting go brings the car back to world_drift.
    EXPECT_EQ(CarAnim(), "open");
    RunMs(600);
    EXPECT_EQ(CarAnim(), "open_drift loop");
    pointers.FingerUp(0, engine + Platform::Vec2{40, 0});
    game.RunFrames(1);
    EXPECT_EQ(CarAnim(), "world_drift loop");
}

TEST_F(MergeWidgetsTest, AnUndraggableWidgetStillHasItsDragBinding) {
    Put(1, 1001);
    // A second widget for the part in cell 1, made by hand so that the last argument of NewItem
    // can switch dragging off.
    Ref<ESItem> widget(*GridWidget(1)->AddChild<ESItem>(Cell(1).item.get()));
    KivTask<ESItem*> made = ESItemFactory::NewItem(widget, DropNode(1), DropNode(1), false);
    ASSERT_TRUE(made.IsCompleted());
    ASSERT_EQ(made.GetResult(), widget.get());
    EXPECT_NE(widget->GetComponent<DraggableComponent>(), nullptr);
    auto* drag = widget->sceneObject->GetComponent<Draggable>();
    ASSERT_NE(drag, nullptr);
    // The binding exists and only its flag refuses the drag, so code that looks up the component
    // on such a widget still finds it.
    EXPECT_FALSE(drag->dragAble);
    const Platform::Vec2 start = game.Host().Pointers().ScreenPointOf(*widget->sceneObject);
    game.Host().Pointers().FingerDown(0, start);
    // Farther than the 40 that starts a drag in the other tests, so the refusal cannot be put down
    // to too short a move.
    game.Host().Pointers().FingerMove(0, start + Platform::Vec2{60, 0});
    EXPECT_FALSE(DragDropComponentSystem::OnDrag());
    game.Host().Pointers().FingerUp(0, start + Platform::Vec2{60, 0});
    // The test made this extra widget itself, so it also removes it.
    widget->Dispose();
}

TEST_F(MergeWidgetsTest, AFailedWidgetBuildIsLoggedAndLetsThePartGo) {
    Put(1, 1001);
    Item& part = *Cell(1).item;
    // The root scene keeps no object pool, so the widget's object cannot be fetched there.
    EntityScene& root = *Root::Instance()->EntityScene();
    Ref<ESMergeGrid> stray(*root.AddChild<ESMergeGrid>());
    // Points the stray widget at the real cell 1, so the build fails only where the object is
    // fetched.
    stray->data = Ref<MergeGrid>(Cell(1));
    const int errors = game.Log().Count(Platform::LogLevel::Error);
    KivTask<ESItem*> made = ESMergeGridSystem::NewItem(stray, nullptr, Ref<Item>(part));
    ASSERT_TRUE(made.IsCompleted());
    EXPECT_EQ(made.GetResult(), nullptr);
    // A part left in use would get no merge hint and would be refused by the bin, so a failed
    // build has to clear the flag.
    EXPECT_FALSE(part.isUsing) << "the part can be merged and dragged again";
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), errors + 1);
    EXPECT_EQ(stray->esItem, nullptr);
    stray->Dispose();
}

TEST_F(MergeWidgetsTest, AMergeLevelUpReportsTheLevelTwiceThenTheTotal) {
    Platform::Analytics::Instance().Clear();
    auto* level = Board().GetComponent<MergeLevelComponent>();
    MergeLevelComponentSystem::DoLevelUp(*level);
    game.RunFrames(1);
    // Read after the level-up, so it is the level just reached, which both parameters must carry.
    const std::string reached = std::to_string(MergeLevelComponentSystem::GetCurrentLevel(*level));
    const auto& events = Platform::Analytics::Instance().Events();
    auto at = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.name.find("merge_level_up") != std::string::npos; });
    // Fatal, because at + 1 below is only valid when at points to an event. LevelTotal must then
    // follow directly.
    ASSERT_NE(at, events.end());
    EXPECT_EQ(at->parameters, (std::vector<std::string>{reached, reached}));
    ASSERT_NE(at + 1, events.end());
    EXPECT_EQ((at + 1)->name, "LevelTotal");
}

TEST_F(MergeWidgetsTest, AnIncomeLevelUpRefreshesTheDrawButton) {
    // With adverts off the button can only choose between money and grey, and 50 against a cost of
    // 100 gives grey once it is refreshed.
    SetAdverts(false);
    SetMoney(50);
    SetCost(0);
    ESForgingBtnSystem::Refresh(Draw());
    ASSERT_EQ(DrawFace(), Face::Money);
    SetCost(100); // no event tells the button
    EXPECT_EQ(DrawFace(), Face::Money);
    // The test does not call Refresh here, so the change of face shows that the event reached the
    // button.
    EntityEventSystem::Instance()->Publish(Current(), IdleInComeLevelUpEvent{});
    EXPECT_EQ(DrawFace(), Face::Grey);
}

// The grey face is all a full board shows: its tap opens the lack-of-grid window. Grey for want
// of money with a cell free, it does nothing.
TEST_F(MergeWidgetsTest, TheGreyFaceOpensTheLackOfGridWindowOnAFullBoardOnly) {
    struct Case {
        const char* what;
        bool full;
        bool window;
    };
    // The row with a free cell must come first: the window opened by the full board is not closed
    // in the loop and would still be visible in the next row.
    const Case cases[] = {{"money short, a cell free", false, false}, {"a full board", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearBoard();
        SetCost(100);
        // With 1000 against a cost of 100, grey can only mean a full board; with 50 it means want
        // of money.
        SetMoney(c.full ? 1000 : 50);
        SetAdDraw(false);
        if (c.full) FillUnlocked(1001);
        ESForgingBtnSystem::Refresh(Draw());
        ASSERT_EQ(DrawFace(), Face::Grey);
        const size_t vibrations = Vibrations();
        const Platform::PressResult pressed =
            game.Host().Pointers().Press(&ESMoneyGrayBtnSystem::View(*DrawView().ESMoneyGrayBtn())->E_MoneyGrayButtonButton()->GetNode());
        ASSERT_TRUE(pressed.Clicked()) << pressed.Describe();
        RunMs(100);
        EXPECT_EQ(UIComponentSystem::IsWindowInVisible(Windows(), &UILackOfGrid::StaticType()), c.window);
        // The refused tap with a free cell gives no vibration either, so the player feels only the
        // tap that opens the window.
        EXPECT_EQ(Vibrations(), vibrations + (c.full ? 1 : 0));
        EXPECT_DOUBLE_EQ(Money(), c.full ? 1000 : 50) << "nothing paid";
    }
}

TEST_F(MergeWidgetsTest, AFullBoardsTapNamesALackOfGridWindowThatCannotShow) {
    SetCost(100);
    SetMoney(1000);
    SetAdDraw(false);
    FillUnlocked(1001);
    ESForgingBtnSystem::Refresh(Draw());
    ASSERT_EQ(DrawFace(), Face::Grey);
    // With the registration gone the show must fail, and the tap has to leave exactly one error
    // that names the window.
    Windows().windowIdPaths.Remove(&UILackOfGrid::StaticType());
    ASSERT_TRUE(game.Host().Pointers().Press(&ESMoneyGrayBtnSystem::View(*DrawView().ESMoneyGrayBtn())->E_MoneyGrayButtonButton()->GetNode()).Clicked());
    RunMs(100);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error, "window not registered: UILackOfGrid"), 1);
}

} // namespace

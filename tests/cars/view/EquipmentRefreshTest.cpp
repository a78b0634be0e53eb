// The car after a part change, as the platform sees it (haptic, skin, animations, fire, widget
// labels, sound), with the world shown and hidden; the widget's drop routing, level labels,
// label alpha, speed-up tap and visibility.
#include "../CarViewSupport.h"

#include "cars/EquipmentHelper.h"
#include "cars/view/UnitViewHelper.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "merge/MergeGrid.h"
#include "merge/MergeGridComponent.h"
#include "platform/Graphics.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/Draggable.h"
#include "ui/window/DraggableComponent.h"
#include "world/IdleTapComponent.h"
#include "world/WorldComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace Quarvel;
using CarView::CarViewFixture;
using Calls = std::vector<std::string>;

namespace {

// As with the engines below, the last digit is the part's level. The exhaust is a store part,
// while the engines come from the board and can merge.
constexpr int32_t Exhaust = 5004;
constexpr int32_t EngineLv1 = 2001;
constexpr int32_t EngineLv2 = 2002;
constexpr int32_t EngineLv3 = 2003;
constexpr int32_t EngineLv4 = 2004;
// An item that can lie on a board cell but fits no slot.
constexpr int32_t NotAPart = 9001;

// Shared helpers for the tests of the car's widget. They put parts on the board, empty slots, and
// read what is visible: labels, their alpha, the exhaust fire and the tween restarts.
class CarWidgetFixture : public CarViewFixture {
protected:
    ESEquipmentViewComponent& WidgetView() { return *ESEquipmentSystem::View(Widget()); }
    MergeGridComponent& Board() { return *player->GetComponent<MergeGridComponent>(); }
    // Puts the part on the next empty cell and returns that cell. With 0 the cell is returned
    // still empty, so a later call may hand out the same one.
    MergeGrid& Cell(int32_t partId) {
        auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(Board());
        EXPECT_TRUE(found);
        if (partId != 0) {
            EXPECT_TRUE(GridSystem::AddItem(*grid, &Make(partId)));
        }
        return *grid;
    }
    int32_t FittedId(EquipmentType type) {
        const Item* item = Slot(type).GetItem();
        return item == nullptr ? 0 : item->configId;
    }
    // Tests call this first, so that their result does not depend on what the slot held before.
    void Empty(EquipmentType type) {
        EquipSlotSystem::RemoveItem(Slot(type));
    }
    // "" for a hidden label.
    static std::string Shown(Platform::TextLabel* label) { return label->GetNode().ActiveSelf() ? label->Text() : ""; }
    // The level labels share one alpha group, so a single value speaks for all of them.
    float LabelAlpha() { return WidgetView().EG_EquipLevel()->GetNode().GetComponent<Platform::AlphaGroup>()->alpha; }
    // Either exhaust anchor is shown.
    bool FireShown() { return Find(UnitViewHelper::FirePath)->ActiveSelf() || Find(UnitViewHelper::FirePath2)->ActiveSelf(); }
    // Both anchors have to be hidden, because FireShown is true as soon as either one is active.
    void HideFire() {
        Find(UnitViewHelper::FirePath)->SetActive(false);
        Find(UnitViewHelper::FirePath2)->SetActive(false);
    }
    // A running total; compare it with a value taken earlier to see what one action caused.
    int TweenRestarts() { return View().GetComponent<AnimationComponent>()->tweenAnimation->Restarts(); }
};

// ---- the four slot refreshes

enum class Flow { StoreEquip, StoreRemove, BoardMerge, BoardExchange };

// What one run of a flow left behind, gathered so that the expectations can be stated apart from
// the steps.
struct Seen {
    size_t vibrations = 0;
    int skins = 0;
    Calls anims;
    bool fire = false;
    std::string engineLabel;
    size_t sounds = 0;
    int tweenRestarts = 0;
};

// Runs each of the four part changes with the world shown and hidden. Run prepares the slots,
// clears the recorded calls, performs the change and collects the results; the test body compares
// them by flow.
class SlotRefreshTest : public CarWidgetFixture, public ::testing::WithParamInterface<std::tuple<Flow, bool>> {
protected:
    Seen Run(Flow flow, bool worldShown) {
        // Comes before the calls are cleared, so what showing the world plays is not counted as
        // part of the flow.
        if (worldShown) ShowWorld();
        Empty(EquipmentType::Engine);
        if (flow == Flow::StoreRemove) Fit(Exhaust);
        if (flow == Flow::BoardMerge || flow == Flow::BoardExchange) Fit(EngineLv1);
        // Merging needs the id that is already in the slot, so level 1 meets level 1 and gives
        // level 2. An exchange needs a different id, here level 3. The store flows do not use the
        // cell.
        MergeGrid& cell = Cell(flow == Flow::BoardMerge ? EngineLv1 : flow == Flow::BoardExchange ? EngineLv3 : 0);
        // Everything up to here is preparation; clearing now leaves only the calls made by the
        // flow itself.
        ClearCalls();
        HideFire();
        const int restartsBefore = TweenRestarts();
        switch (flow) {
        case Flow::StoreEquip: EquipmentHelper::SlotAddItem(Ref<Unit>(Car()), Ref<Item>(Make(Exhaust))).Coroutine(); break;
        case Flow::StoreRemove: EquipmentHelper::SlotRemoveItem(Car(), Exhaust); break;
        case Flow::BoardMerge:
        case Flow::BoardExchange: EquipmentHelper::OnDrop(Slot(EquipmentType::Engine), cell); break;
        }
        Seen seen;
        // Read right after the change, before time passes. The counters and the label are read
        // after the wait, so that effects which come later are included.
        seen.fire = FireShown();
        Wait(900);
        seen.vibrations = Vibrations();
        seen.skins = SkinCalls();
        seen.anims = AnimCalls();
        seen.engineLabel = Shown(WidgetView().E_EngineLevelTextText());
        seen.sounds = Sounds("");
        seen.tweenRestarts = TweenRestarts() - restartsBefore;
        return seen;
    }
};

TEST_P(SlotRefreshTest, ShowsThePartChange) {
    const auto [flow, shown] = GetParam();
    const Seen seen = Run(flow, shown);
    // Only a visible world plays the part-change animation, followed by the looping drift. When it
    // is hidden, a board change must not start any animation, although the skin is still redrawn
    // once.
    const Calls modify = shown ? Calls{"SetAnimation 0 world_modify", "SetAnimation 0 world_drift loop"} : Calls{};
    EXPECT_EQ(seen.vibrations, 1u);
    EXPECT_EQ(seen.skins, 1);
    switch (flow) {
    case Flow::StoreEquip:
        // Without the refit window: the redraw's idle, no part-change animation and no fire.
        EXPECT_EQ(seen.anims, (Calls{"SetAnimation 0 idle"}));
        EXPECT_FALSE(seen.fire);
        EXPECT_EQ(seen.sounds, 0u);
        // Fitting a store part restarts the tween once, and only while the world is shown; taking
        // one off never does.
        EXPECT_EQ(seen.tweenRestarts, shown ? 1 : 0);
        break;
    case Flow::StoreRemove:
        EXPECT_EQ(seen.anims, (Calls{"SetAnimation 0 idle"}));
        // Run hid both anchors beforehand, so a visible fire must come from the removal.
        EXPECT_TRUE(seen.fire);
        EXPECT_EQ(seen.sounds, 0u);
        EXPECT_EQ(seen.tweenRestarts, 0);
        break;
    case Flow::BoardMerge:
        EXPECT_EQ(seen.anims, modify);
        EXPECT_FALSE(seen.fire);
        EXPECT_EQ(seen.engineLabel, "Lv.2");
        EXPECT_EQ(seen.sounds, 1u);
        break;
    case Flow::BoardExchange:
        EXPECT_EQ(seen.anims, modify);
        EXPECT_EQ(seen.engineLabel, "Lv.3");
        EXPECT_EQ(seen.sounds, 1u);
        break;
    }
}

// The parameter picks how the engine reaches level 3: true for a merge, false for an exchange.
class FeatureGateTest : public CarWidgetFixture, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Flows, SlotRefreshTest,
                         ::testing::Combine(::testing::Values(Flow::StoreEquip, Flow::StoreRemove, Flow::BoardMerge, Flow::BoardExchange),
                                            ::testing::Bool()));

// ---- the feature gates after a board change

TEST_P(FeatureGateTest, AMergeOrAnExchangeOpensTheGatesItsLevelsReach) {
    const bool merge = GetParam();
    // The three slots whose levels open the gates are emptied, so the sum comes only from the
    // parts fitted below: 3 + 3 + 2 = 8.
    for (EquipmentType type : {EquipmentType::Frame, EquipmentType::Engine, EquipmentType::Wheels}) Empty(type);
    Fit(1003);
    Fit(3003);
    Fit(EngineLv2); // 8 levels: the garage opens at 9
    ASSERT_FALSE(GarageSpotComponentSystem::IsActivate(Spots()));
    // Two level 2 engines merge into level 3, or a level 3 engine is swapped in. Either way the
    // sum becomes 3 + 3 + 3 = 9 and reaches the garage's limit.
    EquipmentHelper::OnDrop(Slot(EquipmentType::Engine), Cell(merge ? EngineLv2 : EngineLv3));
    Wait(900);
    EXPECT_EQ(FittedId(EquipmentType::Engine), EngineLv3);
    EXPECT_TRUE(GarageSpotComponentSystem::IsActivate(Spots()));
}

INSTANTIATE_TEST_SUITE_P(MergeOrExchange, FeatureGateTest, ::testing::Bool());

// ---- the widget

class CarWidgetTest : public CarWidgetFixture {};

TEST_F(CarWidgetTest, DropsReachTheSlotOnlyForPartsOfThePlayersBoard) {
    Empty(EquipmentType::Engine);
    Platform::Node* node = Host().CreateNode("Dragged");
    auto* dragged = node->AddComponent<Draggable>();
    // The drop handler gets only the dragged node; this component is what links the node to a
    // board cell.
    auto* id = node->AddComponent<SceneObjectEntityIdComponent>();
    struct Case {
        const char* name;
        bool canDrag;
        bool hasDragged;
        int32_t cellPart; // -1: the car, not a cell
        int32_t fitted;
    };
    // Each row but the last breaks one condition, and the slot must stay empty. The accepted part
    // comes last because it fills the slot that the other rows expect to find empty.
    for (const Case& c : {Case{"drag disabled", false, true, EngineLv2, 0}, Case{"nothing dragged", true, false, EngineLv2, 0},
                          Case{"not a board cell", true, true, -1, 0}, Case{"empty cell", true, true, 0, 0},
                          Case{"not a part", true, true, NotAPart, 0}, Case{"a part", true, true, EngineLv2, EngineLv2}}) {
        SCOPED_TRACE(c.name);
        DragDropComponent::Instance->CanDrag = c.canDrag;
        // A negative number stands for an entity that is no cell, for which the car serves; 0
        // gives a cell without a part.
        Entity* target = c.cellPart < 0 ? static_cast<Entity*>(&Car()) : &Cell(c.cellPart);
        // One dragged node serves all rows and is pointed at the row's entity each time.
        id->Set(target);
        ESEquipmentSystem::OnEquipmentDrop(Widget(), nullptr, c.hasDragged ? dragged : nullptr);
        Frames(2);
        EXPECT_EQ(FittedId(EquipmentType::Engine), c.fitted);
    }
}

TEST_F(CarWidgetTest, LevelLabelsShowOnlyFilledSlots) {
    for (EquipmentType type : {EquipmentType::Engine, EquipmentType::Frame, EquipmentType::Wheels}) Empty(type);
    // The labels are redrawn here explicitly, because the slots were changed directly and not
    // through a drop.
    ESEquipmentSystem::Refresh(Widget());
    auto labels = [&] {
        return std::vector<std::string>{Shown(WidgetView().E_EngineLevelTextText()), Shown(WidgetView().E_TailLevelTextText()),
                                        Shown(WidgetView().E_TireLevelTextText())};
    };
    EXPECT_EQ(labels(), (std::vector<std::string>{"", "", ""}));
    // Filling one slot must bring up its own label and leave the other two hidden.
    Fit(EngineLv4);
    ESEquipmentSystem::Refresh(Widget());
    EXPECT_EQ(labels(), (std::vector<std::string>{"Lv.4", "", ""}));
}

TEST_F(CarWidgetTest, LabelsAreOpaqueWhileDraggingAndTheDriftFollowsTheDrop) {
    EXPECT_FLOAT_EQ(LabelAlpha(), 0.5f);
    DragDropComponentSystem::SetOnDrag(true);
    // The alpha is read only after enough frames for the fade to have ended; the same holds for
    // the other 70-frame waits.
    Frames(70);
    EXPECT_FLOAT_EQ(LabelAlpha(), 1.0f);
    EXPECT_TRUE(AnimCalls().empty()) << "a drag start plays nothing";
    DragDropComponentSystem::SetOnDrag(false);
    Frames(70);
    EXPECT_FLOAT_EQ(LabelAlpha(), 0.5f);
    // The drift is expected only after the drag has ended; the start of the drag played nothing.
    EXPECT_EQ(CurrentAnim(), "world_drift loop");
}

TEST_F(CarWidgetTest, TheWorldShowsTheWidgetAndTheSpeedUpTapWorksOnlyThere) {
    Platform::Node* root = WidgetView().uiTransform.Get();
    IdleTapComponent& tap = *WorldComponentSystem::GetTap(*WorldComponentSystem::Of(Current()));
    // The tap is activated while the world is still hidden, so the ignored press below is due to
    // the hidden world and not to an inactive tap.
    IdleTapComponentSystem::Activate(tap);
    EXPECT_FALSE(root->ActiveSelf()) << "hidden until the world shows";
    // Invokes the click handler directly, so it runs even while the button's root is hidden and
    // the handler itself has to refuse.
    auto press = [&] { WidgetView().E_SpeedUpBtnButton()->onClick.Invoke(); };
    press();
    EXPECT_EQ(Vibrations(), 0u);
    EXPECT_EQ(tap.count, 0);

    ShowWorld();
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(CurrentAnim(), "world_drift loop");
    Frames(2);
    ClearCalls(); // the world's music
    press();
    Frames(2);
    EXPECT_EQ(Vibrations(), 2u);
    EXPECT_EQ(Sounds(""), 1u);
    // The press made while hidden was dropped and not saved up, so the count is 1 and not 2.
    EXPECT_EQ(tap.count, 1);

    HideWorld();
    EXPECT_FALSE(root->ActiveSelf());
    // Hiding the world also ends the drift loop that showing it had started.
    EXPECT_EQ(CurrentAnim(), "");
}

TEST_F(CarWidgetTest, TheEndOfATapFadesTheLabelsBack) {
    // Raises the labels to full alpha. The drag is never ended in this test, so their return to
    // 0.5 must come from TapFinish.
    DragDropComponentSystem::SetOnDrag(true);
    Frames(70);
    IdleTapComponent& tap = *WorldComponentSystem::GetTap(*WorldComponentSystem::Of(Current()));
    IdleTapComponentSystem::Activate(tap);
    IdleTapComponentSystem::OnTap(tap, true);
    IdleTapComponentSystem::TapFinish(tap);
    Frames(70);
    EXPECT_FLOAT_EQ(LabelAlpha(), 0.5f);
}

} // namespace

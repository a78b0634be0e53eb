// The merge window in the booted game: its first build, drops on cells and on the bin, and the
// merge as the finger sees it.
#include "../MergeWindowFixture.h"

#include "blocks/items/ItemHelper.h"
#include "core/SaveIOComponent.h"
#include "merge/MergeHelper.h"
#include "support/AllocationCounter.h"
#include "tables/NumberUnitConversion.h"
#include "tables/Tables.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/Draggable.h"
#include "ui/window/DraggableComponent.h"
#include "ui/window/Droppable.h"
#include "ui/window/DroppableComponent.h"

#include <algorithm>
#include <climits>

using namespace Quarvel;

namespace {

// Works the merge window through the pointer router and, for drops it must refuse, through its
// drop handlers directly. Each test places parts with Put, performs a drag or a drop, runs frames,
// and then compares the board's cells with the widgets on them, since both sides have to agree
// after a move, a swap, a merge or a sale. Widget pointers or instance ids taken beforehand tell
// whether a widget was kept and moved or made anew.
class MergeWindowTest : public MergeTest::MergeWindowFixture {};

TEST_F(MergeWindowTest, TheFirstShowPutsTheNthGroupAndCellOnTheNthSlotGroupsFirst) {
    UIMerge& window = *Window();
    ASSERT_EQ(window.gridGroupDict.size(), Board().groupChildDict.size());
    ASSERT_EQ(window.gridDict.size(), Board().childDict.size());
    Platform::Node& groupSlots = View().EG_MergeGridGroupGroup()->GetNode();
    Platform::Node& cellSlots = View().EG_MergeGridGroup()->GetNode();
    // Counts along with the dictionary, so the widget of the n-th entry must sit on the n-th child
    // of the slot node, whatever the entry's id is.
    size_t n = 0;
    int64_t lastGroup = 0;
    for (const auto& [id, group] : Board().groupChildDict) {
        ESMergeGridGroup* widget = window.gridGroupDict.Find(id)->get();
        EXPECT_EQ(ESMergeGridGroupSystem::View(*widget)->uiTransform.Get(), groupSlots.Child(n++)) << "group " << id;
        EXPECT_EQ(widget->data.get(), group.get());
        lastGroup = std::max(lastGroup, widget->InstanceId());
    }
    n = 0;
    int64_t firstCell = INT64_MAX;
    for (const auto& [id, grid] : Board().childDict) {
        ESMergeGrid* widget = GridWidget(id);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(ESMergeGridSystem::View(*widget)->uiTransform.Get(), cellSlots.Child(n++)) << "cell " << id;
        EXPECT_EQ(widget->data.get(), grid.get());
        firstCell = std::min(firstCell, widget->InstanceId());
    }
    // Takes instance ids to grow as objects are made. Groups 11 and 12 with cells 13 and 14 pass,
    // as 12 < 13; a group made after the first cell, say 14 against 12, fails.
    EXPECT_LT(lastGroup, firstCell) << "every group widget is made before the first cell widget";
}

TEST_F(MergeWindowTest, ASecondShowRebuildsNothingAndAllocatesNothing) {
    Put(1, 1001);
    ESItem* before = ItemWidget(1);
    const size_t widgets = Window()->gridDict.size();
    UIComponentSystem::HideWindow(Windows(), &UIMerge::StaticType());
    game.RunFrames(1);
    // Starts after the window is hidden, so only the second ShowWindowAsync is counted. The count
    // is read before ShowWindow below, whose own work is not part of the promise.
    TestSupport::AllocationCounter counter;
    KivTask<> again = UIMergeSystem::ShowWindowAsync(Ref<UIMerge>(*Window()), nullptr);
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(counter.Count(), 0u);
    KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow<UIMerge>(Ref<UIComponent>(Windows()));
    game.RunFrames(2);
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_EQ(Window()->gridDict.size(), widgets);
    // The same widget object as before, so the part in cell 1 was not built again.
    EXPECT_EQ(ItemWidget(1), before);
}

// A drop that the window refuses: the part goes home and the board is as it was.
TEST_F(MergeWindowTest, DropsOnCellsMoveSwapOrSendThePartHome) {
    struct Case {
        const char* what;
        int32_t from;
        int32_t to;
        enum { Move, Swap, Home } outcome;
    };
    // Cell 1 holds 1001 and cell 2 holds 2001 in each row; only the target differs. Cell 3 is open
    // and empty, and cell 7 is still locked.
    const Case cases[] = {
        {"an empty cell", 1, 3, Case::Move},
        {"a part it does not merge with", 1, 2, Case::Swap},
        {"a locked cell", 1, 7, Case::Home},
        {"its own cell", 1, 1, Case::Home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearBoard();
        Put(1, 1001);
        Put(2, 2001);
        // Parts and widgets are remembered before the drop, so the checks below can tell a moved
        // object from a new one with the same content.
        Item* dragged = Cell(c.from).item.get();
        Item* other = Cell(2).item.get();
        ESItem* widget = ItemWidget(c.from);
        ESItem* otherWidget = ItemWidget(2);
        // Away and back, so that a drop on its own cell is a drag too.
        Platform::PointerRouter& pointers = game.Host().Pointers();
        const Platform::Vec2 start = pointers.ScreenPointOf(*ItemNode(c.from));
        const Platform::Vec2 end = pointers.ScreenPointOf(*DropNode(c.to));
        pointers.FingerDown(0, start);
        pointers.FingerMove(0, start + Platform::Vec2{60, 0});
        EXPECT_TRUE(DragDropComponentSystem::OnDrag());
        pointers.FingerMove(0, end);
        pointers.FingerUp(0, end);
        game.RunFrames(2);
        EXPECT_FALSE(DragDropComponentSystem::OnDrag());
        switch (c.outcome) {
        case Case::Move:
            EXPECT_EQ(Cell(c.to).item.get(), dragged);
            EXPECT_EQ(Cell(c.from).item, nullptr);
            EXPECT_EQ(ItemWidget(c.to), widget);
            EXPECT_EQ(ItemWidget(c.from), nullptr);
            // The widget is hung under the new cell's drop node; a cell that only pointed to it
            // would leave it drawn at the old place.
            EXPECT_EQ(widget->sceneObject->Parent(), DropNode(c.to));
            break;
        case Case::Swap:
            EXPECT_EQ(Cell(c.to).item.get(), dragged);
            EXPECT_EQ(Cell(c.from).item.get(), other);
            EXPECT_EQ(ItemWidget(c.to), widget);
            // Both widgets change places along with their parts, and neither is rebuilt.
            EXPECT_EQ(ItemWidget(c.from), otherWidget);
            EXPECT_EQ(otherWidget->sceneObject->Parent(), DropNode(c.from));
            EXPECT_EQ(widget->sceneObject->Parent(), DropNode(c.to));
            break;
        case Case::Home:
            EXPECT_EQ(Cell(c.from).item.get(), dragged);
            EXPECT_EQ(ItemWidget(c.from), widget);
            EXPECT_EQ(widget->sceneObject->Parent(), DropNode(c.from));
            // Being back under its own cell is not enough: the offset left by the drag has to be
            // undone as well.
            EXPECT_EQ(widget->sceneObject->LocalPosition().x, 0);
            break;
        }
    }
}

// Drops the window itself refuses, handed to it as the platform would.
TEST_F(MergeWindowTest, ABoxedTargetOrDraggingSwitchedOffKeepsTheBoard) {
    struct Case {
        const char* what;
        bool box;
        bool canDrag;
    };
    const Case cases[] = {{"a cell with a gift box", true, true}, {"dragging switched off", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearBoard();
        Put(1, 1001);
        // Two equal parts, which would merge if the drop were accepted. Cell 2 still holding 1001
        // and cell 1 still being filled therefore prove the refusal.
        Put(2, 1001);
        if (c.box) Cell(2).boxGiftId = 1;
        DragDropComponent::Instance->CanDrag = c.canDrag;
        Droppable* target = GridWidget(2)->GetComponent<DroppableComponent>()->Droppable.Get();
        auto* dragged = ItemNode(1)->GetComponent<Draggable>();
        UIMergeSystem::OnGridDrop(*Window(), target, dragged);
        game.RunFrames(2);
        // CanDrag belongs to a shared instance, so it is set back before the checks and before the
        // next row.
        DragDropComponent::Instance->CanDrag = true;
        Cell(2).boxGiftId = 0;
        EXPECT_NE(Cell(1).item, nullptr);
        EXPECT_EQ(Cell(2).item->configId, 1001);
        EXPECT_NE(ItemWidget(1), nullptr);
    }
}

TEST_F(MergeWindowTest, AMergeTakesTheDraggedWidgetAtOnceAndShowsTheResultAfterTheAnimation) {
    Put(1, 1001);
    Put(2, 1001);
    ESItem* target = ItemWidget(2);
    // The id is kept because the old widget is gone at the end, and a new one could be given the
    // same address; comparing pointers would then mislead.
    const int64_t targetId = target->InstanceId();
    auto* animation = target->sceneObject->GetComponent<Platform::UIAnimator>();
    ASSERT_NE(animation, nullptr);
    const float clip = animation->ClipLength(0);
    const size_t vibrations = Vibrations();
    const size_t merges = Sounds("ui/audio/SFX_Merge");
    Drag(ItemNode(1), DropNode(2));
    EXPECT_EQ(ItemWidget(1), nullptr) << "the dragged widget goes at once";
    EXPECT_EQ(ItemWidget(2), target);
    // Before the animation has played, the target widget is still the old one with its trigger
    // set, the board is busy and both cells are in use, which keeps other actions off them.
    EXPECT_TRUE(animation->IsTriggerSet(ESItemSystem::MergeTrigger));
    EXPECT_GT(Board().isBusying, 0);
    EXPECT_TRUE(Cell(1).IsUsing());
    EXPECT_TRUE(Cell(2).IsUsing());
    EXPECT_EQ(Sounds("ui/audio/SFX_Merge"), merges);
    // The clip length is in seconds: a clip of 0.5 gives 500 + 120 = 620 ms. The extra time and
    // the three frames leave room for the steps that follow the animation.
    RunMs(static_cast<int>(clip * 1000) + 120);
    game.RunFrames(3);
    EXPECT_EQ(Sounds("ui/audio/SFX_Merge"), merges + 1);
    // More than one above the old count means at least two vibrations.
    EXPECT_GT(Vibrations(), vibrations + 1) << "the merge vibrates at its start and after its animation";
    EXPECT_EQ(Board().isBusying, 0);
    EXPECT_FALSE(Cell(1).IsUsing());
    EXPECT_FALSE(Cell(2).IsUsing());
    EXPECT_EQ(Cell(2).item->configId, 1002);
    // Checked fatally, since the next lines read through the pointer.
    ASSERT_NE(ItemWidget(2), nullptr);
    EXPECT_NE(ItemWidget(2)->InstanceId(), targetId);
    EXPECT_EQ(ItemWidget(2)->data.get(), Cell(2).item.get());
    EXPECT_EQ(ItemWidget(2)->sceneObject->Parent(), DropNode(2));
}

TEST_F(MergeWindowTest, TheBinShowsTheAmountWhileDraggingAndPaysAtTheDrop) {
    Put(1, 1001);
    Cell(1).item->price = 2000;
    Platform::TextLabel* amount = View().E_MoneyTextRecycleLabel();
    EXPECT_FALSE(Shown(amount));
    Platform::PointerRouter& pointers = game.Host().Pointers();
    const Platform::Vec2 start = pointers.ScreenPointOf(*ItemNode(1));
    pointers.FingerDown(0, start);
    pointers.FingerMove(0, start + Platform::Vec2{40, 0});
    EXPECT_TRUE(Shown(amount));
    // The bin pays the part's price times RecycleMul; with a multiplier of 0.5, for example, 2000
    // would give 1000. The label and the payment are both held to this one value.
    const double value = 2000 * static_cast<double>(ItemHelper::LoadedTables().TbMergeConfig.RecycleMul);
    // Searches for the amount within the text, so the label may carry more than the number.
    EXPECT_NE(amount->Text().find(NumberUnitConversion::ToUnit(value, 1000, 3)), std::string::npos) << amount->Text();
    const double before = Money();
    const Platform::Vec2 bin = pointers.ScreenPointOf(View().E_RecycleBinImage()->GetNode());
    pointers.FingerMove(0, bin);
    pointers.FingerUp(0, bin);
    game.RunFrames(1);
    EXPECT_FALSE(Shown(amount));
    EXPECT_EQ(Cell(1).item, nullptr);
    EXPECT_EQ(ItemWidget(1), nullptr);
    EXPECT_DOUBLE_EQ(Money(), before + value) << "paid at the drop; the icons only fly";
    // The restart reads the money back from the save, so the payment must have been stored too and
    // not only shown.
    ASSERT_TRUE(game.Restart());
    EXPECT_DOUBLE_EQ(NumericHelper::GetMoney(Client()), before + value);
}

TEST_F(MergeWindowTest, TheBinIgnoresAnythingButAPartLiftedFromACell) {
    Put(1, 1001);
    Item* part = Cell(1).item.get();
    const double before = Money();
    Droppable* bin = View().E_RecycleBinImage()->GetNode().GetComponent<Droppable>();
    // A part still being built is no part to sell.
    part->isUsing = true;
    // Goes to the handler directly, so the bin itself has to refuse the part.
    UIMergeSystem::OnDropRecycleBin(*Window(), bin, ItemNode(1)->GetComponent<Draggable>());
    // Cleared before the second attempt, so that one can only be refused because of the object
    // dropped.
    part->isUsing = false;
    // A dragged object that names no cell of the board.
    Platform::Node* stranger = game.Host().CreateNode("Stranger");
    // It has a Draggable like a part's node, but nothing that ties it to a cell, so the handler
    // has to cope with finding no part.
    auto* drag = stranger->AddComponent<Draggable>();
    UIMergeSystem::OnDropRecycleBin(*Window(), bin, drag);
    game.RunFrames(2);
    EXPECT_EQ(Cell(1).item.get(), part);
    EXPECT_DOUBLE_EQ(Money(), before);
}

} // namespace

namespace {

// Quitting while a part's hint pass still waits: the pass ends with its clock and touches
// nothing that the shutdown took away.
TEST_F(MergeWindowTest, QuittingWhileAHintPassWaitsLogsNoError) {
    Put(1, 1001);
    // No frame runs between Put and Shutdown, so the delayed hint pass is still waiting when the
    // game goes down.
    const int errors = game.Log().Count(Platform::LogLevel::Error);
    game.Shutdown();
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), errors);
}

} // namespace

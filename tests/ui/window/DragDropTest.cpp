/*
 * Drags item widgets between cells with simulated fingers and checks the events, the final parent
 * and the shared drag state. A Draggable on the node reports the pointer, the DraggableComponent
 * bound to it moves the node under the drag root and back, and DragDropComponentSystem publishes
 * whether a drag is on. Recording events and the drop listener write steps to one journal, which
 * the tests empty before an action and compare after it, so the exact order counts. The watchers
 * are checked apart from the journal, by a run counter and the log.
 */
#include "../WindowFixture.h"

#include "blocks/items/Item.h"
#include "platform/Graphics.h"
#include "platform/PointerRouter.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/DragDropWatcherComponent.h"
#include "ui/window/Draggable.h"
#include "ui/window/DraggableComponent.h"
#include "ui/window/Droppable.h"
#include "ui/window/DroppableComponent.h"
#include "ui/window/MergeGridItemDragEvents.h"

#include <stdexcept>

using namespace Quarvel;
using namespace uitest;
using Platform::Node;
using Steps = std::vector<std::string>;

namespace {

// Carries no data: it is the parent entity of a DraggableComponent, and its Id is the number in
// the "begin" and "end" steps.
class TestItemWidget final : public Entity {
    KIV_ENTITY(TestItemWidget)
};
class TestDropTarget final : public Entity {
    KIV_ENTITY(TestDropTarget)
};

// The journal is static and shared with the window fixture; while quiet is set, steps are dropped.
void Record(std::string step) {
    if (!WindowJournal::quiet) WindowJournal::steps.push_back(std::move(step));
}

class DragDropArgRecord final : public AEvent<DragDropArg> {
protected:
    KivTask<> Run(EntityScene&, DragDropArg a) override {
        Record(a.onDrag ? "arg:true" : "arg:false");
        co_return;
    }
};
class BeginDragRecord final : public AEvent<MergeGridItemBeginDragEvent> {
protected:
    KivTask<> Run(EntityScene&, MergeGridItemBeginDragEvent a) override {
        Record("begin " + std::to_string(a.data->Id));
        co_return;
    }
};
class EndDragRecord final : public AEvent<MergeGridItemEndDragEvent> {
protected:
    KivTask<> Run(EntityScene&, MergeGridItemEndDragEvent a) override {
        Record("end " + std::to_string(a.data->Id));
        co_return;
    }
};
// Throws on demand. The flag is static because watchers are registered by type and the tests hold
// no instance; it outlives a test, so SetUp resets it.
class ThrowingWatcher final : public IDragDropWatcher {
public:
    static inline bool fail = false;
    void Run(const DragDropArg&) override {
        if (fail) throw std::runtime_error("watcher failed");
    }
};
class LaterWatcher final : public IDragDropWatcher {
public:
    static inline int runs = 0;
    void Run(const DragDropArg&) override { ++runs; }
};

class DragDropTest : public WindowTest {
protected:
    void RegisterMore(TypeRegistry& r) override {
        r.Entity<Item>();
        r.Entity<TestItemWidget>();
        r.Entity<TestDropTarget>();
        r.Event<DragDropArgRecord>();
        r.Event<BeginDragRecord>();
        r.Event<EndDragRecord>();
        r.Attribute<DragDropWatcherAttribute, ThrowingWatcher>();
        // Keep this after ThrowingWatcher: the test of a failing watcher is about the ones that
        // come later.
        r.Attribute<DragDropWatcherAttribute, LaterWatcher>();
    }
    void SetUp() override {
        // Comes first, because the lines below use the client scene and the layers of the base
        // fixture.
        WindowTest::SetUp();
        ThrowingWatcher::fail = false;
        LaterWatcher::runs = 0;
        // Added before DragDropComponent, whose wake already publishes a state to the watchers.
        client->AddComponent<DragDropWatcherComponent>();
        client->AddComponent<DragDropComponent>();
        dragRoot = Stretched(layers[1]->AddChild("DragRoot"));
        grid1 = Cell("Grid1", {-300, 0});
        grid2 = Cell("Grid2", {300, 0});
        grid3 = Cell("Grid3", {0, 600});
        target = grid2->AddComponent<Droppable>();
        auto* targetEntity = client->AddChild<TestDropTarget>();
        DroppableComponentSystem::Load(*targetEntity->AddComponent<DroppableComponent>(), grid2, targetEntity);
        // The listener reads first and moveOnDrop when a drop happens, so it can be added before
        // the widgets exist.
        target->OnDropAction.AddListener([this](Droppable* on, Draggable* dropped) {
            Record(std::string("drop on ") + on->GetNode().Name() + (dropped != nullptr ? " of " + dropped->GetNode().Name() : ""));
            // Makes the second cell the item's home during the drop, so the end of the drag puts
            // it there and not back in the first.
            if (moveOnDrop) DraggableComponentSystem::SetGrid(*first, grid2);
        });
        first = Widget("Item1", grid1, firstItem);
        second = Widget("Item2", grid3, secondItem);
        // Throws away the steps recorded during the setup, so that a test starts with an empty
        // journal.
        TakeSteps();
        LaterWatcher::runs = 0; // the wake published one already
    }

    static Node* Stretched(Node* node) {
        auto* rect = node->AddComponent<Platform::RectTransform>();
        // Anchors at both corners with no extra size make the node as large as its parent.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->sizeDelta = {0, 0};
        return node;
    }
    Node* Cell(const char* name, Platform::Vec2 at) {
        Node* cell = layers[1]->AddChild(name);
        cell->AddComponent<Platform::Image>();
        // 200 wide with centres 600 apart, the cells in a row leave a gap, and a point in one
        // cannot hit the other.
        cell->Rect()->sizeDelta = {200, 200};
        cell->Rect()->anchoredPosition = at;
        return cell;
    }
    // An item widget in the cell, bound to a new item.
    DraggableComponent* Widget(const char* name, Node* cell, Item*& item) {
        Node* node = cell->AddChild(name);
        auto* image = node->AddComponent<Platform::Image>();
        node->Rect()->sizeDelta = {150, 150};
        auto* drag = node->AddComponent<Draggable>();
        // The graphic whose raycastTarget is switched off during a drag and on again after it.
        drag->graphic = image;
        auto* widget = client->AddChild<TestItemWidget>();
        auto* component = widget->AddComponent<DraggableComponent>();
        DraggableComponentSystem::Load(*component, node);
        // Names the parent for the time of a drag and the home cell to return to.
        DraggableComponentSystem::SetTrans(*component, dragRoot, cell);
        item = client->AddChild<Item>(int32_t{1001});
        component->item = item;
        return component;
    }
    std::string Id(const DraggableComponent* c) const { return std::to_string(c->Parent()->Id); }
    Platform::PointerRouter& Pointers() { return host.Pointers(); }
    Platform::Vec2 At(const Node& node) { return Pointers().ScreenPointOf(node); }
    // Both parts matter: a node can be back under its cell and still be displaced from the cell's
    // origin.
    static bool AtHome(const DraggableComponent* c, const Node* cell) {
        const Node& node = *c->templateTransform;
        return node.Parent() == cell && node.LocalPosition() == Platform::Vec3{0, 0, 0};
    }

    Node* dragRoot = nullptr;
    Node* grid1 = nullptr;
    Node* grid2 = nullptr;
    Node* grid3 = nullptr;
    Droppable* target = nullptr;
    DraggableComponent* first = nullptr;
    DraggableComponent* second = nullptr;
    Item* firstItem = nullptr;
    Item* secondItem = nullptr;
    bool moveOnDrop = false;
};

TEST_F(DragDropTest, EventOrderWithAndWithoutATarget) {
    struct Case {
        const char* what;
        bool onTarget;
        bool moveOnDrop;
        Steps steps;
        Node* home;
    };
    const std::string id = Id(first);
    const Case cases[] = {
        {"outside every target", false, false, {"arg:true", "begin " + id, "arg:false", "end " + id}, grid1},
        {"on a target", true, false, {"arg:true", "begin " + id, "arg:false", "drop on Grid2 of Item1", "arg:false", "end " + id}, grid1},
        {"on a target that takes it", true, true, {"arg:true", "begin " + id, "arg:false", "drop on Grid2 of Item1", "arg:false", "end " + id}, grid2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the item back in the first cell, so no case depends on where the one before left
        // it.
        DraggableComponentSystem::SetTrans(*first, dragRoot, grid1);
        moveOnDrop = c.moveOnDrop;
        TakeSteps();
        Platform::Vec2 to = c.onTarget ? At(*grid2) : Platform::Vec2{100, 100};
        Platform::DragResult result = Pointers().Drag(At(*first->templateTransform), to, 5);
        EXPECT_TRUE(result.began);
        EXPECT_EQ(TakeSteps(), c.steps);
        EXPECT_TRUE(AtHome(first, c.home));
        EXPECT_TRUE(first->Drag->graphic->raycastTarget);
        EXPECT_FALSE(DragDropComponentSystem::OnDrag());
    }
}

TEST_F(DragDropTest, TheItemFollowsTheFingerUnderTheDragRoot) {
    Platform::Vec2 start = At(*first->templateTransform);
    Pointers().FingerDown(0, start);
    Pointers().FingerMove(0, start + Platform::Vec2{40, 0});
    Pointers().FingerMove(0, {200, 300});
    EXPECT_EQ(first->templateTransform->Parent(), dragRoot);
    EXPECT_TRUE(DragDropComponentSystem::OnDrag());
    // The carried graphic lies under the finger; as a raycast target it would cover the drop
    // target below.
    EXPECT_FALSE(first->Drag->graphic->raycastTarget);
    Platform::Vec2 now = At(*first->templateTransform);
    EXPECT_NEAR(now.x, 200, 0.5);
    EXPECT_NEAR(now.y, 300, 0.5);
    Pointers().FingerUp(0, {200, 300});
    EXPECT_TRUE(AtHome(first, grid1));
}

TEST_F(DragDropTest, SecondFingerIsRefusedSilently) {
    Platform::Vec2 start = At(*first->templateTransform);
    Pointers().FingerDown(0, start);
    Pointers().FingerMove(0, start + Platform::Vec2{40, 0});
    // Drops the steps of the first finger's begin, so whatever follows comes from the second
    // finger.
    TakeSteps();
    Platform::Vec2 other = At(*second->templateTransform);
    Pointers().FingerDown(1, other);
    Pointers().FingerMove(1, other + Platform::Vec2{60, 0});
    Pointers().FingerMove(1, At(*grid2));
    // Released over a real drop target, and still no drop may be recorded, as this finger never
    // began a drag.
    Pointers().FingerUp(1, At(*grid2));
    EXPECT_EQ(TakeSteps(), Steps{});
    EXPECT_TRUE(AtHome(second, grid3));
    EXPECT_TRUE(DragDropComponentSystem::OnDrag()); // the first drag goes on
    Pointers().FingerMove(0, {100, 100});
    Pointers().FingerUp(0, {100, 100});
    EXPECT_EQ(TakeSteps(), (Steps{"arg:false", "end " + Id(first)}));
    EXPECT_TRUE(AtHome(first, grid1));
}

TEST_F(DragDropTest, UndraggableItemIsRefusedAtItsBegin) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*spoil)(Item& item);
    };
    const Case cases[] = {
        {"its widget is being built", [](Item& item) { item.isUsing = true; }},
        {"it is disposed", [](Item& item) { item.Dispose(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils its item for good, so it gets a new one.
        Item* item = client->AddChild<Item>(int32_t{1001});
        first->item = item;
        c.spoil(*item);
        TakeSteps();
        Platform::DragResult result = Pointers().Drag(At(*first->templateTransform), At(*grid2), 5);
        EXPECT_FALSE(result.began);
        EXPECT_EQ(TakeSteps(), Steps{});
        EXPECT_TRUE(AtHome(first, grid1));
        EXPECT_FALSE(DragDropComponentSystem::OnDrag());
    }
}

TEST_F(DragDropTest, ThrowingWatcherIsLoggedAndTheLaterOnesRun) {
    ThrowingWatcher::fail = true;
    Pointers().Drag(At(*first->templateTransform), {100, 100}, 5);
    // One drag released off a target publishes twice, true and then false, so there are two runs
    // and two logged errors.
    EXPECT_EQ(LaterWatcher::runs, 2);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "watcher failed"), 2);
    EXPECT_TRUE(AtHome(first, grid1));
}

TEST_F(DragDropTest, EveryAssignmentPublishes) {
    DragDropComponentSystem::SetOnDrag(false);
    // Repeats the same value on purpose: the setter does not compare it with the current state
    // before publishing.
    DragDropComponentSystem::SetOnDrag(false);
    EXPECT_EQ(TakeSteps(), (Steps{"arg:false", "arg:false"}));
    EXPECT_EQ(LaterWatcher::runs, 2);
}

TEST_F(DragDropTest, DisposedBindingsLetGoOfTheBehaviours) {
    // Taken before the disposal, since the component that holds it goes with its parent. The node
    // and its Draggable stay, so the listener counts can still be read.
    Platform::Handle<Draggable> drag = first->Drag;
    first->Parent()->Dispose();
    EXPECT_EQ(drag->OnBeginDragAction.ListenerCount(), 0u);
    EXPECT_EQ(drag->OnEndDragAction.ListenerCount(), 0u);
}

} // namespace

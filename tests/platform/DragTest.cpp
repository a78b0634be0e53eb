/*
 * Drives synthetic touches through a host's pointer router and checks which handlers hear them,
 * and in what order. The fixture builds a canvas with two overlapping drop targets and one
 * draggable image, whose handlers write to one shared log, so a test can compare calls across
 * objects as a list of strings. Some tests run a complete gesture in one call; others press and
 * move fingers one by one or queue touches for the next frame. The log outlives a test, so the
 * fixture clears it before building the scene.
 */
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;
using namespace uitest;

namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Follows the pointer like the game's draggable items: its graphic stops catching touches while
// it is dragged, so the drop target under it can be hit.
struct DragItem : Behaviour, BeginDragHandler, DragHandler, EndDragHandler {
    // Set before the gesture starts; it makes OnBeginDrag refuse the drag.
    bool cancel = false;
    void OnBeginDrag(PointerEventData& data) override {
        Log().push_back("begin");
        // Clearing pointerDrag calls the drag off: no drag, drop or end call follows. The early
        // return must leave raycastTarget on, because the OnEndDrag that would restore it never
        // comes.
        if (cancel) {
            data.pointerDrag = nullptr;
            return;
        }
        GetComponent<Image>()->raycastTarget = false;
    }
    void OnDrag(PointerEventData& data) override {
        Log().push_back("drag");
        // The pointer position is stored unconverted, so the item sits right under the pointer at
        // release and would be hit before the targets if it still caught touches.
        GetNode().Rect()->anchoredPosition = data.position;
    }
    void OnEndDrag(PointerEventData&) override {
        Log().push_back("end");
        GetComponent<Image>()->raycastTarget = true;
    }
};

struct DropTarget : Behaviour, DropHandler {
    void OnDrop(PointerEventData& data) override {
        // With a drag in progress the entry reads "drop:Upper:Item"; a null pointerDrag leaves out
        // the last part.
        Log().push_back("drop:" + GetNode().Name() + (data.pointerDrag ? ":" + data.pointerDrag->Name() : ""));
    }
};

class DragTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        canvas = MakeCanvas(host, "Canvas");
        // Both targets are 300 by 300 and 50 apart on each axis, so they share a 250 by 250 area
        // where sibling order decides the hit.
        lower = MakeImage(canvas, "Lower", {800, 800}, {300, 300})->GetNode().AddComponent<DropTarget>();
        upper = MakeImage(canvas, "Upper", {850, 850}, {300, 300})->GetNode().AddComponent<DropTarget>();
        Image* image = MakeImage(canvas, "Item", {200, 200}, {100, 100});
        item = image->GetNode().AddComponent<DragItem>();
    }
    // Each test gets a new fixture and so a new host. The raw pointers below aim into its node
    // tree and are good only while it lives.
    Host host;
    Node* canvas = nullptr;
    DropTarget* lower = nullptr;
    DropTarget* upper = nullptr;
    DragItem* item = nullptr;
};

TEST_F(DragTest, BeginMovesDropOnTheTopmostTargetThenEnd) {
    DragResult result = host.Pointers().DragNode(&item->GetNode(), &upper->GetNode(), 3);
    EXPECT_TRUE(result.began);
    EXPECT_EQ(result.dragged.Get(), &item->GetNode());
    // Upper is the later sibling, so it is above Lower where they overlap.
    EXPECT_EQ(result.dropTarget.Get(), &upper->GetNode());
    // Three moves give three "drag" entries. The drop comes before the end, so pointerDrag still
    // names the item in OnDrop and the item has not yet started catching touches again.
    std::vector<std::string> expected{"begin", "drag", "drag", "drag", "drop:Upper:Item", "end"};
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(host.FrameCount(), 4); // one frame before each move and before the release
    EXPECT_EQ(item->GetNode().Rect()->anchoredPosition, (Vec2{850, 850}));
}

TEST_F(DragTest, CancelAtBeginSuppressesTheRest) {
    item->cancel = true;
    DragResult result = host.Pointers().DragNode(&item->GetNode(), &lower->GetNode(), 3);
    // OnBeginDrag did run, as the log shows, but a refused drag is reported as not begun.
    EXPECT_FALSE(result.began);
    EXPECT_FALSE(result.dropTarget);
    EXPECT_EQ(Log(), std::vector<std::string>{"begin"});
}

TEST_F(DragTest, ADropOutsideEveryTargetOnlyEnds) {
    // The release point is far above both targets, so there is nothing to drop on, yet the item
    // must still hear the end to restore its raycastTarget.
    DragResult result = host.Pointers().Drag({200, 200}, {200, 2000}, 2);
    EXPECT_TRUE(result.began);
    EXPECT_FALSE(result.dropTarget);
    EXPECT_EQ(Log(), (std::vector<std::string>{"begin", "drag", "drag", "end"}));
}

TEST_F(DragTest, SmallMovesStayATapAndClick) {
    struct Clicky : Behaviour, PointerClickHandler {
        int clicks = 0;
        void OnPointerClick(PointerEventData&) override { ++clicks; }
    };
    // Added to the node that also has the drag handlers, so the same press could become either a
    // drag or a click.
    auto* clicky = item->GetNode().AddComponent<Clicky>();
    // The pointer travels 5 across and 3 up, about 5.8 in all, so the release counts as a click
    // and OnBeginDrag is never called.
    host.Pointers().Drag({200, 200}, {205, 203}, 2); // under the drag threshold
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(clicky->clicks, 1);
}

TEST_F(DragTest, TwoFingersAreTrackedAtOnce) {
    PointerRouter& input = host.Pointers();
    std::vector<std::string> seen;
    input.onFingerDown.AddListener([&](const Finger& f) { seen.push_back("down" + std::to_string(f.index)); });
    input.onFingerMove.AddListener([&](const Finger& f) { seen.push_back("move" + std::to_string(f.index)); });
    input.onFingerUp.AddListener([&](const Finger& f) { seen.push_back("up" + std::to_string(f.index)); });
    Button* a = MakeButton(canvas, "A", {300, 2000});
    Button* b = MakeButton(canvas, "B", {900, 2000});
    int clicksA = 0, clicksB = 0;
    a->onClick.AddListener([&] { ++clicksA; });
    b->onClick.AddListener([&] { ++clicksB; });

    input.FingerDown(0, {200, 200}); // the drag item
    input.FingerDown(1, {300, 2000});
    ASSERT_EQ(input.ActiveFingers().size(), 2u);
    input.FingerMove(0, {500, 500});
    input.FingerMove(0, {800, 800});
    // Drag state belongs to the pointer: finger 0 drags while finger 1 is still just pressing A.
    EXPECT_TRUE(input.Pointer(0)->dragging);
    EXPECT_FALSE(input.Pointer(1)->dragging);
    EXPECT_EQ(input.GetFinger(0)->screenPosition, (Vec2{800, 800}));
    EXPECT_EQ(input.GetFinger(0)->startScreenPosition, (Vec2{200, 200}));
    EXPECT_EQ(input.GetFinger(1)->screenPosition, (Vec2{300, 2000}));
    input.FingerUp(1, {300, 2000});
    EXPECT_EQ(clicksA, 1);
    // Index 1 is used again while finger 0 is still down; the new press must reach B and carry
    // nothing over from A.
    input.FingerDown(1, {900, 2000});
    input.FingerUp(1, {900, 2000});
    EXPECT_EQ(clicksB, 1);
    input.FingerUp(0, {800, 800});
    EXPECT_TRUE(input.ActiveFingers().empty());
    std::vector<std::string> expected{"down0", "down1", "move0", "move0", "up1", "down1", "up1", "up0"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Log().back(), "end");
}

TEST_F(DragTest, QueuedTouchesArriveInTheInputStepBeforeUpdates) {
    struct Watch : Behaviour {
        std::vector<size_t> fingersSeen;
        void Update() override { fingersSeen.push_back(Host::Get().Pointers().ActiveFingers().size()); }
    };
    auto* watch = host.CreateNode("W")->AddComponent<Watch>();
    host.Pointers().Queue(TouchPhase::Down, 0, {200, 200});
    EXPECT_TRUE(host.Pointers().ActiveFingers().empty());
    host.RunFrames(1);
    host.Pointers().Queue(TouchPhase::Up, 0, {200, 200});
    host.RunFrames(1);
    // Down is applied before the first Update, which sees one finger, and Up before the second,
    // which sees none. Handling the queue after the updates would give {0, 1}.
    EXPECT_EQ(watch->fingersSeen, (std::vector<size_t>{1, 0}));
}

} // namespace

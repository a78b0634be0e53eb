/*
 * Turns finger positions into pointer events on scene nodes. A touch, direct or taken from the
 * queue, updates its Finger record, informs the finger listeners, then raycasts and calls the
 * handlers found at or above the hit node. State is kept per finger index: fingers_ and pointers_
 * hold it from down to up, and FingerUp then moves the pointer state into released_. The press,
 * tap and drag entry points drive the same down, move and up methods and read released_ afterwards
 * to learn what the gesture did.
 */
#include "platform/PointerRouter.h"

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/PointerRouting.h"
#include "platform/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace Platform {

namespace {

using detail::HandlerNode;
using detail::Receives;

template <class H>
bool Execute(Node* node, PointerEventData& data, void (H::*call)(PointerEventData&)) {
    if (node == nullptr || node->IsDestroyed()) return false;
    // Most nodes an event passes (the enter and exit chains) have no handler: look before copying.
    if (detail::FirstHandler<H>(*node) == nullptr) return false;
    // A copy: a handler may add or remove components.
    std::vector<Component*> components;
    for (size_t i = 0; i < node->ComponentCount(); ++i) components.push_back(node->ComponentAt(i));
    bool handled = false;
    for (Component* c : components) {
        H* handler = ComponentCast<H>(c);
        // Asked again just before each call, so a component disabled by an earlier handler in this
        // loop gets no event.
        if (handler == nullptr || !Receives(*c)) continue;
        // Set before the call: a handler that throws still counts as having handled the event, so
        // FingerUp records its click.
        handled = true;
        try {
            (handler->*call)(data);
        } catch (const std::exception& e) {
            Log(LogLevel::Error, "pointer event of " + c->ClassName() + " failed: " + e.what());
        }
    }
    return handled;
}

template <class H>
Node* ExecuteHierarchy(Node* node, PointerEventData& data, void (H::*call)(PointerEventData&)) {
    // Only the nearest node with a receiving handler gets the event; it does not travel further
    // up.
    Node* target = HandlerNode<H>(node);
    if (target != nullptr) Execute<H>(target, data, call);
    return target;
}

// A graphic under the point, in draw order.
struct Hit {
    Node* node;
    Graphic* graphic;
    int sortingOrder;
    int depth;
    bool overlay; // on a screen overlay, which draws after the world and its canvases
    // Drawn (and so hit) above `other`.
    bool Above(const Hit& other) const {
        // An overlay hit of order 0 beats a world canvas hit of order 10. Within the same group
        // order 3 beats 2, and equal orders fall to the depth, where 7 beats 4.
        if (overlay != other.overlay) return overlay;
        return sortingOrder != other.sortingOrder ? sortingOrder > other.sortingOrder : depth > other.depth;
    }
};

// Calls visit(hit) for every graphic under the point, in draw order.
template <class F>
void CollectHits(const Node& node, Vec2 screen, int& depth, F& visit) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        auto* g = ComponentCast<Graphic>(node.ComponentAt(i));
        if (g == nullptr) continue;
        // Counted for every graphic, hit or not, and before the children are visited, so a child
        // numbers higher than its parent and a later sibling's tree higher than an earlier one's.
        int order = ++depth;
        if (!g->Raycast(screen)) continue;
        Canvas* canvas = g->GetCanvas();
        const bool overlay = canvas == nullptr || canvas->RootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay;
        visit(Hit{const_cast<Node*>(&node), g, canvas ? canvas->EffectiveSortingOrder() : 0, order, overlay});
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const Node* child = node.Child(i);
        if (child->ActiveSelf()) CollectHits(*child, screen, depth, visit);
    }
}

template <class F>
void CollectHits(const Host& host, Vec2 screen, F&& visit) {
    // One counter runs through all roots, so graphics of different roots can be compared by depth
    // too.
    int depth = 0;
    for (size_t i = 0; i < host.RootCount(); ++i)
        if (Node* root = host.RootAt(i); root->ActiveSelf()) CollectHits(*root, screen, depth, visit);
}

RaycastHit ToRaycastHit(const Hit& hit, Vec2 screen) { return {hit.node, hit.graphic, screen, hit.sortingOrder, hit.depth}; }

} // namespace

std::vector<RaycastHit> PointerRouter::RaycastAll(Vec2 screen) const {
    std::vector<Hit> hits;
    CollectHits(host_, screen, [&](const Hit& hit) { hits.push_back(hit); });
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.Above(b); });
    std::vector<RaycastHit> out;
    out.reserve(hits.size());
    for (const Hit& hit : hits) out.push_back(ToRaycastHit(hit, screen));
    return out;
}

// The first hit of RaycastAll, without the list: every finger move asks for it.
RaycastHit PointerRouter::TopHit(Vec2 screen) const {
    std::optional<Hit> top;
    CollectHits(host_, screen, [&](const Hit& hit) {
        // Uses the same ordering as the sort in RaycastAll; the two must stay in step or the
        // routed node would differ from the listed first hit.
        if (!top || hit.Above(*top)) top = hit;
    });
    return top ? ToRaycastHit(*top, screen) : RaycastHit{};
}

Node* PointerRouter::TopmostAt(Vec2 screen) const { return TopHit(screen).node.Get(); }

// ---- fingers

void PointerRouter::FingerDown(int index, Vec2 position) {
    // A down for an index that is still held first finishes the old gesture at its last position,
    // so that press gets its up before the new one begins.
    if (fingers_.count(index)) FingerUp(index, fingers_[index].screenPosition);
    Finger finger{index, position, position, position, 0};
    fingers_[index] = finger;
    onFingerDown.Invoke(finger);

    PointerState& state = pointers_[index];
    state = PointerState{};
    PointerEventData& data = state.data;
    data.pointerId = index;
    data.position = data.pressPosition = position;
    data.eligibleForClick = true;
    data.pointerCurrentRaycast = data.pointerPressRaycast = TopHit(position);
    Node* over = data.pointerCurrentRaycast.node.Get();
    data.pressEventCamera = over ? EventCameraOf(*over) : nullptr;
    // Enter handlers run before the down handler.
    Hover(data, over);
    // The nearest down handler takes the press. Without one, the nearest click handler becomes the
    // press target but is not called yet. This matters at the up: a label with its own down
    // handler inside a button takes the press, so the button gets no click.
    Node* pressed = ExecuteHierarchy<PointerDownHandler>(over, data, &PointerDownHandler::OnPointerDown);
    if (pressed == nullptr) pressed = HandlerNode<PointerClickHandler>(over);
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    // Kept as a number so that Judge can still compare it when the press has destroyed the node.
    state.pressedId = pressed ? pressed->GetInstanceID() : 0;
    // The drag target is chosen here by DragHandler alone. Initialize, begin and end handlers are
    // then looked for on that same node, not on its parents.
    data.pointerDrag = HandlerNode<DragHandler>(over);
    if (Node* drag = data.pointerDrag.Get())
        Execute<InitializePotentialDragHandler>(drag, data, &InitializePotentialDragHandler::OnInitializePotentialDrag);
}

void PointerRouter::FingerMove(int index, Vec2 position) {
    auto f = fingers_.find(index);
    if (f == fingers_.end()) return;
    Finger copy = MoveFinger(f->second, position);
    onFingerMove.Invoke(copy);

    // Looked up only after the listeners ran: one of them may have lifted the finger, and FingerUp
    // erases the pointer.
    auto p = pointers_.find(index);
    if (p == pointers_.end()) return;
    PointerEventData& data = p->second.data;
    MovePointer(data, position);
    Hover(data, data.pointerCurrentRaycast.node.Get());
    ProcessDrag(data);
}

Finger PointerRouter::MoveFinger(Finger& finger, Vec2 position) {
    finger.lastScreenPosition = finger.screenPosition;
    finger.screenPosition = position;
    return finger;
}

void PointerRouter::MovePointer(PointerEventData& data, Vec2 position) const {
    // Must come before the position is overwritten, or the delta would be zero. From (10, 10) to
    // (14, 7) it is (4, -3).
    data.delta = position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = TopHit(position);
}

void PointerRouter::ProcessDrag(PointerEventData& data) {
    if (data.pointerDrag.Get() == nullptr) return;
    if (!data.dragging) {
        // Straight distance from the press point, not the path travelled. With a threshold of 10,
        // an offset of (6, 8) has length 10 and starts the drag, while (6, 7), about 9.2, still
        // waits.
        float moved = (data.position - data.pressPosition).Length();
        if (data.useDragThreshold && moved < pixelDragThreshold) return;
        Execute<BeginDragHandler>(data.pointerDrag.Get(), data, &BeginDragHandler::OnBeginDrag);
        data.dragging = true;
    }
    // Read again because the begin handler may have cleared it. The dragging flag stays true in
    // that case, so code that asks whether a drag is running must check pointerDrag as well.
    Node* drag = data.pointerDrag.Get();
    if (drag == nullptr) return; // cancelled at the begin
    // When the drag belongs to another node than the press, the press ends here. Dragging a list
    // by one of its buttons sends the button its up now and rules out a click at release. Later
    // moves find pointerPress null, so the up is not sent twice. When both are the same node, the
    // press stays and a click is still possible.
    if (data.pointerPress.Get() != drag) {
        Execute<PointerUpHandler>(data.pointerPress.Get(), data, &PointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    Execute<DragHandler>(drag, data, &DragHandler::OnDrag);
}

void PointerRouter::FingerUp(int index, Vec2 position) {
    auto f = fingers_.find(index);
    if (f == fingers_.end()) return;
    Finger copy = MoveFinger(f->second, position);
    // Erased before listeners and handlers run, so they no longer see this finger as active and
    // its index is free for a new down.
    fingers_.erase(f);
    onFingerUp.Invoke(copy);

    auto p = pointers_.find(index);
    if (p == pointers_.end()) return;
    // Moved out of the map first, so a handler that puts the same finger down again gets a fresh
    // entry and does not disturb this release.
    PointerState state = std::move(p->second);
    pointers_.erase(p);
    PointerEventData& data = state.data;
    MovePointer(data, position);
    Node* over = data.pointerCurrentRaycast.node.Get();

    Node* press = data.pointerPress.Get();
    // The up goes to the pressed node wherever the finger is now. Click, drop, end of drag and the
    // exits follow in that order.
    Execute<PointerUpHandler>(press, data, &PointerUpHandler::OnPointerUp);
    Node* clickHandler = HandlerNode<PointerClickHandler>(over);
    // A click needs the release to lead to the same handler as the press. Sliding from button A to
    // button B gives press A and click handler B, so neither is clicked.
    if (press != nullptr && press == clickHandler && data.eligibleForClick) {
        data.clickCount = 1;
        // Taken before the call, since the click handler may destroy the node.
        int64_t id = press->GetInstanceID();
        if (Execute<PointerClickHandler>(press, data, &PointerClickHandler::OnPointerClick)) {
            state.clicked = press;
            state.clickedId = id;
        }
    }
    if (data.pointerDrag.Get() != nullptr && data.dragging)
        state.dropped = ExecuteHierarchy<DropHandler>(over, data, &DropHandler::OnDrop);
    // The target is read again because the drop handler, which runs first, may have changed it.
    if (Node* drag = data.pointerDrag.Get(); drag != nullptr && data.dragging)
        Execute<EndDragHandler>(drag, data, &EndDragHandler::OnEndDrag);
    data.dragging = false;
    data.pointerPress = nullptr;
    // A lifted finger is over nothing, so the whole chain it had entered gets its exits.
    Hover(data, nullptr);
    // Replaces the index's previous gesture. The entry points read it right after FingerUp
    // returns.
    released_[index] = std::move(state);
}

void PointerRouter::Hover(PointerEventData& data, Node* over) {
    Node* old = data.pointerEnter.Get();
    if (old == over) return;
    Node* common = nullptr;
    // Finds the nearest ancestor shared by both nodes, which gets neither exit nor enter. Moving
    // between siblings A and B under a panel exits A and enters B, while the panel stays entered.
    if (old != nullptr && over != nullptr)
        for (Node* t = old; t != nullptr; t = t->Parent())
            if (over->IsChildOf(t)) {
                common = t;
                break;
            }
    for (Node* t = old; t != nullptr && t != common; t = t->Parent())
        Execute<PointerExitHandler>(t, data, &PointerExitHandler::OnPointerExit);
    // Switched between the two loops, so exit handlers still see the old node in the event data
    // and enter handlers the new one. Both loops go from the inner node upwards.
    data.pointerEnter = over;
    data.enterEventCamera = over ? EventCameraOf(*over) : nullptr;
    for (Node* t = over; t != nullptr && t != common; t = t->Parent())
        Execute<PointerEnterHandler>(t, data, &PointerEnterHandler::OnPointerEnter);
}

std::vector<Finger> PointerRouter::ActiveFingers() const {
    std::vector<Finger> out;
    for (const auto& [index, finger] : fingers_) out.push_back(finger);
    return out;
}

const Finger* PointerRouter::GetFinger(int index) const {
    auto it = fingers_.find(index);
    // Points into fingers_. Other fingers coming and going leave it valid, but this finger's up
    // erases the record.
    return it == fingers_.end() ? nullptr : &it->second;
}

const PointerEventData* PointerRouter::Pointer(int index) const {
    auto it = pointers_.find(index);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

bool PointerRouter::IsPointerOverUI(int index) const {
    const PointerEventData* data = Pointer(index);
    // False for a finger that is not down, and already false inside the up and click handlers,
    // because FingerUp erases the pointer before calling them.
    return data != nullptr && data->pointerCurrentRaycast.node;
}

void PointerRouter::Queue(TouchPhase phase, int finger, Vec2 position) { queue_.push_back({phase, finger, position}); }

void PointerRouter::ProcessQueue(double dt) {
    // Aged before the dispatch, so a finger that goes down in this step starts at age 0.
    for (auto& [index, finger] : fingers_) finger.age += dt;
    // Taken out before the dispatch: a touch queued by a handler waits for the next call instead
    // of changing the list being walked.
    std::vector<Queued> queued = std::move(queue_);
    queue_.clear();
    for (const Queued& q : queued) {
        switch (q.phase) {
        case TouchPhase::Down: FingerDown(q.finger, q.position); break;
        case TouchPhase::Move: FingerMove(q.finger, q.position); break;
        case TouchPhase::Up: FingerUp(q.finger, q.position); break;
        }
    }
}

int PointerRouter::FreeFinger() const {
    // The lowest index not held: with 0 and 2 down it gives 1, so entry points can work beside
    // fingers already on the screen.
    int index = 0;
    while (fingers_.count(index)) ++index;
    return index;
}

} // namespace Platform

// ---- the test and terminal entry points: press, tap, drag, long press

namespace Platform {

const char* PressOutcomeName(PressOutcome outcome) {
    switch (outcome) {
    case PressOutcome::Clicked: return "clicked";
    case PressOutcome::NotFound: return "not found";
    case PressOutcome::Inactive: return "inactive";
    case PressOutcome::NotInteractable: return "not interactable";
    case PressOutcome::NotClickable: return "not clickable";
    case PressOutcome::Blocked: return "blocked";
    }
    return "?";
}

std::string PressResult::Describe() const {
    std::string text = PressOutcomeName(outcome);
    if (outcome == PressOutcome::Blocked) text += " by " + (blockerPath.empty() ? std::string("nothing") : blockerPath);
    return text;
}

Vec2 PointerRouter::ScreenPointOf(const Node& node) const {
    if (node.Rect() != nullptr) return RectUtility::CenterOnScreen(node, EventCameraOf(node));
    // Without a rectangle, the node's x and y are used as screen coordinates directly, with no
    // camera involved.
    return node.Position().xy();
}

void PointerRouter::RunFrames(int n) {
    if (n <= 0) return;
    // The caller's gesture still goes through all its steps; only the frames between them are left
    // out.
    if (host_.InFrame()) {
        Log(LogLevel::Warning, "touch entry point used inside a frame: no frames run between its steps");
        return;
    }
    host_.RunFrames(n);
}

using detail::HandlerNode;

// A press aims at the nearest click handler; a node that only handles pointer-down (a tap area,
// a hold button) is aimed at through that.
bool PointerRouter::PrepareTap(Node* node, PressResult& out, bool& downOnly) {
    out = PressResult{};
    if (node == nullptr || node->IsDestroyed() || !node->InScene()) {
        out.outcome = PressOutcome::NotFound;
        return false;
    }
    if (!node->ActiveInHierarchy()) {
        out.outcome = PressOutcome::Inactive;
        return false;
    }
    Component* handler = nullptr;
    // Handlers that do not receive events are included, so a disabled button is reported as not
    // interactable instead of being passed over for a handler further up.
    Node* target = HandlerNode<PointerClickHandler>(node, false, &handler);
    downOnly = target == nullptr;
    if (downOnly) target = HandlerNode<PointerDownHandler>(node, false, &handler);
    out.target = target ? target : node;
    if (target == nullptr) {
        out.outcome = PressOutcome::NotClickable;
        return false;
    }
    auto* behaviour = ComponentCast<Behaviour>(handler);
    auto* selectable = ComponentCast<Selectable>(handler);
    if ((behaviour != nullptr && !behaviour->IsActiveAndEnabled()) || (selectable != nullptr && !selectable->IsInteractable())) {
        out.outcome = PressOutcome::NotInteractable;
        return false;
    }
    // Must precede the point and the raycast below, which depend on current rectangles.
    LayoutRebuilder::RebuildAll();
    // The centre of the node asked for, not of the target: pressing a label inside a button aims
    // at the label.
    out.point = ScreenPointOf(*node);
    Node* over = TopmostAt(out.point);
    // Searched as the real routing does, with receiving handlers only and from the topmost node
    // upwards. A label lying on its own button therefore leads to the button and does not block
    // it.
    Node* receiver = downOnly ? HandlerNode<PointerDownHandler>(over, true) : HandlerNode<PointerClickHandler>(over, true);
    if (receiver != target) {
        out.outcome = PressOutcome::Blocked;
        out.blocker = over;
        out.blockerPath = over ? over->Path() : "";
        return false;
    }
    return true;
}

void PointerRouter::Judge(PressResult& result, int64_t targetId, bool downOnly, const PointerState& state) {
    // PrepareTap only predicts the press; this checks what happened. Ids are compared because the
    // target may be gone by now.
    if ((downOnly ? state.pressedId : state.clickedId) == targetId) {
        result.outcome = PressOutcome::Clicked;
        return;
    }
    // Something else took the press (a pointer-down handler above it, or the press changed the UI).
    Node* over = state.data.pointerCurrentRaycast.node.Get();
    result.outcome = PressOutcome::Blocked;
    result.blocker = over;
    result.blockerPath = over ? over->Path() : "";
}

// With zero seconds no frames run between down and up.
PressResult PointerRouter::Press(Node* node) { return LongPress(node, 0); }

PressResult PointerRouter::Press(std::string_view path) { return Press(host_.Find(path)); }

PressResult PointerRouter::LongPress(Node* node, double seconds) {
    PressResult result;
    bool downOnly = false;
    if (!PrepareTap(node, result, downOnly)) return result;
    int64_t targetId = result.target->GetInstanceID();
    int finger = FreeFinger();
    FingerDown(finger, result.point);
    double dt = host_.FrameDelta() > 0 ? host_.FrameDelta() : 1.0 / 60.0;
    // Rounds up to whole frames: at 60 frames a second, 0.51 s is 30.6 and becomes 31. The small
    // subtraction keeps a quotient that rounding left just above 30 from costing an extra frame.
    if (seconds > 0) RunFrames(static_cast<int>(std::ceil(seconds / dt - 1e-9)));
    FingerUp(finger, result.point);
    Judge(result, targetId, downOnly, released_[finger]);
    return result;
}

PressResult PointerRouter::LongPress(std::string_view path, double seconds) { return LongPress(host_.Find(path), seconds); }

TapResult PointerRouter::TapAt(Vec2 screen) {
    LayoutRebuilder::RebuildAll();
    int finger = FreeFinger();
    FingerDown(finger, screen);
    TapResult result;
    // Read between down and up, so it shows what lies at the point after the down handlers ran.
    result.hit = TopmostAt(screen);
    FingerUp(finger, screen);
    result.clicked = released_[finger].clicked;
    result.clickedId = released_[finger].clickedId;
    return result;
}

DragResult PointerRouter::Drag(Vec2 from, Vec2 to, int steps) {
    LayoutRebuilder::RebuildAll();
    if (steps < 1) steps = 1;
    int finger = FreeFinger();
    FingerDown(finger, from);
    DragResult result;
    for (int i = 1; i <= steps; ++i) {
        RunFrames(1);
        // With 4 steps t is 0.25, 0.5, 0.75 and 1, so the last move lands on the end point.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        FingerMove(finger, Vec2::Lerp(from, to, t));
    }
    // Must be read before the release, which erases the pointer.
    if (const PointerEventData* data = Pointer(finger)) {
        result.began = data->dragging && data->pointerDrag;
        result.dragged = data->pointerDrag;
    }
    RunFrames(1);
    FingerUp(finger, to);
    result.dropTarget = released_[finger].dropped;
    return result;
}

DragResult PointerRouter::DragNode(Node* from, Node* to, int steps) {
    if (from == nullptr || from->IsDestroyed() || to == nullptr || to->IsDestroyed()) return {};
    // Drag rebuilds too, but only after its arguments are computed, so both centres need a current
    // layout here.
    LayoutRebuilder::RebuildAll();
    return Drag(ScreenPointOf(*from), ScreenPointOf(*to), steps);
}

} // namespace Platform

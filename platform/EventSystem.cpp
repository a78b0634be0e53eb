/*
 * Turns finger touches into pointer events on the node tree. Queue collects touches and
 * ProcessQueue replays them in order through FingerDown, FingerMove and FingerUp. Each of these
 * raycasts the position, updates the hover chain and calls the matching handlers on the node hit
 * or on its nearest ancestor that has one. A held finger has an entry in both fingers_ and
 * pointers_; the node chosen for press and drag at the down is remembered there and steers the
 * rest of the gesture. On release the pointer state moves to released_.
 */
#include "platform/EventSystem.h"

#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Node.h"

#include <algorithm>
#include <exception>

namespace Platform {

namespace {

// A component that is no Behaviour has no enabled state, so being alive is enough for it.
bool Receives(const Component& c) {
    auto* b = dynamic_cast<const Behaviour*>(&c);
    return c.IsAlive() && (b == nullptr || b->IsActiveAndEnabled());
}

// A disabled handler does not count, so the search in GetEventHandler passes its node and goes on
// to the parent.
template <class H>
bool HasHandler(const Node& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (dynamic_cast<H*>(c) != nullptr && Receives(*c)) return true;
    }
    return false;
}

// Calls every receiving handler of type H on this one node, without climbing to parents. True
// means that a handler was called, even if it threw; a null or destroyed node gives false.
template <class H>
bool Execute(Node* node, PointerEventData& data, void (H::*call)(PointerEventData&)) {
    if (node == nullptr || node->IsDestroyed()) return false;
    // The list is copied first because a handler may add or remove components, which would shift
    // the indices. Receives is asked right before each call, so a handler that an earlier one
    // disabled is skipped.
    std::vector<Component*> components;
    for (size_t i = 0; i < node->ComponentCount(); ++i) components.push_back(node->ComponentAt(i));
    bool handled = false;
    for (Component* c : components) {
        H* handler = dynamic_cast<H*>(c);
        if (handler == nullptr || !Receives(*c)) continue;
        handled = true;
        try {
            (handler->*call)(data);
        } catch (const std::exception& e) {
            Log(LogLevel::Error, "pointer event of " + c->ClassName() + " failed: " + e.what());
        }
    }
    return handled;
}

// The node itself is tried before its ancestors; a null node gives null.
template <class H>
Node* GetEventHandler(Node* node) {
    for (Node* n = node; n != nullptr; n = n->Parent())
        if (HasHandler<H>(*n)) return n;
    return nullptr;
}

template <class H>
Node* ExecuteHierarchy(Node* node, PointerEventData& data, void (H::*call)(PointerEventData&)) {
    Node* target = GetEventHandler<H>(node);
    if (target != nullptr) Execute<H>(target, data, call);
    return target;
}

// Depth counts every graphic in walk order, parents before children, including those the raycast
// misses. If a parent has 1 and its two children 2 and 3, a touch on the parent and the second
// child yields depths 1 and 3. The counter is passed by reference so that numbers stay unique
// across the whole tree.
void CollectHits(const Node& node, Vec2 screen, int& depth, std::vector<RaycastHit>& hits) {
    for (Graphic* g : node.GetComponents<Graphic>()) {
        int order = ++depth;
        if (!g->Raycast(screen)) continue;
        Canvas* canvas = g->GetCanvas();
        hits.push_back({const_cast<Node*>(&node), g, screen, canvas ? canvas->EffectiveSortingOrder() : 0, order});
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const Node* child = node.Child(i);
        // An inactive child drops out with its whole subtree.
        if (child->ActiveSelf()) CollectHits(*child, screen, depth, hits);
    }
}

} // namespace

// Front to back: the canvas order decides first, then the later graphic wins. A hit with order 1
// and depth 2 comes before one with order 0 and depth 7.
std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<RaycastHit> hits;
    int depth = 0;
    for (Node* root : host_.Roots())
        if (root->ActiveSelf()) CollectHits(*root, screen, depth, hits);
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    return hits;
}

RaycastHit EventSystem::TopHit(Vec2 screen) const {
    std::vector<RaycastHit> hits = RaycastAll(screen);
    return hits.empty() ? RaycastHit{} : hits.front();
}

Node* EventSystem::TopmostAt(Vec2 screen) const { return TopHit(screen).node.Get(); }

// ---- fingers

void EventSystem::FingerDown(int index, Vec2 position) {
    // A second down on a held index first ends the old gesture at its last position, so its
    // handlers still get their up and exit.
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
    Hover(data, over);
    Node* pressed = ExecuteHierarchy<PointerDownHandler>(over, data, &PointerDownHandler::OnPointerDown);
    // A node that handles only clicks still becomes the press target, which FingerUp needs to
    // match the click.
    if (pressed == nullptr) pressed = GetEventHandler<PointerClickHandler>(over);
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    state.pressedId = pressed ? pressed->GetInstanceID() : 0;
    // The drag target is fixed here; later moves go to it even when the finger has left it.
    data.pointerDrag = GetEventHandler<DragHandler>(over);
    if (Node* drag = data.pointerDrag.Get())
        Execute<InitializePotentialDragHandler>(drag, data, &InitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::FingerMove(int index, Vec2 position) {
    auto f = fingers_.find(index);
    if (f == fingers_.end()) return;
    f->second.lastScreenPosition = f->second.screenPosition;
    f->second.screenPosition = position;
    Finger copy = f->second;
    onFingerMove.Invoke(copy);

    // Looked up only after the listeners have run, since one of them may have lifted this finger.
    auto p = pointers_.find(index);
    if (p == pointers_.end()) return;
    PointerEventData& data = p->second.data;
    // The delta needs the previous position, so it is taken before the position is overwritten.
    data.delta = position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = TopHit(position);
    Hover(data, data.pointerCurrentRaycast.node.Get());
    ProcessDrag(data);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (data.pointerDrag.Get() == nullptr) return;
    if (!data.dragging) {
        // Measured from the press, not from the last move. With a threshold of 10, a press at (0,
        // 0) moved to (6, 0) waits; at (6, 8) the distance is 10 and the drag begins.
        float moved = (data.position - data.pressPosition).Length();
        if (data.useDragThreshold && moved < pixelDragThreshold) return;
        Execute<BeginDragHandler>(data.pointerDrag.Get(), data, &BeginDragHandler::OnBeginDrag);
        data.dragging = true;
    }
    Node* drag = data.pointerDrag.Get();
    if (drag == nullptr) return; // cancelled at the begin
    // When another node takes over the drag, such as a list around a pressed button, the press
    // ends with an early up and can no longer click. Clearing pointerPress keeps FingerUp from
    // sending a second up.
    if (data.pointerPress.Get() != drag) {
        Execute<PointerUpHandler>(data.pointerPress.Get(), data, &PointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    Execute<DragHandler>(drag, data, &DragHandler::OnDrag);
}

// Handlers run in a fixed order: up, click, drop, end of drag, exit. Both table entries are
// removed before the callbacks that follow them, so the index already counts as free there.
void EventSystem::FingerUp(int index, Vec2 position) {
    auto f = fingers_.find(index);
    if (f == fingers_.end()) return;
    f->second.lastScreenPosition = f->second.screenPosition;
    f->second.screenPosition = position;
    Finger copy = f->second;
    fingers_.erase(f);
    onFingerUp.Invoke(copy);

    auto p = pointers_.find(index);
    if (p == pointers_.end()) return;
    PointerState state = std::move(p->second);
    pointers_.erase(p);
    PointerEventData& data = state.data;
    data.delta = position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = TopHit(position);
    Node* over = data.pointerCurrentRaycast.node.Get();

    Node* press = data.pointerPress.Get();
    Execute<PointerUpHandler>(press, data, &PointerUpHandler::OnPointerUp);
    Node* clickHandler = GetEventHandler<PointerClickHandler>(over);
    // A click needs the release to resolve to the node that was pressed, and no drag may have
    // taken the press away.
    if (press != nullptr && press == clickHandler && data.eligibleForClick) {
        data.clickCount = 1;
        // The id is read before the call because the click handler may destroy the node.
        int64_t id = press->GetInstanceID();
        if (Execute<PointerClickHandler>(press, data, &PointerClickHandler::OnPointerClick)) {
            state.clicked = press;
            state.clickedId = id;
        }
    }
    if (data.pointerDrag.Get() != nullptr && data.dragging)
        state.dropped = ExecuteHierarchy<DropHandler>(over, data, &DropHandler::OnDrop);
    if (Node* drag = data.pointerDrag.Get(); drag != nullptr && data.dragging)
        Execute<EndDragHandler>(drag, data, &EndDragHandler::OnEndDrag);
    data.dragging = false;
    data.pointerPress = nullptr;
    Hover(data, nullptr);
    released_[index] = std::move(state);
}

// Only the parts of the two parent chains below the common ancestor hear of the change. Moving
// from a1 in A to b1 in B under one root sends exit to a1 and A, then enter to b1 and B; the root
// gets neither.
void EventSystem::Hover(PointerEventData& data, Node* over) {
    Node* old = data.pointerEnter.Get();
    if (old == over) return;
    Node* common = nullptr;
    if (old != nullptr && over != nullptr)
        for (Node* t = old; t != nullptr; t = t->Parent())
            if (over->IsChildOf(t)) {
                common = t;
                break;
            }
    for (Node* t = old; t != nullptr && t != common; t = t->Parent())
        Execute<PointerExitHandler>(t, data, &PointerExitHandler::OnPointerExit);
    data.pointerEnter = over;
    data.enterEventCamera = over ? EventCameraOf(*over) : nullptr;
    for (Node* t = over; t != nullptr && t != common; t = t->Parent())
        Execute<PointerEnterHandler>(t, data, &PointerEnterHandler::OnPointerEnter);
}

std::vector<Finger> EventSystem::ActiveFingers() const {
    std::vector<Finger> out;
    for (const auto& [index, finger] : fingers_) out.push_back(finger);
    return out;
}

// The pointer leads into the table, so it must not be kept beyond the finger's release.
const Finger* EventSystem::GetFinger(int index) const {
    auto it = fingers_.find(index);
    return it == fingers_.end() ? nullptr : &it->second;
}

const PointerEventData* EventSystem::Pointer(int index) const {
    auto it = pointers_.find(index);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

// Answers from the raycast of the last down or move, without a new one.
bool EventSystem::IsPointerOverUI(int index) const {
    const PointerEventData* data = Pointer(index);
    return data != nullptr && data->pointerCurrentRaycast.node;
}

void EventSystem::Queue(TouchPhase phase, int finger, Vec2 position) { queue_.push_back({phase, finger, position}); }

void EventSystem::ProcessQueue(double dt) {
    // Ages grow before the events run, so a finger that goes down in this batch starts at 0.
    for (auto& [index, finger] : fingers_) finger.age += dt;
    // Taking the queue out first means that touches queued by a handler wait for the next call.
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

// The lowest index not held: with 0 and 2 down it is 1. Nothing is reserved until FingerDown runs.
int EventSystem::FreeFinger() const {
    int index = 0;
    while (fingers_.count(index)) ++index;
    return index;
}

} // namespace Platform

// The test and terminal entry points of the event system: press, tap, drag, long press.
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/EventRouting.h"
#include "platform/EventSystem.h"
#include "platform/Host.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"

#include <cmath>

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

// A press that met no node at its point reads "blocked by nothing".
std::string PressResult::Describe() const {
    std::string text = PressOutcomeName(outcome);
    if (outcome == PressOutcome::Blocked) text += " by " + (blockerPath.empty() ? std::string("nothing") : blockerPath);
    return text;
}

// A node with a rect is aimed at through its centre as its event camera sees it; for one without,
// x and y of its position are taken as the screen point.
Vec2 EventSystem::ScreenPointOf(const Node& node) const {
    if (node.Rect() != nullptr) return RectUtility::CenterOnScreen(node, EventCameraOf(node));
    return node.Position().xy();
}

// Frames cannot nest. Inside a frame this only warns and returns, so the calling touch still
// finishes, with no frames between its steps.
void EventSystem::RunFrames(int n) {
    if (n <= 0) return;
    if (host_.InFrame()) {
        Log(LogLevel::Warning, "touch entry point used inside a frame: no frames run between its steps");
        return;
    }
    host_.RunFrames(n);
}

using detail::HandlerNode;

// A press aims at the nearest click handler; a node that only handles pointer-down (a tap area,
// a hold button) is aimed at through that.
bool EventSystem::PrepareTap(Node* node, PressResult& out, bool& downOnly) {
    // Cleared first, so a reused result carries no blocker or point from an earlier press. The
    // checks below then run from cheap to costly, and the first that fails names the outcome.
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
    Node* target = HandlerNode<PointerClickHandler>(node, false, &handler);
    downOnly = target == nullptr;
    if (downOnly) target = HandlerNode<PointerDownHandler>(node, false, &handler);
    out.target = target ? target : node;
    if (target == nullptr) {
        out.outcome = PressOutcome::NotClickable;
        return false;
    }
    // A cast that gives null skips its check: a handler that is no Selectable is judged by being
    // enabled alone.
    auto* behaviour = dynamic_cast<Behaviour*>(handler);
    auto* selectable = dynamic_cast<Selectable*>(handler);
    if ((behaviour != nullptr && !behaviour->IsActiveAndEnabled()) || (selectable != nullptr && !selectable->IsInteractable())) {
        out.outcome = PressOutcome::NotInteractable;
        return false;
    }
    // Pending layout must settle before the point is read, or the press would aim at where the
    // node used to be.
    LayoutRebuilder::RebuildAll();
    // The point is that of `node`, not of `target`: naming a label inside a button presses at the
    // label's centre, while the click is still expected to reach the button.
    out.point = ScreenPointOf(*node);
    Node* over = TopmostAt(out.point);
    Node* receiver = downOnly ? HandlerNode<PointerDownHandler>(over, true) : HandlerNode<PointerClickHandler>(over, true);
    // What counts is who would receive the press, not what lies on top. A child drawn over its
    // button passes if its handler resolves to the button; a panel with another handler, or none,
    // blocks.
    if (receiver != target) {
        out.outcome = PressOutcome::Blocked;
        out.blocker = over;
        out.blockerPath = over ? over->Path() : "";
        return false;
    }
    return true;
}

// Compares ids rather than nodes, so the verdict needs no access to a target that its own handler
// may have destroyed.
void EventSystem::Judge(PressResult& result, int64_t targetId, bool downOnly, const PointerState& state) {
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

PressResult EventSystem::Press(Node* node) { return LongPress(node, 0); }

PressResult EventSystem::Press(std::string_view path) { return Press(host_.Find(path)); }

PressResult EventSystem::LongPress(Node* node, double seconds) {
    PressResult result;
    bool downOnly = false;
    if (!PrepareTap(node, result, downOnly)) return result;
    // Taken before the finger goes down, while the target is known to be alive.
    int64_t targetId = result.target->GetInstanceID();
    int finger = FreeFinger();
    FingerDown(finger, result.point);
    double dt = host_.FrameDelta() > 0 ? host_.FrameDelta() : 1.0 / 60.0;
    // Rounds up to whole frames, so the hold is never shorter than asked. The small subtraction
    // keeps a quotient just above a whole number from costing an extra frame: 0.5 seconds at 1/60
    // is 30 frames, not 31. At 0, as from Press, no frame runs.
    if (seconds > 0) RunFrames(static_cast<int>(std::ceil(seconds / dt - 1e-9)));
    FingerUp(finger, result.point);
    Judge(result, targetId, downOnly, released_[finger]);
    return result;
}

PressResult EventSystem::LongPress(std::string_view path, double seconds) { return LongPress(host_.Find(path), seconds); }

TapResult EventSystem::TapAt(Vec2 screen) {
    LayoutRebuilder::RebuildAll();
    int finger = FreeFinger();
    FingerDown(finger, screen);
    TapResult result;
    // Read between down and up, so `hit` is what lies there after the press handlers ran, which
    // may differ from what was pressed.
    result.hit = TopmostAt(screen);
    FingerUp(finger, screen);
    result.clicked = released_[finger].clicked;
    result.clickedId = released_[finger].clickedId;
    return result;
}

DragResult EventSystem::Drag(Vec2 from, Vec2 to, int steps) {
    LayoutRebuilder::RebuildAll();
    if (steps < 1) steps = 1;
    int finger = FreeFinger();
    FingerDown(finger, from);
    DragResult result;
    // Each move follows a frame of its own. With 4 steps the finger stands at 0.25, 0.5, 0.75 and
    // 1 of the way, so the last move lands on `to`.
    for (int i = 1; i <= steps; ++i) {
        RunFrames(1);
        float t = static_cast<float>(i) / static_cast<float>(steps);
        FingerMove(finger, Vec2::Lerp(from, to, t));
    }
    // The drag is read while the finger is still down; the drop target is known only after
    // FingerUp, from the released state.
    if (const PointerEventData* data = Pointer(finger)) {
        result.began = data->dragging && data->pointerDrag;
        result.dragged = data->pointerDrag;
    }
    RunFrames(1);
    FingerUp(finger, to);
    result.dropTarget = released_[finger].dropped;
    return result;
}

DragResult EventSystem::DragNode(Node* from, Node* to, int steps) {
    if (from == nullptr || from->IsDestroyed() || to == nullptr || to->IsDestroyed()) return {};
    // Drag rebuilds the layout too, but only after both points have been worked out.
    LayoutRebuilder::RebuildAll();
    return Drag(ScreenPointOf(*from), ScreenPointOf(*to), steps);
}

} // namespace Platform

#pragma once
// Touch input: fingers, raycasts over the UI and the routing of pointer events.
//
// Raycast: every enabled, active graphic with raycastTarget on, under a canvas, whose rectangle
// holds the screen point and which no alpha group (blocksRaycasts off) or raycast filter above it
// vetoes. Hits come topmost first: screen overlays above camera and world-space canvases (which
// the window draws first), then higher canvas sorting order, then later draw order (roots in
// order, each tree depth-first: a later sibling is above an earlier one and everything in it; a
// child is above its parent). A world-space canvas without a camera of its own is hit where the
// active camera shows it (Canvas::EventCamera).
//
// Fingers: FingerDown / FingerMove / FingerUp with a finger index and a screen position. Each
// finger is first reported to the game's own touch handlers (onFingerDown, onFingerMove,
// onFingerUp) and then routed to the UI as pointer `index` (PointerEvents.h). Several fingers
// may be down at once; each has its own pointer state. Queue() holds a touch for the input step
// of the next frame.
//
// Entry points for tests and the terminal (they never run inside a frame's update unless stated):
//   Press(node or path)   taps the centre of the node if the tap would reach its click handler
//                         (or, for a node without one, its pointer-down handler), and says why
//                         not otherwise: not found, inactive, not interactable, not clickable
//                         (no handler), or blocked by the topmost node at that point;
//   TapAt(point)          a finger down and up at a screen point;
//   Drag(from, to, steps) a finger down at `from`, `steps` moves to `to` with one frame run before
//                         each move and before the release, then up;
//   DragNode(a, b, steps) the same between the centres of two nodes;
//   LongPress(node, s)    like Press, holding the finger down while frames worth `s` seconds run.
// Entry points first rebuild the UI layout so that positions are current.
#include "platform/Math.h"
#include "platform/PointerEvents.h"
#include "platform/UIEvent.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Host;
class Node;

struct Finger {
    int index = 0;
    Vec2 screenPosition{};
    Vec2 lastScreenPosition{};
    Vec2 startScreenPosition{};
    double age = 0; // seconds since it went down (frames run meanwhile)
};

enum class TouchPhase { Down, Move, Up };

enum class PressOutcome { Clicked, NotFound, Inactive, NotInteractable, NotClickable, Blocked };
const char* PressOutcomeName(PressOutcome outcome);

struct PressResult {
    PressOutcome outcome = PressOutcome::NotFound;
    Handle<Node> target;  // the node whose click handler was aimed at
    Handle<Node> blocker; // the topmost node at the point when Blocked (none: nothing catches it)
    std::string blockerPath;
    Vec2 point{};
    bool Clicked() const { return outcome == PressOutcome::Clicked; }
    std::string Describe() const;
};

struct TapResult {
    Handle<Node> hit;     // the topmost node under the point
    Handle<Node> clicked; // the node that received the click, if any
    int64_t clickedId = 0; // its instance id (kept when the click destroyed it)
};

struct DragResult {
    bool began = false;      // the drag started and was not cancelled
    Handle<Node> dragged;    // the drag target
    Handle<Node> dropTarget; // the node whose drop handler received the drop
};

class PointerRouter {
public:
    explicit PointerRouter(Host& host) : host_(host) {}

    float pixelDragThreshold = 10;
    UIEvent<const Finger&> onFingerDown;
    UIEvent<const Finger&> onFingerMove;
    UIEvent<const Finger&> onFingerUp;

    std::vector<RaycastHit> RaycastAll(Vec2 screen) const;
    Node* TopmostAt(Vec2 screen) const;

    void FingerDown(int index, Vec2 position);
    void FingerMove(int index, Vec2 position);
    void FingerUp(int index, Vec2 position);
    std::vector<Finger> ActiveFingers() const;
    const Finger* GetFinger(int index) const;
    const PointerEventData* Pointer(int index) const;
    // The finger's last raycast hit a UI graphic.
    bool IsPointerOverUI(int index) const;

    // Switches of the device's touch interface: mouse input acting as a finger, and the extended
    // finger notices. Headless, fingers are always reported; the switches are only recorded.
    void SetTouchSimulation(bool on) { touchSimulation_ = on; }
    bool TouchSimulation() const { return touchSimulation_; }
    void SetEnhancedTouch(bool on) { enhancedTouch_ = on; }
    bool EnhancedTouch() const { return enhancedTouch_; }

    void Queue(TouchPhase phase, int finger, Vec2 position);
    // The frame's input step: dispatches the queued touches in order, ages the fingers.
    void ProcessQueue(double dt);

    PressResult Press(Node* node);
    PressResult Press(std::string_view path);
    PressResult LongPress(Node* node, double seconds);
    PressResult LongPress(std::string_view path, double seconds);
    TapResult TapAt(Vec2 screen);
    DragResult Drag(Vec2 from, Vec2 to, int steps = 5);
    DragResult DragNode(Node* from, Node* to, int steps = 5);
    // The centre of a node on the screen.
    Vec2 ScreenPointOf(const Node& node) const;

private:
    struct PointerState {
        PointerEventData data;
        Handle<Node> clicked;
        int64_t clickedId = 0;
        int64_t pressedId = 0; // the press target after the finger went down
        Handle<Node> dropped;
    };
    // The finger's new position (its last one kept); returns a copy for the listeners.
    static Finger MoveFinger(Finger& finger, Vec2 position);
    // The pointer's new position, its delta and what is under it now.
    void MovePointer(PointerEventData& data, Vec2 position) const;
    void Hover(PointerEventData& data, Node* over);
    void ProcessDrag(PointerEventData& data);
    RaycastHit TopHit(Vec2 screen) const;
    int FreeFinger() const;
    // The checks of Press: fills `out` and returns false when the press cannot go ahead.
    bool PrepareTap(Node* node, PressResult& out, bool& downOnly);
    void Judge(PressResult& result, int64_t targetId, bool downOnly, const PointerState& state);
    void RunFrames(int n);

    Host& host_;
    bool touchSimulation_ = false;
    bool enhancedTouch_ = false;
    std::map<int, Finger> fingers_;
    std::map<int, PointerState> pointers_;
    std::map<int, PointerState> released_; // the last finished gesture of each finger
    struct Queued {
        TouchPhase phase;
        int finger;
        Vec2 position;
    };
    std::vector<Queued> queue_;
};

} // namespace Platform

#pragma once
// Pointer events: what a touch on the UI sends to the components under it.
//
// A component receives an event by deriving from the handler interface (and from Behaviour, when
// it should only receive while enabled and active). Routing (PointerRouter.h):
//   down     PointerDown to the nearest node (the hit node or an ancestor) with a handler; the
//            press target is that node, else the nearest with a PointerClick handler; the drag
//            target is the nearest with a Drag handler, which gets InitializePotentialDrag;
//   move     past the drag threshold: BeginDrag to the drag target (a handler may cancel the
//            drag by setting data.pointerDrag = nullptr: no drag, drop or end-drag follow), then
//            Drag on every move; Enter/Exit as the topmost hit changes;
//   up       PointerUp to the press target; PointerClick when the release is over the same click
//            target; Drop to the nearest drop handler of the topmost node under the release;
//            EndDrag to the drag target; Exit.
#include "platform/Math.h"
#include "platform/Object.h"

namespace Platform {

class Node;
class Graphic;
class Camera;

struct RaycastHit {
    Handle<Node> node;
    Handle<Graphic> graphic;
    Vec2 screenPosition{};
    int sortingOrder = 0;
    int depth = 0; // draw order: later is above
};

struct PointerEventData {
    int pointerId = 0; // the finger index
    Vec2 position{};
    Vec2 delta{};
    Vec2 pressPosition{};
    Handle<Node> pointerEnter;
    Handle<Node> pointerPress;
    Handle<Node> rawPointerPress;
    Handle<Node> pointerDrag;
    RaycastHit pointerCurrentRaycast;
    RaycastHit pointerPressRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    // The camera that converts screen points for the pressed UI (null for overlays).
    Camera* pressEventCamera = nullptr;
    Camera* enterEventCamera = nullptr;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};

} // namespace Platform

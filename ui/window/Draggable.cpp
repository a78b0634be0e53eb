/*
 * Turns the engine's pointer callbacks into a drag, using the flag in DragDropComponentSystem to
 * mark that one is running. Begin sets the flag and tells the listeners, each move places the
 * object at the pointer, and end clears the flag and tells the listeners again.
 */
#include "ui/window/Draggable.h"

#include "core/Global.h"
#include "platform/Camera.h"
#include "platform/Node.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/DraggableComponent.h"

namespace Quarvel {

void Draggable::Awake() { RectTrans = GetNode().Rect(); }

void Draggable::OnDestroy() {
    OnBeginDragAction.RemoveAllListeners();
    OnEndDragAction.RemoveAllListeners();
}

bool Draggable::Accepts() const { return dragAble && DragDropComponentSystem::CanDrag(); }

void Draggable::SetRaycastTarget(bool on) {
    if (graphic) graphic->raycastTarget = on;
}

void Draggable::OnBeginDrag(Platform::PointerEventData& data) {
    if (!Accepts()) return;
    DraggableComponent* binding = owner.Get();
    // A second finger, or an item that is gone or being built: the drag never starts.
    if (DragDropComponentSystem::OnDrag() || (binding != nullptr && !DraggableComponentSystem::CanDrag(*binding))) {
        data.pointerDrag = nullptr;
        return;
    }
    DragDropComponentSystem::SetOnDrag(true);
    // The object follows the pointer and would otherwise catch the raycast meant for the drop
    // target below. Flag and raycast change before the listeners run, so a listener that calls
    // DraggableComponentSystem::Reset can undo both.
    SetRaycastTarget(false);
    OnBeginDragAction.InvokeFor(*this);
}

void Draggable::OnDrag(Platform::PointerEventData& data) {
    if (!Accepts()) return;
    Platform::Node* parent = GetNode().Parent();
    if (parent == nullptr) return;
    Global* global = Global::Instance();
    Platform::Vec2 local{};
    // A local position counts from the parent, so the pointer is converted into the parent's
    // space.
    if (Platform::RectUtility::ScreenPointToLocalPointInRectangle(*parent, data.position, global == nullptr ? nullptr : global->uiCam, local))
        GetNode().SetLocalPosition({local.x, local.y, 0});
}

void Draggable::OnEndDrag(Platform::PointerEventData&) {
    if (!Accepts()) return;
    DragDropComponentSystem::SetOnDrag(false);
    OnEndDragAction.InvokeFor(*this);
    SetRaycastTarget(true);
}

} // namespace Quarvel

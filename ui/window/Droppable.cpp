/*
 * Marks the drag as over, then passes the drop to the listeners with the dragged Draggable, or
 * null when the dropped object has none.
 */
#include "ui/window/Droppable.h"

#include "ui/window/DragDropComponent.h"
#include "ui/window/Draggable.h"

namespace Quarvel {

void Droppable::Awake() { Trans = &GetNode(); }

void Droppable::OnDrop(Platform::PointerEventData& data) {
    if (!DragDropComponentSystem::CanDrag()) return;
    DragDropComponentSystem::SetOnDrag(false);
    Platform::Node* dragged = data.pointerDrag.Get();
    OnDropAction.InvokeFor(*this, this, dragged == nullptr ? nullptr : dragged->GetComponent<Draggable>());
}

} // namespace Quarvel

/*
 * Moves an item widget between its grid cell and the drag root as its Draggable begins and ends a
 * drag. Load hooks the listeners onto the Draggable and SetTrans supplies the two parents. The
 * listeners then run OnBeginDrag or OnEndDrag, which move the widget and publish an event, or call
 * Reset when dragging is not possible.
 */
#include "ui/window/DraggableComponent.h"

#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/MergeGridItemDragEvents.h"

namespace Quarvel {

namespace {

// Under the node with local position 0, rotation 0 (when asked) and scale 1.
void PutHome(Platform::Node& item, Platform::Node& grid, bool resetRotation) {
    item.SetParent(&grid, false);
    item.SetLocalPosition({0, 0, 0});
    item.SetLocalScale({1, 1, 1});
    if (resetRotation) item.SetLocalEulerAngles({0, 0, 0});
}

template <class E>
void PublishForOwner(DraggableComponent& self) {
    Entity* owner = self.Parent();
    EntityScene* scene = owner == nullptr ? nullptr : EntitySceneHelper::DomainScene(*owner);
    EntityEventSystem* events = EntityEventSystem::Instance();
    // The event carries the parent entity, not this component; without a parent, a scene or an
    // event system nothing is published.
    if (scene != nullptr && events != nullptr) events->Publish(*scene, E{Ref<Entity>(owner)});
}

} // namespace

void DraggableComponentSystem::Load(DraggableComponent& self, Platform::Node* templateTransform) {
    self.templateTransform = templateTransform;
    self.RectTrans = templateTransform == nullptr ? nullptr : templateTransform->Rect();
    self.Drag = templateTransform == nullptr ? nullptr : templateTransform->GetComponent<Draggable>();
    if (!self.Drag) return;
    self.Drag->owner = WeakRef<DraggableComponent>(&self);
    // The Draggable can outlive this component, so the listeners hold it weakly and do nothing
    // once it is gone.
    WeakRef<DraggableComponent> weak(&self);
    self.beginListener = self.Drag->OnBeginDragAction.AddListener([weak] {
        if (DraggableComponent* c = weak.Get()) OnBeginDrag(*c);
    });
    self.endListener = self.Drag->OnEndDragAction.AddListener([weak] {
        if (DraggableComponent* c = weak.Get()) OnEndDrag(*c);
    });
}

void DraggableComponentSystem::SetTrans(DraggableComponent& self, Platform::Node* dragRoot, Platform::Node* grid) {
    self.DragRootTrans = dragRoot;
    self.gridTrans = grid;
    // Both parents are stored even when null, but the widget moves only when there is a cell to
    // hold it.
    if (self.templateTransform && grid != nullptr) PutHome(*self.templateTransform, *grid, true);
}

void DraggableComponentSystem::SetGrid(DraggableComponent& self, Platform::Node* grid) { self.gridTrans = grid; }

void DraggableComponentSystem::Reset(DraggableComponent& self) {
    if (self.DragRootTrans && self.gridTrans && self.templateTransform) PutHome(*self.templateTransform, *self.gridTrans, false);
    // These two lines take back what Draggable::OnBeginDrag set before it called the listeners, so
    // the widget can be touched and another drag can start.
    if (self.Drag) self.Drag->SetRaycastTarget(true);
    DragDropComponentSystem::SetOnDrag(false);
}

bool DraggableComponentSystem::CanDrag(const DraggableComponent& self) {
    const Item* item = self.item.Get();
    return item != nullptr && !item->isUsing;
}

void DraggableComponentSystem::OnBeginDrag(DraggableComponent& self) {
    if (!DragDropComponentSystem::CanDrag() || !CanDrag(self)) {
        Reset(self);
        return;
    }
    // This has to happen before the next move, because Draggable::OnDrag converts the pointer into
    // the space of the current parent.
    if (self.RectTrans && self.DragRootTrans) self.RectTrans->GetNode().SetParent(self.DragRootTrans.Get(), true);
    PublishForOwner<MergeGridItemBeginDragEvent>(self);
}

void DraggableComponentSystem::OnEndDrag(DraggableComponent& self) {
    if (!DragDropComponentSystem::CanDrag() || !CanDrag(self)) {
        Reset(self);
        return;
    }
    // The widget is back in its cell before the event goes out. A SetGrid made during the drag
    // decides which cell that is.
    SetTrans(self, self.DragRootTrans.Get(), self.gridTrans.Get());
    PublishForOwner<MergeGridItemEndDragEvent>(self);
}

void DraggableComponentSystem::DraggableComponentDestroySystem::Destroy(DraggableComponent& self) {
    // The node may be gone already, and its Draggable with it; only a live one has listeners and
    // an owner to clear.
    if (Draggable* drag = self.Drag.Get()) {
        drag->OnBeginDragAction.RemoveAllListeners();
        drag->OnEndDragAction.RemoveAllListeners();
        drag->owner = nullptr;
    }
    self.templateTransform.Reset();
    self.RectTrans.Reset();
    self.Drag.Reset();
    self.DragRootTrans.Reset();
    self.gridTrans.Reset();
    self.item = nullptr;
}

} // namespace Quarvel

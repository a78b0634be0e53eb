/*
 * Load takes the Droppable and the rect from a widget's node and hands the model entity to a
 * component on that node; Destroy removes the drop listeners and releases the handles.
 */
#include "ui/window/DroppableComponent.h"

#include "core/SceneObjectEntityIdComponent.h"

namespace Quarvel {

void DroppableComponentSystem::Load(DroppableComponent& self, Platform::Node* templateTransform, Entity* data) {
    self.templateTransform = templateTransform;
    if (templateTransform == nullptr) return;
    self.Droppable = templateTransform->GetComponent<Quarvel::Droppable>();
    self.RectTrans = templateTransform->Rect();
    // A component already on the node is reused, so loading the node again does not add a second
    // one.
    templateTransform->GetOrAddComponent<SceneObjectEntityIdComponent>()->Set(data);
}

void DroppableComponentSystem::DroppableComponentDestroySystem::Destroy(DroppableComponent& self) {
    if (Quarvel::Droppable* droppable = self.Droppable.Get()) droppable->OnDropAction.RemoveAllListeners();
    self.templateTransform.Reset();
    self.RectTrans.Reset();
    self.Droppable.Reset();
}

} // namespace Quarvel

/*
 * Holds the drag flag behind a static instance, so callers without the component can read or set
 * it; with no instance, reads give false and writes are dropped.
 */
#include "ui/window/DragDropComponent.h"

#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"

namespace Quarvel {

void DragDropComponentSystem::SetOnDrag(DragDropComponent& self, bool onDrag) {
    // Stored before publishing, so a handler that reads OnDrag sees the new value.
    self.onDrag_ = onDrag;
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (scene != nullptr && events != nullptr) events->Publish(*scene, DragDropArg{Ref<EntityScene>(scene), onDrag});
}

bool DragDropComponentSystem::CanDrag() { return DragDropComponent::Instance != nullptr && DragDropComponent::Instance->CanDrag; }

bool DragDropComponentSystem::OnDrag() { return DragDropComponent::Instance != nullptr && DragDropComponent::Instance->OnDrag(); }

void DragDropComponentSystem::SetOnDrag(bool onDrag) {
    if (DragDropComponent::Instance != nullptr) SetOnDrag(*DragDropComponent::Instance, onDrag);
}

void DragDropComponentSystem::DragDropComponentAwakeSystem::Awake(DragDropComponent& self) {
    // The instance is set before the first publish, which announces false, so handlers can already
    // reach it.
    DragDropComponent::Instance = &self;
    self.CanDrag = true;
    SetOnDrag(self, false);
}

void DragDropComponentSystem::DragDropComponentDestroySystem::Destroy(DragDropComponent& self) {
    // Cleared only if it still points here, so a newer component that took over stays registered.
    if (DragDropComponent::Instance == &self) DragDropComponent::Instance = nullptr;
    self.onDrag_ = false;
    self.CanDrag = false;
}

} // namespace Quarvel

/*
 * Subscribes and unsubscribes the component's parent, not the component itself, so publishing
 * reaches the owner under the owner's class. Without a bus or a parent both steps do nothing.
 */
#include "core/DynamicEventComponent.h"
#include "core/DynamicEventSystem.h"

namespace Quarvel {

void DynamicEventComponentSystem::DynamicEventComponentAwakeSystem::Awake(DynamicEventComponent& self) {
    DynamicEventSystem* bus = DynamicEventSystem::Instance();
    if (bus != nullptr && self.Parent() != nullptr) bus->RegisterEntity(*self.Parent());
}

void DynamicEventComponentSystem::DynamicEventComponentDestroySystem::Destroy(DynamicEventComponent& self) {
    DynamicEventSystem* bus = DynamicEventSystem::Instance();
    if (bus != nullptr && self.Parent() != nullptr) bus->UnRegisterEntity(*self.Parent());
}

} // namespace Quarvel

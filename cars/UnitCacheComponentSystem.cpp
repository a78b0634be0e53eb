/*
 * Collects the names of the component classes that are saved beside their unit: awake publishes
 * the instance and fills the list from the type registry, destroy undoes both.
 */
#include "cars/UnitCacheComponent.h"

#include "core/EntityEventSystem.h"

namespace Quarvel {

void UnitCacheComponentSystem::UnitCacheComponentAwakeSystem::Awake(UnitCacheComponent& self) {
    UnitCacheComponent::Instance = &self;
    self.unitCacheKeyList.clear();
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (events == nullptr) return;
    for (const auto& info : events->Registry().Classes()) {
        // EntityClass is null for a registered class that is no entity.
        const EntityType* type = info->EntityClass;
        if (type != nullptr && !type->IsAbstract && type->UnitCache) self.unitCacheKeyList.push_back(type->FullName);
    }
}

void UnitCacheComponentSystem::UnitCacheComponentDestroySystem::Destroy(UnitCacheComponent& self) {
    if (UnitCacheComponent::Instance == &self) UnitCacheComponent::Instance = nullptr;
    self.unitCacheKeyList.clear();
}

} // namespace Quarvel

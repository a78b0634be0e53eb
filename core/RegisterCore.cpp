/*
 * Enters the scene class, the global component and the dynamic event component in the type
 * registry; both components also get an awake and a destroy system here.
 */
#include "core/DynamicEventComponent.h"
#include "core/EntityScene.h"
#include "core/GlobalComponent.h"
#include "core/TypeRegistry.h"

namespace Quarvel {

void RegisterCore(TypeRegistry& r) {
    r.Entity<EntityScene>();
    r.Entity<GlobalComponent>();
    r.System<GlobalComponentAwakeSystem>();
    r.System<GlobalComponentDestroySystem>();
    r.Entity<DynamicEventComponent>();
    r.System<DynamicEventComponentSystem::DynamicEventComponentAwakeSystem>();
    r.System<DynamicEventComponentSystem::DynamicEventComponentDestroySystem>();
}

} // namespace Quarvel

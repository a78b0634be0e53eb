/*
 * Copies an entity's identity into plain integers, so no pointer to it is kept.
 */
#include "core/SceneObjectEntityIdComponent.h"

#include "core/EntityCore.h"

namespace Quarvel {

void SceneObjectEntityIdComponent::Set(const Entity* entity) {
    if (entity == nullptr) return;
    const Entity* scene = entity->Domain();
    // An entity without a domain gets 0 for both scene ids but keeps its own.
    EntitySceneId = scene != nullptr ? scene->Id : 0;
    EntitySceneInstanceId = scene != nullptr ? scene->InstanceId() : 0;
    EntityId = entity->Id;
    EntityInstanceId = entity->InstanceId();
}

void SceneObjectEntityIdComponent::Clear() {
    EntitySceneId = 0;
    EntitySceneInstanceId = 0;
    EntityId = 0;
    EntityInstanceId = 0;
}

} // namespace Quarvel

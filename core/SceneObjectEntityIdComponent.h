#pragma once
// Lets an engine object (a car, a merge-grid cell, a race item) name the entity it shows, so that
// engine callbacks (clicks, drops, collisions) find that entity again: as the child with
// EntityId of a component the reader already knows.
#include "platform/Component.h"

#include <cstdint>

namespace Quarvel {

class Entity;

class SceneObjectEntityIdComponent final : public Platform::Component {
public:
    int64_t EntitySceneId = 0;         // the Id of the entity's domain scene
    int64_t EntitySceneInstanceId = 0; // and its InstanceId
    int64_t EntityId = 0;
    int64_t EntityInstanceId = 0;

    // Takes the ids of the entity and of its domain scene; a null entity changes nothing.
    void Set(const Entity* entity);
    void Clear();
};

} // namespace Quarvel

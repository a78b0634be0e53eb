#pragma once
// The idle worlds of the current scene. Stand-in until the idle world is built: no world is
// current unless one is set.
#include "core/Entity.h"
#include "core/Ref.h"

namespace Quarvel {

class EntityScene;

class World final : public Entity {
    KIV_ENTITY(World)
};

class WorldComponent final : public Entity {
    KIV_ENTITY(WorldComponent)

public:
    Ref<World> current;
};

class WorldComponentSystem {
public:
    static World* GetCurrent(const WorldComponent& self);
    // The current world of the scene's world component, or null.
    static World* GetCurrent(const EntityScene& scene);
};

} // namespace Quarvel

#pragma once
#include "core/EntityScene.h"

namespace Quarvel {

class EntitySceneHelper {
public:
    // The entity's domain as a scene; null when it has none.
    static EntityScene* DomainScene(const Entity& entity);
    // That scene's zone; 0 without a domain.
    static int DomainZone(const Entity& entity);
};

} // namespace Quarvel

#pragma once
#include "core/EntityScene.h"

#include <string_view>

namespace Quarvel {

class EntitySceneHelper {
public:
    // The entity's domain as a scene; null when it has none.
    static EntityScene* DomainScene(const Entity& entity);
    // The domain scene of an entity that must have one; throws std::logic_error naming `caller`
    // and the entity's class when it has none.
    static EntityScene& RequireDomainScene(const Entity& entity, std::string_view caller);
    // That scene's zone; 0 without a domain.
    static int DomainZone(const Entity& entity);
};

} // namespace Quarvel

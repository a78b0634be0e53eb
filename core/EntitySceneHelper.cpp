/*
 * Finds an entity's scene through its domain; the zone lookup and the throwing variant both build
 * on DomainScene.
 */
#include "core/EntitySceneHelper.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

EntityScene* EntitySceneHelper::DomainScene(const Entity& entity) {
    Entity* domain = entity.Domain();
    // The type records are compared by address, an exact match that makes the static_cast below
    // valid without a run-time cast.
    if (domain == nullptr || &domain->GetEntityType() != &EntityScene::StaticType()) return nullptr;
    return static_cast<EntityScene*>(domain);
}

int EntitySceneHelper::DomainZone(const Entity& entity) {
    EntityScene* scene = DomainScene(entity);
    return scene == nullptr ? 0 : scene->Zone();
}

EntityScene& EntitySceneHelper::RequireDomainScene(const Entity& entity, std::string_view caller) {
    EntityScene* scene = DomainScene(entity);
    if (scene == nullptr)
        throw std::logic_error(std::string(caller) + ": the " + entity.GetEntityType().Name + " is in no scene");
    return *scene;
}

} // namespace Quarvel

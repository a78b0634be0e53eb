#include "core/EntitySceneHelper.h"

namespace Quarvel {

EntityScene* EntitySceneHelper::DomainScene(const Entity& entity) {
    Entity* domain = entity.Domain();
    if (domain == nullptr || &domain->GetEntityType() != &EntityScene::StaticType()) return nullptr;
    return static_cast<EntityScene*>(domain);
}

int EntitySceneHelper::DomainZone(const Entity& entity) {
    EntityScene* scene = DomainScene(entity);
    return scene == nullptr ? 0 : scene->Zone();
}

} // namespace Quarvel

#pragma once
#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"

namespace Quarvel {

// Fire-and-forget publication of a block's event in the domain scene of the entity that raises
// it. An entity outside any scene (not attached yet) has no one to tell.
template <class E>
void PublishInDomain(const Entity& source, E e) {
    EntityScene* scene = EntitySceneHelper::DomainScene(source);
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (scene == nullptr || events == nullptr) return;
    events->Publish(*scene, std::move(e));
}

} // namespace Quarvel

/*
 * Reads the current scene from the holder component on the client scene, and finds a held scene by
 * its Id as child key.
 */
#include "core/CurrentScenesComponent.h"

namespace Quarvel {

EntityScene* CurrentScenesComponentSystem::CurrentScene(const Entity& clientScene) {
    const auto* component = clientScene.GetComponent<CurrentScenesComponent>();
    return component == nullptr ? nullptr : component->Scene.get();
}

EntityScene* CurrentScenesComponentSystem::Get(const CurrentScenesComponent& self, int64_t id) {
    return self.GetChild<EntityScene>(id);
}

} // namespace Quarvel

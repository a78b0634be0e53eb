#pragma once
#include "core/EntityScene.h"
#include "core/SceneType.h"

#include <cstdint>
#include <string>

namespace Quarvel {

class CurrentScenesComponent;

class SceneFactory {
public:
    // The client scene of that zone under the root's client-scene manager, with its scene-level
    // components; then AfterCreateClientScene on it, fire-and-forget. Without a manager it throws.
    static EntityScene* CreateClientScene(int zone, std::string name);
    // A current scene under `component` (Id `id`, a fresh instance id), set as its Scene.
    static EntityScene* CreateCurrentScene(int64_t id, int zone, std::string sceneName, SceneType sceneType,
                                           CurrentScenesComponent& component);
};

} // namespace Quarvel

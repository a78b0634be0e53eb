#pragma once
#include "core/EntityScene.h"
#include "core/Ref.h"

#include <cstdint>
#include <string>

namespace Quarvel {

class EntitySceneFactory {
public:
    // A scene whose Id is the zone, with a new instance id. Keep the Ref of a scene without a
    // parent: nothing else holds it.
    static Ref<EntityScene> CreateScene(int zone, SceneType sceneType, std::string name, Entity* parent = nullptr);
    static Ref<EntityScene> CreateScene(int64_t id, int64_t instanceId, int zone, SceneType sceneType,
                                        std::string name, Entity* parent = nullptr);
};

} // namespace Quarvel

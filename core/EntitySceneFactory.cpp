/*
 * Creates a scene and attaches it in one call; the shorter overload uses the zone as the Id.
 */
#include "core/EntitySceneFactory.h"

#include "core/IdGenerator.h"

namespace Quarvel {

Ref<EntityScene> EntitySceneFactory::CreateScene(int zone, SceneType sceneType, std::string name, Entity* parent) {
    return CreateScene(zone, IdGenerator::Require().GenerateInstanceId(), zone, sceneType, std::move(name), parent);
}

Ref<EntityScene> EntitySceneFactory::CreateScene(int64_t id, int64_t instanceId, int zone, SceneType sceneType,
                                                 std::string name, Entity* parent) {
    // The Ref is held before Attach runs, so a throw there drops the new scene.
    Ref<EntityScene> scene(new EntityScene(id, instanceId, zone, sceneType, std::move(name)));
    scene->Attach(parent);
    return scene;
}

} // namespace Quarvel

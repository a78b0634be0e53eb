#include "core/EntitySceneFactory.h"

#include "core/IdGenerator.h"

#include <stdexcept>

namespace Quarvel {

Ref<EntityScene> EntitySceneFactory::CreateScene(int zone, SceneType sceneType, std::string name, Entity* parent) {
    IdGenerator* ids = IdGenerator::Instance();
    if (ids == nullptr) throw std::logic_error("no IdGenerator registered");
    return CreateScene(zone, ids->GenerateInstanceId(), zone, sceneType, std::move(name), parent);
}

Ref<EntityScene> EntitySceneFactory::CreateScene(int64_t id, int64_t instanceId, int zone, SceneType sceneType,
                                                 std::string name, Entity* parent) {
    Ref<EntityScene> scene(new EntityScene(id, instanceId, zone, sceneType, std::move(name)));
    scene->Attach(parent);
    return scene;
}

} // namespace Quarvel

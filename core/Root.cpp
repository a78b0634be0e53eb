/*
 * Builds the root scene, keeps the table of entities by instance id, and at quit saves before
 * tearing the scene down.
 */
#include "core/Root.h"

#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/EntitySceneFactory.h"
#include "core/GlobalComponent.h"
#include "core/SaveIOComponent.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

Root::Root() = default;
Root::~Root() = default;

void Root::Awake() {
    scene_ = EntitySceneFactory::CreateScene(0, SceneType::Process, "Process", nullptr);
    AddRootSceneComponents();
}

void Root::AddRootSceneComponents() {
    scene_->AddComponent<GlobalComponent>();
    scene_->AddComponent<SaveIOComponent>();
}

void Root::SaveBeforeDispose() {
    if (!scene_) return;
    if (auto* io = scene_->GetComponent<SaveIOComponent>()) SaveIOComponentSystem::SaveBeforeQuit(*io);
}

void Root::Dispose() {
    SaveBeforeDispose();
    if (scene_) {
        // Moving the Ref out leaves scene_ null, so EntityScene() returns null during the disposal
        // and a second Dispose neither saves nor disposes again.
        Ref<Quarvel::EntityScene> scene = std::move(scene_);
        scene->Dispose();
    }
    // Runs after the local Ref is gone, because dropping the last Ref does not free the object
    // itself.
    Entity::CollectGarbage();
}

void Root::Add(Entity& entity) {
    if (!_allEntities.Add(entity.InstanceId(), &entity))
        throw std::runtime_error("instance id already in the root's table: " + std::to_string(entity.InstanceId()) +
                                 " " + entity.GetEntityType().Name);
}

void Root::Remove(int64_t instanceId) { _allEntities.Remove(instanceId); }

} // namespace Quarvel

#include "core/SceneFactory.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/DBHelper.h"
#include "core/EntityEventSystem.h"
#include "core/EntitySceneFactory.h"
#include "core/EventSystemEvents.h"
#include "core/IdGenerator.h"
#include "core/ObjectWait.h"
#include "core/PlayerComponent.h"
#include "core/SceneHelper.h"
#include "core/StartupMilestones.h"
#include "core/StartupServices.h"

#include <stdexcept>

namespace Quarvel {

EntityScene* SceneFactory::CreateClientScene(int zone, std::string name) {
    ClientSceneManagerComponent* manager = ClientSceneManagerComponent::Instance;
    // Without a parent nothing would hold the scene.
    if (manager == nullptr) throw std::logic_error("no client scene manager for the client scene " + name);
    Ref<EntityScene> scene = EntitySceneFactory::CreateScene(zone, SceneType::Client, std::move(name), manager);
    scene->AddComponent<CurrentScenesComponent>();
    scene->AddComponent<ObjectWait>();
    // The advert component, before the player component.
    if (const auto& queryOrCreateAd = StartupServices::Instance().QueryOrCreateAdComponent) {
        queryOrCreateAd(*scene);
        StartupMilestones::Reached("advert component ready");
    }
    DBHelper::QueryOrCreate<PlayerComponent>(*scene);
    // Then the in-game store component (adverts).
    if (const auto& queryOrCreateStore = StartupServices::Instance().QueryOrCreateInGameStore) {
        queryOrCreateStore(*scene);
        StartupMilestones::Reached("in-game store ready");
    }
    StartupMilestones::Reached("client scene: " + SceneHelper::Describe(*scene));
    EntityEventSystem::Instance()->Publish(*scene, AfterCreateClientScene{});
    return scene.get();
}

EntityScene* SceneFactory::CreateCurrentScene(int64_t id, int zone, std::string sceneName, SceneType sceneType,
                                              CurrentScenesComponent& component) {
    Ref<EntityScene> scene = EntitySceneFactory::CreateScene(id, IdGenerator::Require().GenerateInstanceId(), zone, sceneType,
                                                             std::move(sceneName), &component);
    component.Scene = scene;
    return scene.get();
}

} // namespace Quarvel

/*
 * Builds the client scene and the current scenes, each attached to a parent component. The client
 * scene is announced only after its components are in place, so handlers of the event find them. A
 * current scene is returned bare, and SceneHelper fills it.
 */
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
    // SceneHelper::SceneChangeTo throws on a client scene that lacks this component.
    scene->AddComponent<CurrentScenesComponent>();
    scene->AddComponent<ObjectWait>();
    // The advert component, the player component, then the in-game store.
    const StartupServices& services = StartupServices::Instance();
    SceneHelper::QueryOrCreate(services.QueryOrCreateAdComponent, *scene, "AdComponent");
    // Unlike its two neighbours this hook is never empty, so the player component is queried in
    // every setup.
    SceneHelper::QueryOrCreate([](EntityScene& client) { return DBHelper::QueryOrCreate<PlayerComponent>(client); }, *scene,
                               "PlayerComponent");
    SceneHelper::QueryOrCreate(services.QueryOrCreateInGameStore, *scene, "InGameStoreComponent");
    StartupMilestones::Reached("client scene: " + SceneHelper::Describe(*scene));
    EntityEventSystem::Instance()->Publish(*scene, AfterCreateClientScene{});
    return scene.get();
}

EntityScene* SceneFactory::CreateCurrentScene(int64_t id, int zone, std::string sceneName, SceneType sceneType,
                                              CurrentScenesComponent& component) {
    // The caller picks the id, which can be looked up again later; the instance id is new for each
    // build.
    Ref<EntityScene> scene = EntitySceneFactory::CreateScene(id, IdGenerator::Require().GenerateInstanceId(), zone, sceneType,
                                                             std::move(sceneName), &component);
    // Replaces the previous scene at once, before the new one has components, so a caller that
    // needs the old scene must fetch it first.
    component.Scene = scene;
    return scene.get();
}

} // namespace Quarvel

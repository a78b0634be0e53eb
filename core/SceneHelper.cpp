#include "core/SceneHelper.h"

#include "core/CurrentScenesComponent.h"
#include "core/EntityEventSystem.h"
#include "core/EventSystemEvents.h"
#include "core/LoginHelper.h"
#include "core/SceneFactory.h"
#include "core/StartupMilestones.h"
#include "core/StartupServices.h"

#include <stdexcept>

namespace Quarvel {

namespace {

void AddIdlePlayComponents(EntityScene& scene) {
    // The unit-AI dispatcher (units) goes here.
    if (const auto& addBagDispatcher = StartupServices::Instance().AddBagDispatcher) addBagDispatcher(scene);
    // Then the map (chapters); then query-or-create, in this order: world, side-bar adverts,
    // flying gifts, workshop, race, rating, turntable, chapters and city escape on this scene,
    // offline revenue on the root scene, and the dialog guide on this scene.
}

} // namespace

EntityScene* SceneHelper::SceneChangeTo(EntityScene& clientScene, int64_t sceneId, std::string sceneName,
                                        SceneType sceneType) {
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (events == nullptr) throw std::logic_error("no EntityEventSystem registered");
    Ref<EntityScene> client(clientScene);
    events->Publish(*client, SceneChangeStart{});

    auto* component = client->GetComponent<CurrentScenesComponent>();
    if (component == nullptr) throw std::logic_error("the client scene has no CurrentScenesComponent");
    Ref<EntityScene> oldScene = component->Scene;
    // With an old scene, its player unit (UnitHelper.GetMyUnit of the units) is taken here.

    Ref<EntityScene> scene(CurrentScenesComponentSystem::Get(*component, sceneId));
    if (!scene) {
        scene = SceneFactory::CreateCurrentScene(sceneId, client->Zone(), std::move(sceneName), sceneType, *component);
        // The unit component goes here, with the player unit: the old scene's, else a new one
        // from UnitFactory.CreatePlayer (units).
        if (sceneType == SceneType::IdlePlay) AddIdlePlayComponents(*scene);
        StartupMilestones::Reached("current scene: " + Describe(*scene));
    }

    // The player component (idle world) keeps the language the player chose; only a fresh one
    // takes the entry object's default. Without it the tables take the default.
    if (const auto& switchLanguage = StartupServices::Instance().SwitchLanguage)
        switchLanguage(LoginHelper::DefaultLanguage());

    // The loading window (UILoading) opens here, fire-and-forget (windows).
    events->Publish(*scene, AfterCreateCurrentScene{});

    component->Scene = scene;
    // With an old scene, its unit component is disposed here (units).
    (void)oldScene;

    events->Publish(*client, SceneChangeFinish{});
    return component->Scene.get();
}

std::string SceneHelper::Describe(const EntityScene& scene) {
    return "id " + std::to_string(scene.Id) + ", name " + scene.Name + ", zone " + std::to_string(scene.Zone()) +
           ", type " + SceneTypeName(scene.SceneType());
}

const char* SceneHelper::SceneTypeName(SceneType sceneType) {
    switch (sceneType) {
    case SceneType::Process: return "Process";
    case SceneType::Client: return "Client";
    case SceneType::IdlePlay: return "IdlePlay";
    case SceneType::Battle: return "Battle";
    case SceneType::All: return "All";
    }
    return "?";
}

} // namespace Quarvel

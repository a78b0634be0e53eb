#include "core/SceneHelper.h"

#include "core/CurrentScenesComponent.h"
#include "core/EntityEventSystem.h"
#include "core/EventSystemEvents.h"
#include "core/LoginHelper.h"
#include "core/PlayerComponent.h"
#include "core/Root.h"
#include "core/SceneFactory.h"
#include "core/StartupMilestones.h"
#include "core/StartupServices.h"

#include <stdexcept>

namespace Quarvel {

namespace {

void AddIdlePlayComponents(EntityScene& scene) {
    if (const auto& addBagDispatcher = StartupServices::Instance().AddBagDispatcher) addBagDispatcher(scene);
    if (const auto& addMapComponent = StartupServices::Instance().AddMapComponent) addMapComponent(scene);
    // Then the map (chapters); then query-or-create, in this order: world, side-bar adverts,
    // flying gifts, workshop, race, rating, turntable, chapters and city escape on this scene,
    // offline revenue on the root scene, and the dialog guide on this scene.
    if (const auto& queryOrCreateWorld = StartupServices::Instance().QueryOrCreateWorld) queryOrCreateWorld(scene);
    if (const auto& sideBarAds = StartupServices::Instance().QueryOrCreateSideBarAds) sideBarAds(scene);
    if (const auto& flyingObjects = StartupServices::Instance().QueryOrCreateFlyingObjects) flyingObjects(scene);
    if (const auto& queryOrCreateWorkShop = StartupServices::Instance().QueryOrCreateWorkShop) queryOrCreateWorkShop(scene);
    if (const auto& queryOrCreateRace = StartupServices::Instance().QueryOrCreateRace) queryOrCreateRace(scene);
    if (const auto& queryOrCreateRate = StartupServices::Instance().QueryOrCreateRate) queryOrCreateRate(scene);
    if (const auto& queryOrCreateTurntable = StartupServices::Instance().QueryOrCreateTurntable) queryOrCreateTurntable(scene);
    if (const auto& queryOrCreateChapters = StartupServices::Instance().QueryOrCreateChapters) queryOrCreateChapters(scene);
    if (const auto& queryOrCreateCityEscape = StartupServices::Instance().QueryOrCreateCityEscape) queryOrCreateCityEscape(scene);
    if (const auto& offline = StartupServices::Instance().QueryOrCreateOfflineRevenue)
        if (Root* root = Root::Instance(); root != nullptr && root->EntityScene() != nullptr) offline(*root->EntityScene());
    if (const auto& queryOrCreateGuide = StartupServices::Instance().QueryOrCreateGuide) queryOrCreateGuide(scene);
}

void AddPlayerUnit(EntityScene& clientScene, EntityScene& scene, Entity* playerUnit) {
    auto* player = clientScene.GetComponent<PlayerComponent>();
    const int64_t savedId = player == nullptr ? 0 : player->MyId();
    Entity* unit = StartupServices::Instance().AddUnitComponent(scene, playerUnit);
    if (unit == nullptr) throw std::logic_error("the new scene " + scene.Name + " got no player unit");
    const char* how = playerUnit != nullptr ? "taken from the old scene" : unit->Id == savedId ? "loaded" : "created";
    StartupMilestones::Reached(std::string("player unit ") + how + ": id " + std::to_string(unit->Id));
}

// The player keeps the language they chose. A player component without a choice (a fresh save)
// takes the entry object's default; the tables follow the player's language.
void SetLanguage(EntityScene& clientScene) {
    int32_t language = LoginHelper::DefaultLanguage();
    if (auto* player = clientScene.GetComponent<PlayerComponent>()) {
        if (player->LanguageType() == 0) player->LanguageType(language);
        language = player->LanguageType();
    }
    if (const auto& switchLanguage = StartupServices::Instance().SwitchLanguage) {
        switchLanguage(language);
        StartupMilestones::Reached("player language: " + std::to_string(language));
    }
}

} // namespace

EntityScene* SceneHelper::SceneChangeTo(EntityScene& clientScene, int64_t sceneId, std::string sceneName,
                                        SceneType sceneType) {
    EntityEventSystem& events = EntityEventSystem::Require();
    Ref<EntityScene> client(clientScene);
    events.Publish(*client, SceneChangeStart{});

    auto* component = client->GetComponent<CurrentScenesComponent>();
    if (component == nullptr) throw std::logic_error("the client scene has no CurrentScenesComponent");
    const StartupServices& services = StartupServices::Instance();
    Ref<EntityScene> oldScene = component->Scene;
    Ref<Entity> playerUnit;
    if (oldScene && services.GetMyUnit) playerUnit = Ref<Entity>(services.GetMyUnit(*oldScene));

    Ref<EntityScene> scene(CurrentScenesComponentSystem::Get(*component, sceneId));
    if (!scene) {
        scene = SceneFactory::CreateCurrentScene(sceneId, client->Zone(), std::move(sceneName), sceneType, *component);
        StartupMilestones::Reached("current scene: " + Describe(*scene));
        // The AI registry comes first, so the AI of a unit loaded or created now finds its handlers.
        if (sceneType == SceneType::IdlePlay && services.AddUnitAIDispatcher) services.AddUnitAIDispatcher(*scene);
        if (services.AddUnitComponent) AddPlayerUnit(*client, *scene, playerUnit.get());
        if (sceneType == SceneType::IdlePlay) AddIdlePlayComponents(*scene);
    }

    SetLanguage(*client);

    if (services.ShowLoadingWindow) services.ShowLoadingWindow(*client);
    events.Publish(*scene, AfterCreateCurrentScene{});

    component->Scene = scene;
    if (oldScene && oldScene != scene && services.RemoveUnitComponent) services.RemoveUnitComponent(*oldScene);

    events.Publish(*client, SceneChangeFinish{});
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

/*
 * Moves the client scene from one current scene to another. SceneChangeTo remembers the old scene
 * and its player unit, finds or builds the target, sets the language, and only then announces the
 * target and strips the old scene. Game features come in through the optional hooks of
 * StartupServices, so a hook that isn't set leaves its feature out. Saved components go through
 * QueryOrCreate, which also records the outcome as a start-up milestone.
 */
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
    const StartupServices& services = StartupServices::Instance();
    if (services.AddBagDispatcher) services.AddBagDispatcher(scene);
    if (services.AddMapComponent) services.AddMapComponent(scene);
    // Then the saved components, in this order; the offline revenue lives on the root scene.
    SceneHelper::QueryOrCreate(services.QueryOrCreateWorld, scene, "WorldComponent");
    SceneHelper::QueryOrCreate(services.QueryOrCreateSideBarAds, scene, "SideBarAdComponent");
    SceneHelper::QueryOrCreate(services.QueryOrCreateFlyingObjects, scene, "FlyingObjectComponent");
    SceneHelper::QueryOrCreate(services.QueryOrCreateWorkShop, scene, "WorkShopComponent");
    SceneHelper::QueryOrCreate(services.QueryOrCreateRace, scene, "RaceComponent");
    SceneHelper::QueryOrCreate(services.QueryOrCreateRate, scene, "RateComponent");
    SceneHelper::QueryOrCreate(services.QueryOrCreateTurntable, scene, "TurntableComponent");
    SceneHelper::QueryOrCreate(services.QueryOrCreateChapters, scene, "ChapterComponent");
    SceneHelper::QueryOrCreate(services.QueryOrCreateCityEscape, scene, "CityEscapeComponent");
    // Without a root or its scene only the offline revenue is skipped; the guide below is still
    // set up.
    if (Root* root = Root::Instance(); root != nullptr && root->EntityScene() != nullptr)
        SceneHelper::QueryOrCreate(services.QueryOrCreateOfflineRevenue, *root->EntityScene(), "OfflineRevenueComponent");
    SceneHelper::QueryOrCreate(services.QueryOrCreateGuide, scene, "GuideComponent");
}

// Calls the AddUnitComponent hook without testing it, so the caller must have done so. A null
// playerUnit means there was no unit to carry over.
void AddPlayerUnit(EntityScene& clientScene, EntityScene& scene, Entity* playerUnit) {
    auto* player = clientScene.GetComponent<PlayerComponent>();
    // Read before the hook runs, so the comparison below uses the id as it stood beforehand; 0
    // stands for no player component.
    const int64_t savedId = player == nullptr ? 0 : player->MyId();
    Entity* unit = StartupServices::Instance().AddUnitComponent(scene, playerUnit);
    if (unit == nullptr) throw std::logic_error("the new scene " + scene.Name + " got no player unit");
    // With no unit carried over and a saved id of 7, a unit with id 7 counts as loaded and one
    // with id 9 as created.
    const char* how = playerUnit != nullptr ? "taken from the old scene" : unit->Id == savedId ? "loaded" : "created";
    StartupMilestones::Reached(std::string("player unit ") + how + ": id " + std::to_string(unit->Id));
}

// The player keeps the language they chose. A player component without a choice (a fresh save)
// takes the entry object's default; the tables follow the player's language.
void SetLanguage(EntityScene& clientScene) {
    int32_t language = LoginHelper::DefaultLanguage();
    if (auto* player = clientScene.GetComponent<PlayerComponent>()) {
        // 0 means no choice yet. With a default of 2, a player at 0 is set to 2, while a player at
        // 5 stays at 5 and the default is ignored.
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
    // Must be read before the build below, because CreateCurrentScene overwrites component->Scene.
    // Read later, it would equal the new scene and the old one would keep its unit.
    Ref<EntityScene> oldScene = component->Scene;
    Ref<Entity> playerUnit;
    if (oldScene && services.GetMyUnit) playerUnit = Ref<Entity>(services.GetMyUnit(*oldScene));

    // A scene found here skips the whole build: sceneName, sceneType and the fetched player unit
    // then go unused.
    Ref<EntityScene> scene(CurrentScenesComponentSystem::Get(*component, sceneId));
    if (!scene) {
        scene = SceneFactory::CreateCurrentScene(sceneId, client->Zone(), std::move(sceneName), sceneType, *component);
        StartupMilestones::Reached("current scene: " + Describe(*scene));
        // The AI registry comes first, so the AI of a unit loaded or created now finds its handlers.
        if (sceneType == SceneType::IdlePlay && services.AddUnitAIDispatcher) services.AddUnitAIDispatcher(*scene);
        if (services.AddUnitComponent) AddPlayerUnit(*client, *scene, playerUnit.get());
        if (sceneType == SceneType::IdlePlay) AddIdlePlayComponents(*scene);
    }

    // Runs on every change, also to a scene that already existed, and before the loading window
    // and the event, so both come after the language is set.
    SetLanguage(*client);

    if (services.ShowLoadingWindow) services.ShowLoadingWindow(*client);
    events.Publish(*scene, AfterCreateCurrentScene{});

    // A scene just built is already set here; this line matters for one that was found by its id.
    component->Scene = scene;
    // The old scene keeps its unit until the new one has been announced. Changing to the scene
    // that is already current must not remove its unit, hence the comparison.
    if (oldScene && oldScene != scene && services.RemoveUnitComponent) services.RemoveUnitComponent(*oldScene);

    events.Publish(*client, SceneChangeFinish{});
    return component->Scene.get();
}

void SceneHelper::QueryOrCreate(const std::function<bool(EntityScene&)>& hook, EntityScene& scene, std::string_view name) {
    // An unset hook leaves no milestone either, so a component missing from the trace was never
    // asked for.
    if (!hook) return;
    // The hook returns true when it found saved data and false when it made the component new.
    const bool loaded = hook(scene);
    StartupMilestones::Reached("component " + std::string(name) + (loaded ? ": loaded" : ": created"));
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
    // Reached only by a value outside the cases above, so the caller gets a printable string and
    // never null.
    return "?";
}

} // namespace Quarvel

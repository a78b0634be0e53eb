/*
 * Connects the game's subsystems to the core start-up. InstallGame hands the registration
 * functions to CodeLoader, fills the platform's component registry, and then lets one Install
 * function per area assign its hooks in the StartupServices singleton. The hooks do their work
 * later, when they are called: they add components to the scene they get, query or create stored
 * ones, and load or show views. They share no variables of their own but find each other's
 * components through scenes and Instance pointers, so a hook that uses a component depends on the
 * hook that adds it.
 */
#include "GameInstall.h"
#include "app/ShowWindowEventBeginnerGuideOff.h"

#include "blocks/items/BagDispatcher.h"
#include "blocks/items/BagHelper.h"
#include "blocks/timers/DailyMidnightCycleComponent.h"
#include "blocks/unlocks/FeatureHelper.h"
#include "blocks/values/GameStatsComponent.h"
#include "blocks/values/NumericWatcherComponent.h"
#include "blocks/RegisterBlocks.h"
#include "ads/AdComponent.h"
#include "ads/RegisterAds.h"
#include "ads/AdInterstitialLoopComponent.h"
#include "ads/view/AdInterstitialViewComponent.h"
#include "ads/view/AdViewComponent.h"
#include "cars/GarageSpotComponent.h"
#include "cars/RegisterCars.h"
#include "ads/SideBarAdComponent.h"
#include "ads/FlyingObjectComponent.h"
#include "escape/RegisterEscape.h"
#include "guides/BeginnerGuideComponentDispatcher.h"
#include "guides/GuideComponent.h"
#include "guides/view/GuideComponentView.h"
#include "ui/widget/ESWidgetHelper.h"
#include "guides/RateComponent.h"
#include "guides/RegisterGuides.h"
#include "guides/TurntableComponent.h"
#include "ads/InGameStoreComponent.h"
#include "race/RaceComponent.h"
#include "race/RegisterRace.h"
#include "race/RegisterRaceComponents.h"
#include "race/view/RaceView.h"
#include "escape/CityEscapeComponent.h"
#include "escape/view/CityEscapeComponentView.h"
#include "stages/ChapterComponent.h"
#include "stages/MapComponent.h"
#include "stages/RegisterStages.h"
#include "stages/view/ChapterComponentView.h"
#include "stages/view/MapView.h"
#include "world/OfflineRevenueComponent.h"
#include "world/RegisterWorld.h"
#include "world/World.h"
#include "world/WorldComponent.h"
#include "world/window/UIMain.h"
#include "world/view/WorldView.h"
#include "cars/Unit.h"
#include "cars/UnitCacheHelper.h"
#include "cars/dormant/UnitAIComponentDispatcher.h"
#include "cars/UnitCacheComponent.h"
#include "cars/UnitComponent.h"
#include "cars/UnitFactory.h"
#include "cars/UnitHelper.h"
#include "cars/WorkShopComponent.h"
#include "cars/view/WorkShopView.h"
#include "core/CodeLoader.h"
#include "core/DebugDraw.h"
#include "core/CurrentScenesComponent.h"
#include "core/DBHelper.h"
#include "core/EntityScene.h"
#include "core/Global.h"
#include "core/LogPrinter.h"
#include "core/StartupMilestones.h"
#include "core/StartupServices.h"
#include "merge/RegisterMerge.h"
#include "merge/window/UIMerge.h"
#include "platform/ComponentRegistry.h"
#include "platform/Console.h"
#include "platform/Host.h"
#include "platform/TextSpriteSet.h"
#include "tables/L10NEvent.h"
#include "tables/L10NHelper.h"
#include "tables/RichTextL10NBehaviour.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "stages/view/CameraViewComponent.h"
#include "ui/assets/AssetCatalogComponent.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/DragDropWatcherComponent.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/media/AudioViewComponent.h"
#include "ui/DeviceViewComponent.h"
#include "ui/InputViewComponent.h"
#include "ui/media/ParticleViewComponent.h"
#include "frontend/terminal/RegisterTerminal.h"
#include "ui/RegisterUI.h"
#include "ui/assets/ResourcesComponent.h"
#include "ui/assets/ResourcesReferenceContainer.h"
#include "ui/RichTextSettings.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UILoading.h"
#include "ui/VibrationViewComponent.h"

#include <stdexcept>
#include <string>

namespace Vorlane {

using namespace Quarvel;

namespace {

// The entry object's key table (app/Boot.cpp puts it there).
ResourcesReferenceContainer* EntryKeyTable() {
    // The result is null both when there is no Global yet and when its container is of another
    // type. AddResources passes that null on to Init, while AddRootAssets tests for it before
    // reading the load errors.
    Global* global = Global::Instance();
    return global != nullptr ? dynamic_cast<ResourcesReferenceContainer*>(global->resourcesReferenceContainer) : nullptr;
}

// The window manager of the client scene; start-up steps that show windows need it.
UIComponent& RequireWindowManager(EntityScene& clientScene) {
    // Throwing lets callers use the reference without a test. ShowStartupWindow calls this inside
    // its try block, so a missing manager becomes a log line there; CloseLoadingWindow has no such
    // block and lets the exception reach its caller.
    auto* ui = clientScene.GetComponent<UIComponent>();
    if (ui == nullptr) throw std::logic_error("the client scene has no window manager");
    return *ui;
}

// A window of the start-up; a failure is logged and the start-up goes on without it.
KivTask<> ShowStartupWindow(Ref<EntityScene> clientScene, const EntityType* windowId, std::string key) {
    // The lookup of the window manager stands inside the try so that its exception is logged like
    // a failed ShowWindow. The milestone is reached only after the awaited call ends without
    // throwing. windowId selects the window; key serves just the milestone and the log text, and
    // is taken by value so that it lives in the coroutine across the await.
    try {
        co_await UIComponentSystem::ShowWindow(Ref<UIComponent>(RequireWindowManager(*clientScene)), windowId);
        StartupMilestones::Reached("window shown: " + key);
    } catch (const std::exception& e) {
        LogPrinter::Error(key + " could not be shown: " + e.what());
    }
}

// A resource back-end over the entry object's key table.
void AddResources(EntityScene& scene) { ResourcesComponentSystem::Init(*scene.AddComponent<ResourcesComponent>(), EntryKeyTable()); }

// Sprite texts that are localisation keys show their text; others (a "$") show as written.
std::string ShownSpriteText(std::string_view text) {
    // This can be called before the tables are loaded, because InstallTables sets the resolver at
    // once while LoadTables runs later. Until then the answer is an empty string and no lookup is
    // tried.
    const TableConfigComponent* tables = TableConfigComponent::Instance;
    return tables != nullptr && tables->tables ? L10NHelper::GetValue(text) : std::string();
}

void InstallTables(StartupServices& services) {
    Platform::TextSpriteSet::SetTextResolver(&ShownSpriteText);
    services.LoadTables = [](Ref<EntityScene> rootScene) {
        auto* tables = rootScene->AddComponent<TableConfigComponent>();
        // The resource folder, not the asset catalog.
        return TableConfigComponentSystem::Load(Ref<TableConfigComponent>(tables), false);
    };
    services.SwitchLanguage = [](int32_t language) {
        // Without a table component there is nothing to switch, and the request is dropped
        // silently.
        if (TableConfigComponent* tables = TableConfigComponent::Instance)
            TableConfigComponentSystem::SwitchLanguage(*tables, language);
    };
    services.AddL10NEvent = [](EntityScene& rootScene) { rootScene.AddComponent<L10NEvent>(); };
}

void InstallBlocks(StartupServices& services) {
    services.AddNumericWatcher = [](EntityScene& clientScene) { clientScene.AddComponent<NumericWatcherComponent>(); };
    services.AddBagDispatcher = [](EntityScene& currentScene) { currentScene.AddComponent<BagDispatcher>(); };
    // The result says whether a cycle component exists, not whether the day had expired. False
    // therefore means that no check was made.
    services.CheckDailyCycle = [] {
        DailyMidnightCycleComponent* cycle = DailyMidnightCycleComponentSystem::Current();
        if (cycle != nullptr) DailyMidnightCycleComponentSystem::CheckExpired(*cycle);
        return cycle != nullptr;
    };
    services.CheckFeature = &FeatureHelper::CheckFeature;
}

void InstallUI(StartupServices& services) {
    services.AddRootAssets = [](EntityScene& rootScene) {
        ResourcesReferenceContainer* keys = EntryKeyTable();
        // Load errors in the key table end the start-up here, before a resource component is built
        // on it. With 3 errors the message gives the count 3 and the text of the first one. A null
        // table does not count as an error in this test and goes on to AddResources.
        if (keys != nullptr && !keys->LoadErrors().empty()) {
            // The failure has to be marked before the throw, since nothing after it in this hook
            // runs.
            Global::MarkStartupFailed();
            throw std::runtime_error("the key table has " + std::to_string(keys->LoadErrors().size()) +
                                     " errors, the first: " + keys->LoadErrors().front());
        }
        AddResources(rootScene);
    };
    services.LoadTextSettings = &RichTextSettings::Load;
    services.AddParticles = [](EntityScene& clientScene) { clientScene.AddComponent<ParticleViewComponent>(); };
    services.AddClientAssets = [](EntityScene& clientScene) {
        clientScene.AddComponent<SceneObjectPoolContainer>();
        AddResources(clientScene);
    };
    services.AddDragDropWatcher = [](EntityScene& clientScene) { clientScene.AddComponent<DragDropWatcherComponent>(); };
    // The window manager added here is the one RequireWindowManager looks for, so this hook must
    // run before any hook that shows or closes a window.
    services.AddWindowManager = [](EntityScene& clientScene) {
        clientScene.AddComponent<UIComponent>();
        clientScene.AddComponent<DragDropComponent>();
    };
    services.AddDeviceServices = [](EntityScene& rootScene) {
        rootScene.AddComponent<DeviceViewComponent>();
        rootScene.AddComponent<VibrationViewComponent>();
        rootScene.AddComponent<InputViewComponent>();
        rootScene.AddComponent<CameraViewComponent>();
    };
    services.AddAudio = [](EntityScene& clientScene) {
        clientScene.AddComponent<AudioViewComponent>();
        clientScene.AddComponent<AudioPlayerViewComponent>();
    };
    // Needs the DeviceViewComponent that AddDeviceServices puts on the root scene. Called without
    // one, it leaves the frame rate as it is.
    services.SetFrameRate = [] {
        if (DeviceViewComponent* device = DeviceViewComponent::Instance) DeviceViewComponentSystem::SetFrameRate(*device);
    };
    // This hook returns nothing, so the start-up cannot wait for the loading window or learn that
    // it failed; the failure shows up just in the log. ShowCurrencyBar below returns its task
    // instead, which lets the caller wait for it.
    services.ShowLoadingWindow = [](EntityScene& clientScene) {
        ShowStartupWindow(Ref<EntityScene>(&clientScene), &UILoading::StaticType(), "UI_Loading").Coroutine();
    };
    services.ShowCurrencyBar = [](Ref<EntityScene> clientScene) {
        return ShowStartupWindow(std::move(clientScene), &UICurrencyBar::StaticType(), "UI_CurrencyBar");
    };
    services.CloseLoadingWindow = [](EntityScene& clientScene) {
        UIComponentSystem::CloseWindow(RequireWindowManager(clientScene), &UILoading::StaticType());
    };
    // The current scene gets a resource component and an object pool of its own, separate from
    // those of the client scene. The resource components of the root, client and current scenes
    // are all initialised from the same key table.
    services.AddCurrentAssets = [](EntityScene& currentScene) {
        currentScene.AddComponent<AssetCatalogComponent>();
        AddResources(currentScene);
        currentScene.AddComponent<SceneObjectPoolContainer>();
    };
}

void InstallCars(StartupServices& services) {
    services.AddUnitCache = [](EntityScene& rootScene) { rootScene.AddComponent<UnitCacheComponent>(); };
    services.CheckLoadedSave = &UnitCacheHelper::CheckSavedPlayer;
    services.GetMyUnit = &UnitHelper::GetMyUnit;
    services.AddUnitAIDispatcher = [](EntityScene& scene) { scene.AddComponent<UnitAIComponentDispatcher>(); };
    // Puts the player's unit into a new UnitComponent of the scene and returns the unit in use.
    // That may differ from the argument, so the caller must go on with the returned pointer. The
    // container is added first because a newly created player is made inside it.
    services.AddUnitComponent = [](EntityScene& scene, Entity* playerUnit) -> Entity* {
        auto* units = scene.AddComponent<UnitComponent>();
        // The cast gives null for a null argument as well as for an entity that is not a Unit, and
        // both cases lead to a new player.
        auto* unit = dynamic_cast<Unit*>(playerUnit);
        if (unit == nullptr) unit = UnitFactory::CreatePlayer(scene); // made inside the container
        // A player just created already has the container as its parent and is not added again. A
        // unit handed in from elsewhere has another parent and is added here.
        if (unit->Parent() != units) UnitComponentSystem::Add(*units, *unit);
        return unit;
    };
    services.RemoveUnitComponent = [](EntityScene& scene) { scene.RemoveComponent<UnitComponent>(); };
    services.GiveFirstRunGifts = &GiveFirstRunGifts;
    services.QueryOrCreateWorkShop = [](EntityScene& currentScene) { return DBHelper::QueryOrCreate<WorkShopComponent>(currentScene); };
    services.LoadWorkShopView = &WorkShopComponentViewSystem::LoadOf;
}

// The view is added once; a second scene change finds it.
KivTask<> ShowOfflineRevenue() {
    // Without the component the task simply completes, so a caller that awaits it carries on with
    // nothing shown.
    OfflineRevenueComponent* offline = OfflineRevenueComponentSystem::Current();
    if (offline == nullptr) co_return;
    auto* view = offline->GetComponent<OfflineRevenueViewComponent>();
    if (view == nullptr) view = offline->AddComponent<OfflineRevenueViewComponent>();
    co_await OfflineRevenueViewComponentSystem::ShowOfflineRevenue(Ref<OfflineRevenueViewComponent>(*view));
}

// The view is added once; a second scene change finds it.
KivTask<> LoadWorldView(Ref<EntityScene> currentScene) {
    // The view hangs on the WorldComponent, not on the scene itself, so a scene without that
    // component has nothing to load and the task ends at once.
    WorldComponent* worlds = WorldComponentSystem::Of(*currentScene);
    if (worlds == nullptr) co_return;
    auto* view = worlds->GetComponent<WorldComponentView>();
    if (view == nullptr) view = worlds->AddComponent<WorldComponentView>();
    co_await WorldComponentViewSystem::Load(Ref<WorldComponentView>(*view));
}

// Takes the client scene, unlike LoadWorldView, and looks up the current scene at the time of the
// call, so after a scene change it works on the new one. When there is no current scene, or that
// scene has no world view, the task completes without an error.
KivTask<> ShowWorldView(Ref<EntityScene> clientScene) {
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(*clientScene);
    WorldView* view = current != nullptr ? WorldViewSystem::GetCurrent(*current) : nullptr;
    if (view != nullptr) co_await WorldViewSystem::Show(Ref<WorldView>(*view));
}

void InstallMerge(StartupServices& services) {
    services.ShowMergeBoard = [](Ref<EntityScene> clientScene) {
        return ShowStartupWindow(std::move(clientScene), &UIMerge::StaticType(), "UI_Merge");
    };
}

void InstallGuides(StartupServices& services) {
    services.AddBeginnerGuideDispatcher = [](EntityScene& clientScene) {
        auto* dispatcher = clientScene.AddComponent<BeginnerGuideComponentDispatcher>();
        std::string names;
        // The separator is put in front of a name once the list has text: handlers A and B give
        // "A, B". With no handlers the string stays empty and the milestone says "none".
        for (const std::string& name : BeginnerGuideComponentDispatcherSystem::Names(*dispatcher))
            names += (names.empty() ? "" : ", ") + name;
        StartupMilestones::Reached("beginner-guide handlers: " + (names.empty() ? std::string("none") : names));
    };
    services.QueryOrCreateRate = [](EntityScene& currentScene) {
        const bool loaded = DBHelper::QueryOrCreate<RateComponent>(currentScene);
        const RateComponent* rate = currentScene.GetComponent<RateComponent>();
        // A missing component is reported as a closed gate, the same as one that is not active;
        // the null test also keeps IsActivate from being given a null pointer.
        StartupMilestones::Reached(std::string("rating gate: ") + (rate != nullptr && RateComponentSystem::IsActivate(*rate) ? "open" : "closed"));
        return loaded;
    };
    services.QueryOrCreateGuide = [](EntityScene& currentScene) {
        // The result tells a component loaded from storage (true) from one newly created (false),
        // as the milestone below words it. It is kept in a variable because the milestone has to
        // be written before it is returned.
        const bool loaded = DBHelper::QueryOrCreate<GuideComponent>(currentScene);
        const GuideComponent* guide = currentScene.GetComponent<GuideComponent>();
        if (guide != nullptr)
            StartupMilestones::Reached(std::string("dialog guide ") + (loaded ? "loaded" : "created") + ": line " + std::to_string(guide->curId));
        return loaded;
    };
    // This is a plain function, not a coroutine: it passes on either the task from Done or the one
    // from Load, so the caller can await the result the same way in both cases.
    services.LoadGuideView = [](Ref<EntityScene> currentScene) -> KivTask<> {
        auto* guide = currentScene->GetComponent<GuideComponent>();
        if (guide == nullptr) return ESWidgetHelper::Done();
        return GuideComponentViewSystem::Load(*guide->AddComponent<GuideComponentView>());
    };
    services.QueryOrCreateTurntable = [](EntityScene& currentScene) {
        const bool loaded = DBHelper::QueryOrCreate<TurntableComponent>(currentScene);
        const TurntableComponent* turntable = currentScene.GetComponent<TurntableComponent>();
        // The report only reads the component. With hasUnlock set and dailyTimes at 2 it says
        // "turntable: unlocked, 2 spins used today".
        if (turntable != nullptr)
            StartupMilestones::Reached(std::string("turntable: ") + (turntable->hasUnlock ? "unlocked" : "locked") + ", " +
                                       std::to_string(turntable->dailyTimes) + " spins used today");
        return loaded;
    };
}

void InstallAds(StartupServices& services) {
    // The ad component and the store are attached to the client scene, whereas the world,
    // chapters, race and chase components are attached to the current scene. A lookup has to start
    // from the right one.
    services.QueryOrCreateAdComponent = [](EntityScene& clientScene) { return DBHelper::QueryOrCreate<AdComponent>(clientScene); };
    services.QueryOrCreateInGameStore = [](EntityScene& clientScene) { return DBHelper::QueryOrCreate<InGameStoreComponent>(clientScene); };
    // The scene argument is unused because the ad component is found through its Instance pointer.
    // Both views are attached to that component, so it has to exist by now; otherwise no view is
    // added.
    services.AddAdvertViews = [](EntityScene&) {
        if (AdComponent* ad = AdComponent::Instance) {
            ad->AddComponent<AdViewComponent>();
            ad->AddComponent<AdInterstitialViewComponent>();
        }
    };
    // Returns true when the loop was started, and false when a component in the chain is missing
    // or the interstitials are not active.
    services.StartInterstitialLoop = [](EntityScene&) {
        AdComponent* ad = AdComponent::Instance;
        // Each step turns a null from the step before into another null, so the three lookups need
        // no early returns.
        AdInterstitialComponent* interstitial = ad == nullptr ? nullptr : AdComponentSystem::GetAdInterstitial(*ad);
        AdInterstitialLoopComponent* loop = interstitial == nullptr ? nullptr : AdInterstitialComponentSystem::GetAdInterstitialLoop(*interstitial);
        // A null interstitial makes loop null too, and loop is tested first, so interstitial can
        // be dereferenced in the second test. Swapping the two tests would break that.
        if (loop == nullptr || !AdInterstitialComponentSystem::IsActive(*interstitial)) return false;
        AdInterstitialLoopComponentSystem::Start(*loop);
        return true;
    };
}

void InstallStages(StartupServices& services) {
    services.QueryOrCreateChapters = [](EntityScene& currentScene) { return DBHelper::QueryOrCreate<ChapterComponent>(currentScene); };
    services.AddMapComponent = [](EntityScene& currentScene) { currentScene.AddComponent<MapComponent>(); };
    services.LoadChapterView = &ChapterComponentViewSystem::LoadOf;
    services.LoadMapView = [](EntityScene& currentScene) {
        // The view is attached to the map component, so AddMapComponent has to come first; a scene
        // without one is skipped.
        if (auto* maps = MapComponentSystem::Of(currentScene)) MapComponentViewSystem::Load(*maps->AddComponent<MapComponentView>());
    };
    // Both timers belong to components of the current scene, which is looked up from the client
    // scene. The two lookups do not depend on each other: a scene without chapters still has its
    // race cool-down continued, and with no current scene neither call is made.
    services.ContinueCoolDownTimers = [](EntityScene& clientScene) {
        EntityScene* current = CurrentScenesComponentSystem::CurrentScene(clientScene);
        if (auto* chapters = current == nullptr ? nullptr : current->GetComponent<ChapterComponent>())
            ChapterComponentSystem::ContinueCoolDownTimer(*chapters);
        // The series cool-down after the chapters'.
        if (auto* races = current == nullptr ? nullptr : current->GetComponent<RaceComponent>())
            RaceComponentSystem::ContinueCoolDownTimer(*races);
    };
    services.QueryOrCreateRace = [](EntityScene& currentScene) { return DBHelper::QueryOrCreate<RaceComponent>(currentScene); };
    services.LoadRaceView = [](EntityScene& currentScene) {
        auto* races = currentScene.GetComponent<RaceComponent>();
        if (races == nullptr) return;
        auto* view = races->GetComponent<RaceComponentView>();
        // An existing view is loaded again instead of being added a second time. The conditional
        // operator evaluates just one branch, so AddComponent runs only when no view was found.
        RaceComponentViewSystem::Load(view != nullptr ? *view : *races->AddComponent<RaceComponentView>());
    };
    services.LoadRace = [](EntityScene& currentScene) {
        if (auto* races = currentScene.GetComponent<RaceComponent>()) RaceComponentSystem::LoadRace(*races);
    };
    services.QueryOrCreateCityEscape = [](EntityScene& currentScene) { return DBHelper::QueryOrCreate<CityEscapeComponent>(currentScene); };
    services.LoadCityEscapeView = &CityEscapeComponentViewSystem::LoadOf;
    services.ContinueCityEscapeTimer = [](EntityScene& clientScene) {
        EntityScene* current = CurrentScenesComponentSystem::CurrentScene(clientScene);
        // A missing current scene and a missing chase component end the same way, with no timer
        // touched.
        if (auto* chase = current == nullptr ? nullptr : current->GetComponent<CityEscapeComponent>())
            CityEscapeComponentSystem::ContinueActionTimer(*chase);
    };
}

void InstallSideBarAds(StartupServices& services) {
    services.QueryOrCreateSideBarAds = [](EntityScene& currentScene) { return DBHelper::QueryOrCreate<SideBarAdComponent>(currentScene); };
    services.ResumeSideBarAds = [](EntityScene& clientScene) {
        if (SideBarAdComponent* boosts = SideBarAdComponentSystem::Of(clientScene)) SideBarAdComponentSystem::CheckChildAction(*boosts);
    };
}

void InstallFlyingObjects(StartupServices& services) {
    services.QueryOrCreateFlyingObjects = [](EntityScene& currentScene) { return DBHelper::QueryOrCreate<FlyingObjectComponent>(currentScene); };
    // Returns true only after the timer has been continued. A missing component and one that is
    // not activated both give false, and in both cases the timer is left alone.
    services.ResumeFlyingObjects = [](EntityScene& clientScene) {
        FlyingObjectComponent* gifts = FlyingObjectComponentSystem::Of(clientScene);
        if (gifts == nullptr || !FlyingObjectComponentSystem::IsActivate(*gifts)) return false;
        FlyingObjectComponentSystem::ContinueActionTimer(*gifts);
        return true;
    };
}

void InstallWorld(StartupServices& services) {
    services.QueryOrCreateWorld = [](EntityScene& currentScene) { return DBHelper::QueryOrCreate<WorldComponent>(currentScene); };
    services.LoadWorldView = [](Ref<EntityScene> currentScene) { return LoadWorldView(std::move(currentScene)); };
    services.ShowWorldView = [](Ref<EntityScene> clientScene) { return ShowWorldView(std::move(clientScene)); };
    services.ShowMainScreen = [](Ref<EntityScene> clientScene) {
        return ShowStartupWindow(std::move(clientScene), &UIMain::StaticType(), "UI_Main");
    };
    // This component is stored on the root scene, unlike the WorldComponent, which is on the
    // current scene.
    services.QueryOrCreateOfflineRevenue = [](EntityScene& rootScene) {
        return DBHelper::QueryOrCreate<OfflineRevenueComponent>(rootScene);
    };
    // The scene argument is dropped because the component is found through
    // OfflineRevenueComponentSystem::Current.
    services.ShowOfflineRevenue = [](Ref<EntityScene>) -> KivTask<> { return ShowOfflineRevenue(); };
}

} // namespace

// Gives the gifts once per player, with the HasCreatCar flag as the guard. The first call unlocks
// the first garage spot, sets the flag, adds one speed-up item and returns true; a later call
// finds the flag set and returns false without changing anything. False also covers a player unit
// or stats component that is missing, so it does not prove that the gifts were given earlier.
bool GiveFirstRunGifts(EntityScene& clientScene) {
    Unit* unit = UnitHelper::GetMyUnit(clientScene);
    auto* stats = unit == nullptr ? nullptr : unit->GetComponent<GameStatsComponent>();
    if (stats == nullptr || GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasCreatCar)) return false;
    // A unit without garage spots skips just the unlock and still gets the flag and the item.
    if (auto* spots = unit->GetComponent<GarageSpotComponent>()) GarageSpotComponentSystem::UnlockFirstChild(*spots);
    GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasCreatCar);
    // The id of the speed-up item comes from the tables, so LoadTables must have finished before
    // this function is called.
    const Tables& tables = *TableConfigHelper::RequireLoaded<std::logic_error>("no tables for the first-run gifts").tables;
    BagHelper::Add(clientScene, tables.TbItemConfig.SpeedUpItemId, 1);
    return true;
}

// The list is built on the first call and the same object is returned from then on. Its order
// matters to anyone adding a subsystem, since InstallGame passes it on as it stands.
const std::vector<CodeLoader::Registration>& GameRegistrations() {
    static const std::vector<CodeLoader::Registration> registrations = {
        &RegisterTables, &RegisterBlocks, &RegisterUI,    &RegisterMerge, &RegisterCars,  &RegisterWorld,
        &RegisterStages, &RegisterRace,   &RegisterEscape, &RegisterAds,   &RegisterGuides, &RegisterTerminal};
    return registrations;
}

void InstallGame() {
    // Core's own registrations come first by themselves; these follow in subsystem order.
    std::vector<CodeLoader::Registration> registrations = GameRegistrations();
    // With the dialog guide off, one more registration goes to the end, as the thirteenth after
    // the twelve of the list and so after RegisterGuides.
    if (DialogGuideOff()) registrations.push_back(&RegisterBeginnerGuideOff);
    CodeLoader::SetRegistrations(std::move(registrations));
    // These calls fill the platform's component registry directly, apart from the list given to
    // CodeLoader. A component type registered in neither place is not made known here.
    RegisterL10NComponents(Platform::ComponentRegistry::Instance());
    RegisterUIComponents(Platform::ComponentRegistry::Instance());
    RegisterStageComponents(Platform::ComponentRegistry::Instance());
    RegisterRaceComponents(Platform::ComponentRegistry::Instance());
    RegisterDebugDrawComponents(Platform::ComponentRegistry::Instance());
    StartupServices& services = StartupServices::Instance();
    // The order of these calls is free: each function assigns hooks of its own, no hook is
    // assigned twice, and none of the hooks is called here. The order in which the hooks later run
    // is up to the start-up.
    InstallTables(services);
    InstallBlocks(services);
    InstallUI(services);
    InstallMerge(services);
    InstallCars(services);
    InstallWorld(services);
    InstallSideBarAds(services);
    InstallFlyingObjects(services);
    InstallGuides(services);
    InstallAds(services);
    InstallStages(services);
}

// Meant to be read after InstallGame, since before it the hooks filled there would be listed as
// empty. Two empty hooks give two lines; with none empty there is a single line with the total, so
// the result always has at least one line.
std::vector<std::string> DescribeStartupHooks() {
    const StartupServices& services = StartupServices::Instance();
    std::vector<std::string> lines;
    for (std::string_view name : services.EmptyHooks())
        lines.push_back("start-up hook " + std::string(name) + " is empty: its step is skipped");
    if (lines.empty()) lines.push_back("start-up hooks: all " + std::to_string(StartupServices::HookCount()) + " filled");
    return lines;
}

// Checks for console commands in the input phase of a frame, but leaves them pending until the
// start-up has finished, because commands act on scenes and a player that the start-up sets up.
// The lambda holds the console by reference, so the console must outlive the hook. The number
// returned is the one AddFrameHook gave.
int AttachConsole(Platform::Host& host, Platform::Console& console) {
    return host.AddFrameHook(Platform::FramePhase::Input, [&console] {
        if (StartupMilestones::Finished()) console.RunPending();
    });
}

} // namespace Vorlane

#include "core/StartupHandlers.h"

#include "core/LoginHelper.h"
#include "core/SaveComponent.h"
#include "core/SaveIOComponent.h"
#include "core/StartupMilestones.h"
#include "core/StartupServices.h"
#include "core/TimeScaleComponent.h"
#include "platform/Host.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

KivTask<> CodeLoadCompleteLoading::Run(EntityScene& scene, CodeLoadCompleteEvent) {
    co_await LoginHelper::EnterGame(Ref<EntityScene>(scene));
}

KivTask<> AfterCreateRootSceneAddComponent::Run(EntityScene& scene, AfterCreateRootScene) {
    if (const auto& addRootAssets = StartupServices::Instance().AddRootAssets) addRootAssets(scene);
    // The text renderer's settings: the first wait of the chain, so everything before it runs
    // inside the entry object's wake (the load itself does not suspend).
    if (const auto& loadTextSettings = StartupServices::Instance().LoadTextSettings)
        co_await loadTextSettings(Ref<EntityScene>(scene));
    auto* io = scene.GetComponent<SaveIOComponent>();
    if (io == nullptr) throw std::logic_error("the root scene has no save I/O component");
    io->SaveComponent = scene.GetComponent<SaveComponent>();
    if (const auto& addDeviceServices = StartupServices::Instance().AddDeviceServices) addDeviceServices(scene);
    co_return;
}

KivTask<> AfterCreateClientSceneAddComponent::Run(EntityScene& scene, AfterCreateClientScene) {
    if (const auto& addClientAssets = StartupServices::Instance().AddClientAssets) addClientAssets(scene);
    const StartupServices& services = StartupServices::Instance();
    if (services.AddNumericWatcher) services.AddNumericWatcher(scene);
    if (services.AddDragDropWatcher) services.AddDragDropWatcher(scene);
    if (services.AddBeginnerGuideDispatcher) services.AddBeginnerGuideDispatcher(scene);
    if (services.AddWindowManager) services.AddWindowManager(scene);
    if (services.AddParticles) services.AddParticles(scene);
    if (services.AddAudio) services.AddAudio(scene);
    if (services.AddAdvertViews) {
        services.AddAdvertViews(scene);
        StartupMilestones::Reached("advert views added");
    }
    co_return;
}

KivTask<> AfterCreateCurrentSceneAddComponent::Run(EntityScene& scene, AfterCreateCurrentScene) {
    if (const auto& addCurrentAssets = StartupServices::Instance().AddCurrentAssets) addCurrentAssets(scene);
    // In this order: the current race's units (race); the map view, started (chapters); the world
    // view, awaited (idle world); the dialog guide's view, awaited (guides); the workshop view,
    // awaited (cars); the race, city-escape and chapter views, started (race, escape, chapters).
    if (const auto& loadRace = StartupServices::Instance().LoadRace) loadRace(scene);
    if (const auto& loadMapView = StartupServices::Instance().LoadMapView) loadMapView(scene);
    if (const auto& loadWorldView = StartupServices::Instance().LoadWorldView) co_await loadWorldView(Ref<EntityScene>(&scene));
    if (const auto& loadGuideView = StartupServices::Instance().LoadGuideView) {
        co_await loadGuideView(Ref<EntityScene>(&scene));
        StartupMilestones::Reached("dialog guide view loaded");
    }
    if (const auto& loadWorkShopView = StartupServices::Instance().LoadWorkShopView) co_await loadWorkShopView(Ref<EntityScene>(scene));
    if (const auto& loadRaceView = StartupServices::Instance().LoadRaceView) loadRaceView(scene);
    if (const auto& loadCityEscapeView = StartupServices::Instance().LoadCityEscapeView) loadCityEscapeView(scene);
    if (const auto& loadChapterView = StartupServices::Instance().LoadChapterView) loadChapterView(scene);
}

KivTask<> SceneChangeFinishShowMain::Run(EntityScene& scene, SceneChangeFinish) {
    const StartupServices& services = StartupServices::Instance();
    if (TimeScaleComponent* timeScale = TimeScaleComponent::Instance)
        TimeScaleComponentSystem::RefreshTimeScale(*timeScale);
    if (services.CheckDailyCycle && services.CheckDailyCycle()) StartupMilestones::Reached("daily cycle checked");
    // The client scene is held across the wait for the currency bar.
    Ref<EntityScene> client(&scene);
    if (services.ShowCurrencyBar) co_await services.ShowCurrencyBar(client);
    if (services.ShowMainScreen) co_await services.ShowMainScreen(client);
    if (services.ShowMergeBoard) {
        co_await services.ShowMergeBoard(client);
        StartupMilestones::Reached("merge board shown");
    }
    // The offline-revenue view is added to the root scene's offline-revenue component and its
    // check awaited here (idle world).
    if (services.ShowOfflineRevenue) {
        co_await services.ShowOfflineRevenue(Ref<EntityScene>(scene));
        StartupMilestones::Reached("offline revenue checked");
    }
    if (services.StartInterstitialLoop)
        StartupMilestones::Reached(services.StartInterstitialLoop(scene) ? "interstitial loop started"
                                                                         : "interstitial loop gate closed");

    SaveIOComponent* io = SaveIOComponent::Instance;
    if (io == nullptr) throw std::logic_error("no save I/O component for the autosave");
    SaveIOComponentSystem::StartSaveTimer(*io);
    StartupMilestones::Reached("autosave started: every " + std::to_string(io->saveInterval) + " ms");

    // The current world's view is shown here (idle world).
    if (services.ShowWorldView) {
        co_await services.ShowWorldView(Ref<EntityScene>(&scene));
        StartupMilestones::Reached("world shown");
    }
    if (services.CheckFeature) {
        services.CheckFeature(scene);
        StartupMilestones::Reached("features checked");
    }
    // The chapters' cool-downs first, then the race series'; the city escape's reappear timer, the active side-bar advert
    // slots and, when active, the flying gifts resume after them.
    if (services.ContinueCoolDownTimers) {
        services.ContinueCoolDownTimers(scene);
        StartupMilestones::Reached("stage cool-downs resumed");
    }
    if (services.ContinueCityEscapeTimer) {
        services.ContinueCityEscapeTimer(scene);
        StartupMilestones::Reached("chase timer resumed");
    }
    if (services.ResumeSideBarAds) {
        services.ResumeSideBarAds(scene);
        StartupMilestones::Reached("side-bar boosts resumed");
    }
    if (services.ResumeFlyingObjects && services.ResumeFlyingObjects(scene)) StartupMilestones::Reached("flying gifts resumed");
    if (services.CloseLoadingWindow) {
        services.CloseLoadingWindow(scene);
        StartupMilestones::Reached("window closed: UI_Loading");
    }

    if (services.SetFrameRate) {
        services.SetFrameRate();
        if (Platform::Host* host = Platform::Host::Instance())
            StartupMilestones::Reached("frame rate: " + std::to_string(host->TargetFrameRate()));
    }

    // First run only: the player unit's flag that it had them is set with them.
    if (services.GiveFirstRunGifts && services.GiveFirstRunGifts(scene)) StartupMilestones::Reached("first-run gifts given");
    StartupMilestones::Finish();
    co_return;
}

} // namespace Quarvel

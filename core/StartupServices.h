#pragma once
// What the start-up chain calls in the folders above core. Core cannot include those folders, so
// the game fills these hooks before it boots (app/GameInstall.cpp); an empty hook is a subsystem
// that is not part of the build, and the chain skips its step. A QueryOrCreate hook returns true
// when it took the saved component, false when it created one.
#include "core/KivTask.h"
#include "core/Ref.h"

#include <cstdint>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarvel {

class DBComponent;
class Entity;
class EntityScene;

struct StartupServices {
    // Tables: adds the table component to the root scene and loads every table (completes
    // without suspending; a failure fails the task).
    std::function<KivTask<>(Ref<EntityScene> rootScene)> LoadTables;
    // Tables: the current language of the table component (an engine system-language number).
    std::function<void(int32_t language)> SwitchLanguage;
    // Tables: adds the language-change notice to the root scene.
    std::function<void(EntityScene& rootScene)> AddL10NEvent;
    // Assets: the root scene's resource back-end over the entry object's key table. Throws when
    // the key table could not be read, which fails the start.
    std::function<void(EntityScene& rootScene)> AddRootAssets;
    // Assets: the client scene's pool container, then its resource back-end.
    std::function<void(EntityScene& clientScene)> AddClientAssets;
    // Assets: the current scene's asset catalog, resource back-end and pool container.
    std::function<void(EntityScene& currentScene)> AddCurrentAssets;
    // Presentation: the device, vibration and input services, then the cameras, on the root scene.
    std::function<void(EntityScene& rootScene)> AddDeviceServices;
    // Presentation: the sound back-end, then the sound facade, on the client scene.
    std::function<void(EntityScene& clientScene)> AddAudio;
    // Adverts: the saved advert component of the client scene, or a new one (before the player
    // component).
    std::function<bool(EntityScene& clientScene)> QueryOrCreateAdComponent;
    // Adverts: the saved in-game store of the client scene, or a new one (after the player
    // component).
    std::function<bool(EntityScene& clientScene)> QueryOrCreateInGameStore;
    // Adverts: the advert view, then the interstitial view, on the advert component (after the audio).
    std::function<void(EntityScene& clientScene)> AddAdvertViews;
    // Adverts: starts the interstitial count-down unless it runs; false while its gate is closed.
    std::function<bool(EntityScene& clientScene)> StartInterstitialLoop;
    // Presentation: the engine's target frame rate, once the loading window has closed.
    std::function<void()> SetFrameRate;
    // Presentation: loads the text renderer's settings through the root scene's asset facade and
    // installs them (completes without suspending: resource loads are synchronous).
    std::function<KivTask<>(Ref<EntityScene> rootScene)> LoadTextSettings;
    // Presentation: adds the effect player to the client scene (after drag and drop).
    std::function<void(EntityScene& clientScene)> AddParticles;
    // Building blocks: adds the numeric watcher dispatcher to the client scene.
    std::function<void(EntityScene& clientScene)> AddNumericWatcher;
    // Windows: adds the drag watcher registry to the client scene (after the numeric watcher).
    std::function<void(EntityScene& clientScene)> AddDragDropWatcher;
    // Guides: adds the registry of beginner-guide handlers to the client scene (after the drag
    // watcher registry, before the window manager).
    std::function<void(EntityScene& clientScene)> AddBeginnerGuideDispatcher;
    // Windows: adds the window manager, then the drag state, to the client scene (after the
    // beginner-guide dispatcher).
    std::function<void(EntityScene& clientScene)> AddWindowManager;
    // Building blocks: adds the bag's prop-handler registry to a new IdlePlay scene.
    std::function<void(EntityScene& currentScene)> AddBagDispatcher;
    // Building blocks: checks the daily cycle of the time-cycle component (restarts the midnight
    // timer, or runs the expired day's actions); false when there is no cycle to check.
    std::function<bool()> CheckDailyCycle;
    // Building blocks: activates every feature whose gate is met.
    std::function<void(EntityScene& clientScene)> CheckFeature;

    // Units: adds the unit cache to the root scene, before any unit is loaded.
    std::function<void(EntityScene& rootScene)> AddUnitCache;
    // Units: why a save database just read (not attached yet) does not give the player back, or
    // the empty text when it does.
    std::function<std::string(const DBComponent& database)> CheckLoadedSave;
    // Units: the player unit found through any entity of the client or current scene, or null.
    std::function<Entity*(EntityScene& scene)> GetMyUnit;
    // Units: adds the unit-AI handler registry to a new IdlePlay scene, before its units load.
    std::function<void(EntityScene& currentScene)> AddUnitAIDispatcher;
    // Units: adds the unit component to a new current scene and puts the player unit into it:
    // `playerUnit` when the old scene gave one, else the saved player or a new one. Returns the
    // player unit.
    std::function<Entity*(EntityScene& currentScene, Entity* playerUnit)> AddUnitComponent;
    // Units: disposes a scene's unit component.
    std::function<void(EntityScene& scene)> RemoveUnitComponent;
    // Units and bag: the gifts of the first run, unless the player unit has had them; true when
    // they were given now.
    std::function<bool(EntityScene& clientScene)> GiveFirstRunGifts;

    // Idle world: the saved world component of a new IdlePlay scene, or a new one.
    std::function<bool(EntityScene& currentScene)> QueryOrCreateWorld;
    // Idle world: shows the current world's view; the task ends once it is shown.
    std::function<KivTask<>(Ref<EntityScene> clientScene)> ShowWorldView;
    // Idle world: adds the world view to the current scene's world component and loads it.
    std::function<KivTask<>(Ref<EntityScene> currentScene)> LoadWorldView;
    // Idle world: the saved offline-revenue component of the root scene, or a new one.
    std::function<bool(EntityScene& rootScene)> QueryOrCreateOfflineRevenue;
    // Idle world: adds the offline-revenue view and shows the waiting offline reward, if any.
    std::function<KivTask<>(Ref<EntityScene> clientScene)> ShowOfflineRevenue;

    // Side-bar boosts: the saved boosts of a new IdlePlay scene, or new ones (after the world).
    std::function<bool(EntityScene& currentScene)> QueryOrCreateSideBarAds;
    // Side-bar boosts: resumes the running takes and starts the idle boosts' cool-downs (after
    // the chapters' and the chase's resumes).
    std::function<void(EntityScene& clientScene)> ResumeSideBarAds;
    // Flying gifts: the saved gifts of a new IdlePlay scene, or new ones (after the side-bar
    // boosts, before the workshop).
    std::function<bool(EntityScene& currentScene)> QueryOrCreateFlyingObjects;
    // Flying gifts: with the gate open, resumes the gifts' action timers and starts the spawn
    // timer (after the side-bar boosts); true when they resumed.
    std::function<bool(EntityScene& clientScene)> ResumeFlyingObjects;
    // Workshop: the saved workshop component of a new IdlePlay scene, or a new one (after the
    // world, side-bar advert and flying-object components, before the race).
    std::function<bool(EntityScene& currentScene)> QueryOrCreateWorkShop;
    // Chapters: the saved chapter component of a new IdlePlay scene, or a new one (after the
    // race, rating and turntable components, before the city escape).
    std::function<bool(EntityScene& currentScene)> QueryOrCreateChapters;
    // Race: the saved race series of a new IdlePlay scene, or a new one (after the workshop).
    std::function<bool(EntityScene& currentScene)> QueryOrCreateRace;
    // Rating prompt: the saved rating component of a new IdlePlay scene, or a new one (after the
    // race, before the turntable).
    std::function<bool(EntityScene& currentScene)> QueryOrCreateRate;
    // Turntable: the saved turntable of a new IdlePlay scene, or a new one (after the rating
    // component, before the chapters).
    std::function<bool(EntityScene& currentScene)> QueryOrCreateTurntable;
    // Race: readies the current series race once the current scene exists (its units wait until
    // it is shown).
    std::function<void(EntityScene& currentScene)> LoadRace;
    // Chapters, then race: resumes the stage cool-downs and the venue card, then the series
    // cool-down, the first timed actions resumed once the features are checked.
    std::function<void(EntityScene& clientScene)> ContinueCoolDownTimers;
    // City escape: the saved chase component of a new IdlePlay scene, or a new one (after the
    // chapters).
    std::function<bool(EntityScene& currentScene)> QueryOrCreateCityEscape;
    // City escape: resumes the entry meter's timer while the chase is not offered (after the
    // chapters' cool-downs).
    std::function<void(EntityScene& clientScene)> ContinueCityEscapeTimer;
    // Guides: the saved dialog guide of a new IdlePlay scene, or a new one (last, after the
    // offline revenue).
    std::function<bool(EntityScene& currentScene)> QueryOrCreateGuide;
    // Guides: adds the dialog guide's view to the current scene's guide and loads it (after the
    // world view, before the workshop's).
    std::function<KivTask<>(Ref<EntityScene> currentScene)> LoadGuideView;
    // Workshop: adds the workshop view of a new current scene and awaits its load.
    std::function<KivTask<>(Ref<EntityScene> currentScene)> LoadWorkShopView;
    // Maps: adds the map component to a new IdlePlay scene (before its saved components).
    std::function<void(EntityScene& currentScene)> AddMapComponent;
    // Maps: gives every map of the current scene its view (after the race's units).
    std::function<void(EntityScene& currentScene)> LoadMapView;
    // Chapters: adds the chapter map's views to the current scene (after the workshop view).
    std::function<void(EntityScene& currentScene)> LoadChapterView;
    // Race: gives the current scene's race series its view, which gives every race its own
    // (after the workshop view).
    std::function<void(EntityScene& currentScene)> LoadRaceView;
    // City escape: the chase entry's view and every chase level's scene view (before the
    // chapter view).
    std::function<void(EntityScene& currentScene)> LoadCityEscapeView;
    // Windows: starts showing the loading window, not awaited (the scene change goes on).
    std::function<void(EntityScene& clientScene)> ShowLoadingWindow;
    // Windows: shows the currency bar; the task ends once it is shown, or its failure is logged.
    std::function<KivTask<>(Ref<EntityScene> clientScene)> ShowCurrencyBar;
    // Idle world: shows the main screen, after the currency bar; the task ends once it is shown, or
    // its failure is logged.
    std::function<KivTask<>(Ref<EntityScene> clientScene)> ShowMainScreen;
    // Merge board: shows the merge window, after the main screen; the task ends once it is shown,
    // or its failure is logged.
    std::function<KivTask<>(Ref<EntityScene> clientScene)> ShowMergeBoard;
    // Windows: hides and unloads the loading window.
    std::function<void(EntityScene& clientScene)> CloseLoadingWindow;

    static StartupServices& Instance();
    // Empties every hook.
    static void Reset();
    // The names of the hooks that are empty, in declaration order (a new hook is listed there too).
    std::vector<std::string_view> EmptyHooks() const;
    // How many hooks there are.
    static size_t HookCount();
};

} // namespace Quarvel

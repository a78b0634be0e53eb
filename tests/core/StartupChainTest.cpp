// The start-up chain on the headless host: a fresh start, a restart on the written file, the
// scenes it builds, and what it does when its data or its save file is bad.
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/DBComponent.h"
#include "core/FrameAllocator.h"
#include "core/Game.h"
#include "core/Global.h"
#include "core/GlobalComponent.h"
#include "core/KivCancellationToken.h"
#include "core/ObjectWait.h"
#include "core/Root.h"
#include "core/SaveComponent.h"
#include "core/SaveIOComponent.h"
#include "core/SceneHelper.h"
#include "core/StartupMilestones.h"
#include "core/TimeCycleComponent.h"
#include "core/TimeScaleComponent.h"
#include "core/TimerComponent.h"
#include "platform/FileStore.h"
#include "platform/TextRendererSettings.h"
#include "platform/TextSpriteSet.h"
#include "support/HeadlessGame.h"
#include "tables/TableConfigComponent.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace Quarvel;
using TestSupport::HeadlessGame;

namespace {

EntityScene& RootScene() { return *Root::Instance()->EntityScene(); }

int64_t CurrentSaveId() {
    auto* saves = RootScene().GetComponent<SaveComponent>();
    Save* save = saves != nullptr ? SaveComponentSystem::GetCurrent(*saves) : nullptr;
    return save != nullptr ? save->Id : 0;
}

// The class names of the scene's components, in the order they were added.
std::vector<std::string> ComponentNames(const Entity& entity) {
    std::vector<std::string> names;
    if (const ComponentMap* components = entity.ComponentsOrNull())
        for (Entity* component : *components)
            if (component != nullptr) names.push_back(component->GetEntityType().Name);
    return names;
}

// What the chain must reach on every start, in this order; `save` is the fresh or loaded step.
// `unit` is the player unit's milestone ("player unit created" or "... loaded").
void ExpectChainInOrder(const HeadlessGame& game, const char* save, const char* unit, bool firstRun) {
    std::vector<const char*> order = {"code loaded", "root scene: id 0, name Process, zone 0, type Process",
                                      "tables loaded", "language: 10", "time scale ready", save,
                                      "component InGameStoreComponent: ", "client scene: id 1, name Client, zone 1, type Client",
                                      "current scene: id 2, name VorlaneScene, zone 1, type IdlePlay", unit,
                                      "player language: 10", "daily cycle checked", "interstitial loop",
                                      "autosave started: every 60000 ms", "features checked",
                                      "stage cool-downs resumed", "chase timer resumed", "side-bar boosts resumed", "frame rate: 60"};
    if (firstRun) order.push_back("first-run gifts given");
    order.push_back("start-up finished");
    if (!firstRun) {
        EXPECT_EQ(game.MilestoneIndex("first-run gifts"), -1);
    }
    int previous = -1;
    for (const char* milestone : order) {
        int at = game.MilestoneIndex(milestone);
        EXPECT_GT(at, previous) << milestone << " missing or out of order";
        previous = at;
    }
    EXPECT_TRUE(game.Finished());
}

} // namespace

TEST(StartupChainTest, FreshStartWritesTheSaveFirstAndARestartLoadsIt) {
    HeadlessGame game;
    // At the moment the fresh save is reported, the file is on disk and no client scene exists.
    bool fileBeforeClientScene = false;
    StartupMilestones::SetSink([&](std::string_view text) {
        if (text.starts_with("save created"))
            fileBeforeClientScene = Platform::FileStore::Exists(game.SaveFilePath()) &&
                                    ClientSceneManagerComponentSystem::Get(1) == nullptr;
    });
    ASSERT_TRUE(game.Boot());
    ExpectChainInOrder(game, "save created: slot 1, written to", "player unit created: id", true);
    EXPECT_TRUE(fileBeforeClientScene);
    EXPECT_EQ(game.MilestoneIndex("save loaded"), -1);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
    const int64_t saveId = CurrentSaveId();
    ASSERT_NE(saveId, 0);

    game.RunFrames(120);
    ASSERT_TRUE(game.Restart());
    ExpectChainInOrder(game, "save loaded: slot 1, from", "player unit loaded: id", false);
    EXPECT_EQ(game.MilestoneIndex("save created"), -1);
    EXPECT_EQ(CurrentSaveId(), saveId) << "the restart made a new save instead of reading the file";
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
    StartupMilestones::SetSink(nullptr);
}

TEST(StartupChainTest, ScenesAreFoundThroughTheirHolders) {
    HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    EntityScene& root = RootScene();
    EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
    ASSERT_NE(client, nullptr);
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(*client);
    ASSERT_NE(current, nullptr);

    EXPECT_EQ(client->Parent(), root.GetComponent<ClientSceneManagerComponent>());
    EXPECT_EQ(client->SceneType(), SceneType::Client);
    EXPECT_EQ(client->Name, "Client");
    EXPECT_EQ(current->Parent(), client->GetComponent<CurrentScenesComponent>());
    EXPECT_EQ(current->Id, 2);
    EXPECT_EQ(current->Zone(), 1);
    EXPECT_EQ(current->SceneType(), SceneType::IdlePlay);
    EXPECT_EQ(current->Name, "VorlaneScene");
    // Each scene has its own instance id.
    EXPECT_NE(root.InstanceId(), client->InstanceId());
    EXPECT_NE(client->InstanceId(), current->InstanceId());
    EXPECT_NE(current->InstanceId(), 0);

    // The client scene of an entity is that of its zone; zone 0 has none.
    EXPECT_EQ(ClientSceneManagerComponentSystem::ClientScene(*current), client);
    EXPECT_EQ(ClientSceneManagerComponentSystem::ClientScene(*client->GetComponent<CurrentScenesComponent>()), client);
    EXPECT_EQ(ClientSceneManagerComponentSystem::ClientScene(*root.GetComponent<SaveComponent>()), nullptr);
    EXPECT_EQ(ClientSceneManagerComponentSystem::Get(2), nullptr);

    // Changing to the scene again finds it instead of making a second one.
    auto* holder = client->GetComponent<CurrentScenesComponent>();
    EXPECT_EQ(SceneHelper::SceneChangeTo(*client, 2, "VorlaneScene", SceneType::IdlePlay), current);
    EXPECT_EQ(holder->Children().Count(), 1u);
    // Another id makes another scene, which becomes the current one.
    EntityScene* battle = SceneHelper::SceneChangeTo(*client, 3, "Battle", SceneType::Battle);
    ASSERT_NE(battle, nullptr);
    EXPECT_NE(battle, current);
    EXPECT_EQ(CurrentScenesComponentSystem::CurrentScene(*client), battle);
    EXPECT_EQ(CurrentScenesComponentSystem::Get(*holder, 2), current);
    EXPECT_EQ(battle->Zone(), 1);
}

TEST(StartupChainTest, EachSceneGetsItsComponentsInOrder) {
    HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
    ASSERT_NE(client, nullptr);
    using Names = std::vector<std::string>;
    EXPECT_EQ(ComponentNames(RootScene()),
              (Names{"GlobalComponent", "SaveIOComponent", "TableConfigComponent", "SaveComponent", "TimeScaleComponent",
                     "UnitCacheComponent", "ClientSceneManagerComponent", "L10NEvent", "ResourcesComponent",
                     "DeviceViewComponent", "VibrationViewComponent", "InputViewComponent", "CameraViewComponent",
                     "DBComponent", "RoleComponent", "TimeCycleComponent", "SettingComponent", "OfflineRevenueComponent"}));
    EXPECT_EQ(ComponentNames(*client),
              (Names{"CurrentScenesComponent", "ObjectWait", "AdComponent", "PlayerComponent", "InGameStoreComponent", "SceneObjectPoolContainer", "ResourcesComponent",
                     "NumericWatcherComponent", "DragDropWatcherComponent", "BeginnerGuideComponentDispatcher", "UIComponent",
                     "DragDropComponent", "ParticleViewComponent", "AudioViewComponent", "AudioPlayerViewComponent"}));
    EXPECT_EQ(ComponentNames(*CurrentScenesComponentSystem::CurrentScene(*client)),
              (Names{"UnitAIComponentDispatcher", "UnitComponent", "BagDispatcher", "MapComponent", "WorldComponent", "SideBarAdComponent", "FlyingObjectComponent", "WorkShopComponent",
                     "RaceComponent", "RateComponent", "TurntableComponent", "ChapterComponent", "CityEscapeComponent", "GuideComponent", "AssetCatalogComponent",
                     "ResourcesComponent", "SceneObjectPoolContainer"}));

    // A loaded save brings the same root entities back, in the save's order, then the offline
    // revenue taken from the save database when the current scene is made.
    ASSERT_TRUE(game.Restart());
    Names root = ComponentNames(RootScene());
    EXPECT_EQ(Names(root.end() - 5, root.end()),
              (Names{"DBComponent", "RoleComponent", "TimeCycleComponent", "SettingComponent", "OfflineRevenueComponent"}));
}

TEST(StartupChainTest, TimeScaleExistsBeforeTheFirstFrameAndTheFrameRateIsSixty) {
    HeadlessGame game;
    bool checked = false;
    bool timeScaleAtFirstFrame = false;
    PauseState pauseAtFirstFrame = PauseState::NoTimeScale;
    // The input step comes after the wake and before the game's first update of that frame.
    game.beforeBoot = [&](Platform::Host& host) {
        host.AddFrameHook(Platform::FramePhase::Input, [&] {
            if (checked || Global::Instance() == nullptr) return;
            checked = true;
            timeScaleAtFirstFrame = TimeScaleComponent::Instance != nullptr;
            pauseAtFirstFrame = Game::CurrentPauseState();
        });
    };
    ASSERT_TRUE(game.Boot());
    EXPECT_TRUE(checked);
    EXPECT_TRUE(timeScaleAtFirstFrame);
    EXPECT_EQ(pauseAtFirstFrame, PauseState::Running);
    EXPECT_EQ(game.Host().TargetFrameRate(), 60);
    EXPECT_TRUE(SaveIOComponentSystem::HasSaveTimer(*SaveIOComponent::Instance));
    ASSERT_NE(TableConfigComponent::Instance, nullptr);
    EXPECT_EQ(TableConfigComponent::Instance->CurrentLanguageType, 10);
}

TEST(StartupChainTest, WithoutTablesTheChainStopsBeforeTheSave) {
    HeadlessGame game;
    TestSupport::TempFolder emptyData("vorlane-data");
    game.dataFolder = emptyData.Path();
    ASSERT_TRUE(game.Boot()); // the wake itself succeeds; the chain fails inside its task
    EXPECT_FALSE(game.Finished());
    EXPECT_EQ(game.MilestoneIndex("tables loaded"), -1);
    EXPECT_EQ(game.MilestoneIndex("client scene"), -1);
    EXPECT_FALSE(Platform::FileStore::Exists(game.SaveFilePath()));
    EXPECT_GE(game.Log().Count(Platform::LogLevel::Error), 1);
}

TEST(StartupChainTest, UnreadableSaveIsKeptAsideAndAFreshOneWritten) {
    HeadlessGame game;
    {
        std::ofstream out(game.SaveFilePath(), std::ios::binary);
        out << "not a save";
    }
    ASSERT_TRUE(game.Boot());
    EXPECT_GE(game.MilestoneIndex("save created: slot 1 (no readable file)"), 0);
    EXPECT_TRUE(game.Finished());
    EXPECT_GE(game.Log().Count(Platform::LogLevel::Error, "cannot be read"), 1);

    ASSERT_TRUE(game.Restart());
    EXPECT_GE(game.MilestoneIndex("save loaded"), 0);
}

namespace {
// What the later subsystems' routines do: wait on the clocks and on the client scene's waits,
// some with a token, and go on when the wait ends (unless the quit ended it).
KivVoid WaitOnce(KivTask<> wait, int* ended) {
    co_await std::move(wait);
    ++*ended;
}
template <class T>
KivVoid WaitForResult(KivTask<T> wait, int* ended) {
    co_await std::move(wait);
    ++*ended;
}
} // namespace

TEST(StartupChainTest, PlayingThenQuittingLeavesNoRoutineWaiting) {
    size_t framesBefore = FrameAllocator::LiveBlocks();
    int ended = 0;
    {
        HeadlessGame game;
        ASSERT_TRUE(game.Boot());
        game.RunFrames(30);
        TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
        ASSERT_NE(timeScale, nullptr);
        EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
        ASSERT_NE(client, nullptr);
        Ref<ObjectWait> place(client->GetComponent<ObjectWait>());
        ASSERT_TRUE(place);
        KivCancellationToken token;

        WaitOnce(ScaleTimerComponentSystem::WaitAsync(timeScale->ScaleTimerComponent, 60'000), &ended);
        WaitOnce(ScaleTimerComponentSystem::WaitAsync(timeScale->UnscaleTimerComponent, 60'000, &token), &ended);
        WaitOnce(TimerComponent::Require().WaitAsync(60'000, &token), &ended);
        WaitOnce(ScaleTimerComponentSystem::WaitAsync(timeScale->UnscaleTimerComponent, 100), &ended);
        WaitForResult(ObjectWaitSystem::Wait<Wait_RateShow>(place, &token), &ended);
        place = nullptr;
        game.RunFrames(30);
        TimeScaleComponentSystem::Pause(*timeScale);
        game.RunFrames(30);
        EXPECT_EQ(ended, 1);
        game.Shutdown();
        // The quit ended the other four waits, and their routines stopped at them.
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
    }
    EXPECT_EQ(FrameAllocator::LiveBlocks(), framesBefore);
}

TEST(StartupChainTest, QuitClearsEverySingleInstanceWhileOthersStillHoldTheComponents) {
    HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    game.RunFrames(2);
    // Whoever keeps one of them keeps its memory; the instance must not point at it any more.
    std::vector<Ref<Entity>> held = {Ref<Entity>(TimeScaleComponent::Instance),
                                     Ref<Entity>(TimeCycleComponent::Instance),
                                     Ref<Entity>(ClientSceneManagerComponent::Instance),
                                     Ref<Entity>(DBComponent::Instance),
                                     Ref<Entity>(SaveIOComponent::Instance),
                                     Ref<Entity>(GlobalComponent::Instance())};
    for (const Ref<Entity>& component : held) ASSERT_TRUE(component);
    game.Shutdown();
    EXPECT_EQ(TimeScaleComponent::Instance, nullptr);
    EXPECT_EQ(TimeCycleComponent::Instance, nullptr);
    EXPECT_EQ(ClientSceneManagerComponent::Instance, nullptr);
    EXPECT_EQ(DBComponent::Instance, nullptr);
    EXPECT_EQ(SaveIOComponent::Instance, nullptr);
    EXPECT_EQ(GlobalComponent::Instance(), nullptr);
    for (const Ref<Entity>& component : held) EXPECT_TRUE(component->IsDisposed());
}

namespace {
// The saved components the chain takes from the save database or creates, in the order it does so:
// the client scene's three, then the current scene's, the offline revenue on the root scene and the
// dialog guide last.
const std::vector<std::string> QueryOrCreateOrder = {
    "AdComponent",       "PlayerComponent",    "InGameStoreComponent", "WorldComponent",
    "SideBarAdComponent", "FlyingObjectComponent", "WorkShopComponent", "RaceComponent",
    "RateComponent",     "TurntableComponent", "ChapterComponent",     "CityEscapeComponent",
    "OfflineRevenueComponent", "GuideComponent"};

// Each component's milestone in the list's order, and how every one of them came to be.
void ExpectQueryOrCreate(const HeadlessGame& game, const char* how) {
    int previous = game.MilestoneIndex("save ");
    ASSERT_GE(previous, 0);
    for (const std::string& name : QueryOrCreateOrder) {
        const std::string prefix = "component " + name + ": ";
        const int at = game.MilestoneIndex(prefix);
        EXPECT_GT(at, previous) << name << " missing or out of order";
        if (at >= 0) {
            EXPECT_EQ(game.Milestones()[static_cast<size_t>(at)], prefix + how);
            previous = at;
        }
    }
}
} // namespace

TEST(StartupChainTest, SavedComponentsAreCreatedOnceInOrderAndLoadedOnEveryLaterStart) {
    HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.Finished());
    ExpectQueryOrCreate(game, "created");
    // The client scene's come before the current scene exists; the rest after its player unit.
    EXPECT_LT(game.MilestoneIndex("component InGameStoreComponent: "), game.MilestoneIndex("client scene: "));
    EXPECT_GT(game.MilestoneIndex("component WorldComponent: "), game.MilestoneIndex("player unit "));
    game.RunFrames(60);
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(game.Restart());
        ASSERT_TRUE(game.Finished());
        ExpectQueryOrCreate(game, "loaded");
    }
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

// The text renderer's settings come from its asset before the client scene, and with it the window
// manager, exists: the first window already draws with the font, the sizes and the sprite set.
TEST(StartupChainTest, TheTextSettingsAreInstalledBeforeAnyWindowCanShow) {
    Platform::TextRendererSettings::Clear();
    Platform::TextSpriteSet::Clear();
    HeadlessGame game;
    bool checked = false;
    std::string font;
    size_t sprites = 0;
    StartupMilestones::SetSink([&](std::string_view text) {
        if (!text.starts_with("client scene: ")) return;
        checked = true;
        if (const Platform::TextRendererSettings* settings = Platform::TextRendererSettings::Installed()) {
            font = settings->font;
            sprites = settings->sprites.size();
        }
    });
    ASSERT_TRUE(game.Boot());
    StartupMilestones::SetSink(nullptr);
    ASSERT_TRUE(checked);
    EXPECT_EQ(font, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(sprites, 6u);
    EXPECT_TRUE(Platform::TextSpriteSet::Installed());
    EXPECT_TRUE(Platform::TextSpriteSet::Contains("T_钱"));
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

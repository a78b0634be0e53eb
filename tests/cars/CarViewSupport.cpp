/*
 * Puts the player's car on screen for a test and reads back what was animated, played and
 * vibrated. SetUp starts the core beside a platform host, hangs the view components on the scenes
 * and loads a first map, which gives the car its view, so accessors such as View and Skeleton work
 * from then on. A frame hook makes the game follow the host, so Frames, Wait and ShowOn advance
 * both together. Skeleton and audio calls land in process-wide recorders, which the query methods
 * filter and ClearCalls empties.
 */
#include "CarViewSupport.h"

#include "blocks/items/ItemFactory.h"
#include "blocks/items/ItemHelper.h"
#include "cars/view/EquipmentComponentView.h"
#include "cars/view/UnitView.h"
#include "core/DBHelper.h"
#include "core/Game.h"
#include "core/Root.h"
#include "core/SettingComponent.h"
#include "core/TimerComponent.h"
#include "platform/AudioSource.h"
#include "platform/Clock.h"
#include "platform/ComponentRegistry.h"
#include "platform/FileStore.h"
#include "platform/Haptics.h"
#include "support/CoreBoot.h"
#include "support/MergePlay.h"
#include "support/TableAssets.h"
#include "tables/RichTextL10NBehaviour.h"
#include "tables/Tables.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/media/AudioViewComponent.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/DragDropWatcherComponent.h"
#include "ui/RegisterUI.h"
#include "ui/assets/ResourcesComponent.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/window/UIFindHelper.h"
#include "ui/VibrationViewComponent.h"
#include "world/WorldComponent.h"

#include <cmath>

using namespace Quarvel;

namespace CarView {

std::vector<Platform::ResourceFile> CarViewFixture::Assets() const { return TestSupport::ShippedAssets(); }

void CarViewFixture::SetUp() {
    // The clock is faked before anything boots, so the start-up already sees the fixed time;
    // TearDown switches back to the real one.
    Platform::Clock::SetFake(1'700'000'000'000);
    Platform::Clock::SetLocalOffset(0);
    dir.emplace("vorlane-carview");
    Platform::FileStore::SetSaveFolder(dir->Path());
    host = std::make_unique<Platform::Host>();
    host->Assets().SetRoot(TestSupport::DataDir());
    host->SetFrameDelta(1.0 / 60);
    RegisterUIComponents(Platform::ComponentRegistry::Instance());
    RegisterL10NComponents(Platform::ComponentRegistry::Instance());
    // One key container on a host node serves the resource components of both scenes below, so it
    // has to be loaded before their Init and live as long as the host.
    keys = host->CreateNode("Global")->AddComponent<ResourcesReferenceContainer>();
    keys->Load(TestSupport::DataDir());
    Platform::SkeletonRecorder::Instance().Clear();
    Platform::AudioRecorder::Instance().Clear();
    Platform::AudioRecorder::Instance().SetRecording(true);

    TestSupport::BootCore(TestSupport::RegisterMergeGame);
    Game::AddSingleton<TimerComponent>();
    TestSupport::MergeGameScenes scenes = TestSupport::StartMergeGame(Assets());
    client = scenes.client;
    current = scenes.current;
    player = scenes.player;
    EntityScene& root = *Root::Instance()->EntityScene();
    // The boot may already have added the settings, so they are added only when missing.
    if (root.GetComponent<SettingComponent>() == nullptr) root.AddComponent<SettingComponent>();
    root.AddComponent<VibrationViewComponent>();
    client->AddComponent<SceneObjectPoolContainer>();
    ResourcesComponentSystem::Init(*client->AddComponent<ResourcesComponent>(), keys);
    client->AddComponent<AudioViewComponent>();
    client->AddComponent<AudioPlayerViewComponent>();
    client->AddComponent<DragDropWatcherComponent>();
    client->AddComponent<DragDropComponent>();
    ResourcesComponentSystem::Init(*current->AddComponent<ResourcesComponent>(), keys);
    current->AddComponent<SceneObjectPoolContainer>();
    DBHelper::QueryOrCreate<WorldComponent>(*current);
    // From here each host frame also runs one game frame. The hook must be in place before ShowOn,
    // which waits for its load by running frames.
    host->AddFrameHook(Platform::FramePhase::Input, [] { TestSupport::RunFrame(); });
    worldMap = NewMap("WorldMap", {4, -2, 0});
    ShowOn(worldMap);
    // Loading the first map makes calls of its own; dropping them lets a test count from zero.
    ClearCalls();
}

void CarViewFixture::TearDown() {
    // Counted before the shutdown, so errors logged while the core goes down do not enter the
    // comparison.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), expectedErrors);
    // The core stops while the host and its nodes still exist, and the save folder goes last.
    TestSupport::ShutdownCore();
    host.reset();
    Platform::AudioRecorder::Instance().Clear();
    Platform::SkeletonRecorder::Instance().Clear();
    Platform::FileStore::ClearFaults();
    Platform::Clock::UseReal();
    dir.reset();
}

// Throws instead of returning null, so a test that asks before the widget exists fails with a
// clear message and not on a null dereference.
ESEquipment& CarViewFixture::Widget() {
    auto* view = Equipment().GetComponent<EquipmentComponentView>();
    if (view == nullptr || !view->esEquipment) throw std::logic_error("no equipment widget");
    return *view->esEquipment;
}

// Creates the component on first use, which is how the first ShowOn gets a view to load into.
GarageSpotComponentView& CarViewFixture::GarageView() {
    auto* view = Spots().GetComponent<GarageSpotComponentView>();
    return view != nullptr ? *view : *Spots().AddComponent<GarageSpotComponentView>();
}

World& CarViewFixture::CurrentWorld() { return *WorldComponentSystem::GetCurrent(*current); }

Platform::Node* CarViewFixture::NewMap(const std::string& name, Platform::Vec3 anchorAt) {
    Platform::Node* map = host->CreateNode(name);
    host->CreateNode("车辆位置", map)->SetPosition(anchorAt);
    return map;
}

// Runs at most ten frames for the load to finish. The assertion leaves this function alone, not
// the calling test, so after a failure the order layer stays unset while the test goes on.
void CarViewFixture::ShowOn(Platform::Node* map) {
    KivTask<> load = GarageSpotComponentViewSystem::Load(Ref<GarageSpotComponentView>(GarageView()), map);
    for (int i = 0; i < 10 && !load.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(load.IsCompleted());
    load.GetResult();
    GarageSpotComponentViewSystem::SetOrderLayer(GarageView(), 4);
}

void CarViewFixture::ShowWorld() { WorldSystem::Show(CurrentWorld()); }
void CarViewFixture::HideWorld() { WorldSystem::Hide(CurrentWorld()); }

void CarViewFixture::Frames(int n) { host->RunFrames(n); }

// Rounds up to whole frames and adds one: 20 ms is 1.2 frames, so 2 + 1 = 3 frames run, and 100 ms
// gives 6 + 1 = 7.
void CarViewFixture::Wait(int ms) { Frames(static_cast<int>(std::ceil(ms * 60.0 / 1000)) + 1); }

// A missing state, a missing entry and an entry with an empty name all read as "", so a test
// cannot tell them apart here.
std::string CarViewFixture::CurrentAnim() {
    auto* state = SkeletonViewComponentSystem::Animation(Skeleton()).GetAnimationState();
    const auto* entry = state == nullptr ? nullptr : state->GetCurrent(0);
    if (entry == nullptr || entry->animation.empty()) return "";
    return entry->animation + (entry->loop ? " loop" : "");
}

// Keeps calls that start with either prefix; rfind with position 0 can match at the start of the
// string alone. Emptied tracks are therefore listed along with set animations.
std::vector<std::string> CarViewFixture::AnimCalls() {
    std::vector<std::string> calls;
    for (const std::string& call : Platform::SkeletonRecorder::Instance().Calls())
        if (call.rfind("SetAnimation", 0) == 0 || call.rfind("SetEmpty", 0) == 0) calls.push_back(call);
    return calls;
}

// Counts the calls starting with "SetSkin"; other skeleton calls are left out.
int CarViewFixture::SkinCalls() {
    int n = 0;
    for (const std::string& call : Platform::SkeletonRecorder::Instance().Calls()) n += call.rfind("SetSkin", 0) == 0 ? 1 : 0;
    return n;
}

void CarViewFixture::ClearCalls() {
    Platform::SkeletonRecorder::Instance().Clear();
    Platform::AudioRecorder::Instance().Clear();
    host->GetHaptics().Clear();
}

size_t CarViewFixture::Vibrations() const { return host->GetHaptics().Count(); }

size_t CarViewFixture::Sounds(const std::string& clip) const { return Platform::AudioRecorder::Instance().Count(Platform::AudioEvent::Play, clip); }

Item& CarViewFixture::Make(int32_t id) { return *ItemFactory::CreateItem(*current, id); }

// The slot follows from the Type in the part's equipment row, so the id must have such a row: its
// pointer is used unchecked. A refused part is reported with its id, and the test continues.
void CarViewFixture::Fit(int32_t id) {
    Item& item = Make(id);
    EXPECT_TRUE(EquipSlotSystem::AddItem(Slot(ItemHelper::GetItemEquipmentDoc(id)->Type), item)) << id;
}

Platform::Node* CarViewFixture::Find(const std::string& path) { return UIFindHelper::FindDeepChild(*Template(), path); }

} // namespace CarView

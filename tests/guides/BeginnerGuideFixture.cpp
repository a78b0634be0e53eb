/*
 * Boots a whole merge game for each test, tears it down again, and lets tests drive the beginner
 * guide by publishing events on the dynamic bus. SetUp picks a temporary save folder and calls
 * Boot, which registers the game's classes with the recording and poking handlers below and keeps
 * pointers to the client scene, current scene and player. Fresh and Reboot both shut the core down
 * and call Boot again, so references taken before them must not be used afterwards. The trace and
 * the hide hook are process-wide statics shared by handlers and tests. Guide, step and cell
 * lookups throw when nothing is found.
 */
#include "BeginnerGuideFixture.h"

#include "blocks/items/ItemFactory.h"
#include "cars/GarageSpotComponent.h"
#include "core/AEvent.h"
#include "core/DBHelper.h"
#include "core/DynamicEvent.h"
#include "core/DynamicEventSystem.h"
#include "core/DynamicEventTypeSystem.h"
#include "core/Game.h"
#include "core/KivTask.h"
#include "core/LogPrinter.h"
#include "core/ObjectWait.h"
#include "core/Root.h"
#include "core/SaveIOComponent.h"
#include "core/TimerComponent.h"
#include "guides/BeginnerGuideComponentDispatcher.h"
#include "guides/BeginnerGuideEvents.h"
#include "merge/MergeEvents.h"
#include "merge/MergeGrid.h"
#include "platform/FileStore.h"
#include "support/CoreBoot.h"
#include "support/MergePlay.h"
#include "support/SavedBytes.h"
#include "support/TableAssets.h"
#include "tables/TableConfigComponent.h"
#include "world/WorldComponent.h"

#include <stdexcept>

using namespace Quarvel;

namespace GuideTest {

namespace {

// One template serves both presentation events: the event type picks the word and the step's
// config id the number, so showing step 5 is traced as "show 5". An event without a step is traced
// with 0.
template <class E>
class RecordStep final : public AEvent<E> {
protected:
    KivTask<> Run(EntityScene&, E a) override {
        const bool show = std::is_same_v<E, BeginnerGuideStepShowEvent>;
        Trace().push_back(std::string(show ? "show " : "hide ") + std::to_string(a.data ? a.data->configId : 0));
        // Runs after the entry is pushed, so the hook already finds its own "hide N" at the back
        // of the trace.
        if (!show && OnHide() && a.data) OnHide()(*a.data);
        co_return;
    }
};

class PokeGuide final : public ADynamicEvent<BeginnerGuide, Poke> {
protected:
    KivTask<> Run(BeginnerGuide& self, Poke) override {
        BeginnerGuideSystem::Check(self);
        co_return;
    }
};

// Generic over the event, yet registered for Poke alone: the draw and new-part events reach the
// step through the game's own triggers.
template <class E>
class PokeStep final : public ADynamicEvent<BeginnerGuideStep, E> {
protected:
    KivTask<> Run(BeginnerGuideStep& self, E) override {
        BeginnerGuideStepSystem::Check(self);
        co_return;
    }
};

void RegisterForTest(TypeRegistry& r) {
    TestSupport::RegisterMergeGame(r);
    r.Event<RecordStep<BeginnerGuideStepShowEvent>>();
    r.Event<RecordStep<BeginnerGuideStepHideEvent>>();
    // The guide's handler before the step's: a step that the trigger starts is tested by it too.
    r.DynamicEvent<PokeGuide>(SceneType::All);
    r.DynamicEvent<PokeStep<Poke>>(SceneType::All);
}

// When there is no bus the event is dropped quietly, so a test then sees an unchanged trace rather
// than a crash.
template <class E>
void Dynamic(EntityScene& scene, E e) {
    if (DynamicEventSystem* events = DynamicEventSystem::Instance()) events->Publish(scene, std::move(e));
}

} // namespace

// The registry makes the handlers, and they hold no pointer to the fixture, so both sides meet in
// this static. It outlives a game, which is why Boot and TearDown clear it.
Strings& Trace() {
    static Strings trace;
    return trace;
}

// Unlike the trace, the hook is left alone by Boot, so one set by a test stays in force over a
// Fresh or Reboot until TearDown empties it.
std::function<void(const BeginnerGuideStep&)>& OnHide() {
    static std::function<void(const BeginnerGuideStep&)> hook;
    return hook;
}

void BeginnerGuideFixture::SetUp() {
    dir.emplace("vorlane-guide");
    Platform::FileStore::SetSaveFolder(dir->Path());
    assets_ = TestSupport::ShippedAssets();
    Boot();
}

// Starts on whatever the save folder holds, which gives a new game after Fresh and a loaded one
// after Reboot. The trace starts empty each time, but the log is not cleared, so error and warning
// counts add up over all boots of a test.
void BeginnerGuideFixture::Boot() {
    Trace().clear();
    // As the game's entry does: a routine's failure goes to the error log.
    KivTaskBase::ExceptionHandler = nullptr;
    // Boot can run several times in one test; adding to an emptied handler keeps a single logger,
    // so one failure counts as one error in TearDown.
    KivTaskBase::AddExceptionHandler([](std::exception_ptr e) { LogPrinter::Error(e); });
    TestSupport::BootCore(RegisterForTest);
    Game::AddSingleton<TimerComponent>();
    Game::AddSingleton<DynamicEventSystem>();
    Game::AddSingleton<DynamicEventTypeSystem>();
    // The registry lives on the client scene in the game; the player's guides only need it made
    // before the player, which the shared start-up below creates at once.
    Root::Instance()->EntityScene()->AddComponent<BeginnerGuideComponentDispatcher>();
    TestSupport::MergeGameScenes scenes = TestSupport::StartMergeGame(assets_);
    client = scenes.client;
    current = scenes.current;
    player = scenes.player;
    client->AddComponent<ObjectWait>();
    DBHelper::QueryOrCreate<WorldComponent>(*current);
    auto* spots = player->GetComponent<GarageSpotComponent>();
    // A loaded save can already have its car, so the unlock is only for a spot that is still
    // empty.
    if (GarageSpotComponentSystem::GetUnit(*spots) == nullptr) GarageSpotComponentSystem::UnlockFirstChild(*spots);
    host_ = std::make_unique<Platform::Host>();
    host_->AddFrameHook(Platform::FramePhase::Input, [] { TestSupport::RunFrame(); });
}

// The log is judged before anything is torn down, so messages from the shutdown itself do not
// count.
void BeginnerGuideFixture::TearDown() {
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), expectedErrors);
    // A negative expectedWarnings turns the warning check off.
    if (expectedWarnings >= 0) {
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), expectedWarnings);
    }
    // The host goes first because its frame hook runs the game, then the core, and the save folder
    // only after the core that used it.
    host_.reset();
    TestSupport::ShutdownCore();
    Platform::FileStore::ClearFaults();
    dir.reset();
    Trace().clear();
    OnHide() = nullptr;
    KivTaskBase::ExceptionHandler = nullptr;
}

// Edits a copy of the shipped rows and swaps in that one table. Tests address rows by position, so
// rows[1] is step 2.
std::vector<Platform::ResourceFile> BeginnerGuideFixture::StepRows(const std::function<void(std::vector<DocBeginnerGuideStep>&)>& edit) {
    auto tables = TableConfigHelper::CreateTables(TestSupport::ShippedAssets());
    std::vector<DocBeginnerGuideStep> rows = tables->TbBeginnerGuideStep.DataList();
    edit(rows);
    return TestSupport::ShippedAssetsWith("tbbeginnerguidestep", TestSupport::AssetOf(rows));
}

std::vector<Platform::ResourceFile> BeginnerGuideFixture::GuideRows(const std::vector<DocBeginnerGuide>& rows) {
    return TestSupport::ShippedAssetsWith("tbbeginnerguide", TestSupport::AssetOf(rows));
}

// Saves nothing, unlike Reboot, and replaces the folder so that the boot finds no file. The tables
// stay in assets_, so a later Reboot without an argument uses them again.
void BeginnerGuideFixture::Fresh(std::vector<Platform::ResourceFile> assets) {
    host_.reset();
    TestSupport::ShutdownCore();
    dir.reset();
    dir.emplace("vorlane-guide");
    Platform::FileStore::SetSaveFolder(dir->Path());
    assets_ = std::move(assets);
    Boot();
}

void BeginnerGuideFixture::Reboot(std::optional<std::vector<Platform::ResourceFile>> assets) {
    SaveIOComponentSystem::Save(*SaveIOComponent::Instance);
    host_.reset();
    TestSupport::ShutdownCore();
    if (assets) assets_ = std::move(*assets);
    Boot();
}

std::vector<uint8_t> BeginnerGuideFixture::SaveBytes() { return TestSupport::SaveAndReadSlot(); }

BeginnerGuideComponent& BeginnerGuideFixture::Guides() {
    auto* guides = player->GetComponent<BeginnerGuideComponent>();
    if (guides == nullptr) throw std::logic_error("the player has no guides");
    return *guides;
}

BeginnerGuide& BeginnerGuideFixture::Guide(int32_t configId) {
    BeginnerGuide* guide = BeginnerGuideComponentSystem::Get(Guides(), configId);
    if (guide == nullptr) throw std::logic_error("no guide " + std::to_string(configId));
    return *guide;
}

BeginnerGuideStep& BeginnerGuideFixture::Step(int32_t configId, int32_t guideId) {
    const Ref<BeginnerGuideStep>* step = Guide(guideId).childDict.Find(configId);
    if (step == nullptr) throw std::logic_error("no step " + std::to_string(configId));
    return **step;
}

MergeGridComponent& BeginnerGuideFixture::Board() { return *player->GetComponent<MergeGridComponent>(); }
MergeLevelComponent& BeginnerGuideFixture::Level() { return *Board().GetComponent<MergeLevelComponent>(); }
const Quarvel::Tables& BeginnerGuideFixture::Tables() { return *TableConfigComponent::Instance->tables; }

MergeGrid& BeginnerGuideFixture::Cell(int32_t id) {
    MergeGrid* grid = MergeGridComponentSystem::Get(Board(), id);
    if (grid == nullptr) throw std::logic_error("no cell " + std::to_string(id));
    return *grid;
}

// Places the part directly instead of drawing it, so the guide's override of the drawn item has no
// say in which part appears.
void BeginnerGuideFixture::Put(int32_t cellId, int32_t itemId) {
    Item* item = ItemFactory::CreateItem(*current, itemId);
    if (item == nullptr || !GridSystem::AddItem(Cell(cellId), item))
        throw std::logic_error("cannot put " + std::to_string(itemId) + " in cell " + std::to_string(cellId));
}

void BeginnerGuideFixture::SetFlag(GameStatsType type) {
    GameStatsComponentSystem::SetBool(*player->GetComponent<GameStatsComponent>(), type);
}

// A single call can start the guide and also finish its first step: with a part already on the
// board the trace gets "show 1" and "hide 1", and step 2 becomes due.
void BeginnerGuideFixture::Trigger() { Dynamic(*current, Poke{}); }
void BeginnerGuideFixture::DrawnEvent() { Dynamic(*current, DrawItemEvent{}); }
void BeginnerGuideFixture::NewPartEvent() { Dynamic(*current, NewMergeItemEvent{}); }
void BeginnerGuideFixture::Frames(int n) { host_->RunFrames(n, 1.0 / 60); }

} // namespace GuideTest

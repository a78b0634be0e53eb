/*
 * Boots the whole game for a test on a chosen set of tables, records the events of the idle world,
 * and takes everything down again. The table helpers copy a shipped row, let the test edit it and
 * return a full asset list, which Fresh or Reboot then boots from. Recorders registered with the
 * game turn each event into a line of the shared trace. The trace, the incomes and the host
 * outlive a single fixture object, so booting and tearing down must clear or replace them. The
 * host always goes before the core, because its frame hook calls into the core.
 */
#include "WorldTestSupport.h"

#include "blocks/values/NumericHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/AEvent.h"
#include "core/DBHelper.h"
#include "core/Game.h"
#include "core/SaveIOComponent.h"
#include "core/TimerComponent.h"
#include "platform/Clock.h"
#include "platform/FileStore.h"
#include "platform/Host.h"
#include "support/SavedBytes.h"
#include "support/CoreBoot.h"
#include "support/MergePlay.h"
#include "support/TableAssets.h"
#include "tables/TableConfigComponent.h"
#include "world/WorldDictComponent.h"
#include "world/PetrolComponent.h"
#include "world/WorldEvents.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

using namespace Quarvel;

namespace WorldTest {

namespace {

// One host serves the process. It is null until the first Boot and between a teardown and the next
// boot, so frames can run only in between.
std::unique_ptr<Platform::Host>& HostOf() {
    static std::unique_ptr<Platform::Host> host;
    return host;
}

std::string Describe(const ShowWorldEvent& a) { return "show " + std::to_string(a.data->ConfigId()); }
std::string Describe(const HideWorldEvent& a) { return "hide " + std::to_string(a.data->ConfigId()); }
std::string Describe(const WorldUnlockEvent& a) { return "unlock " + std::to_string(a.data->ConfigId()); }
std::string Describe(const IdleAddIncomeEvent& a) {
    // A payment is split: its time goes into the trace as text, and its amount is kept here as a
    // number that tests can compare without parsing.
    Incomes().push_back(a.income);
    return "income " + std::to_string(a.time);
}
std::string Describe(const IdleInComeLevelUpEvent&) { return "levelup"; }
std::string Describe(const IdleOnTapEvent& a) { return std::string("tap ") + (a.playAnim ? "anim" : "auto"); }
std::string Describe(const IdleTapFinishEvent&) { return "tapfinish"; }
// The start of the tip timer is traced as "tipstop" and its end as "tip".
std::string Describe(const IdleTapTipTimerStartEvent&) { return "tipstop"; }
std::string Describe(const IdleTapTipTimerFinishEvent&) { return "tip"; }
std::string Describe(const PetrolActiveEvent&) { return "petrol active"; }
std::string Describe(const PetrolStartTimerEvent&) { return "petrol start"; }
std::string Describe(const PetrolStopTimerEvent& a) { return std::string("petrol stop") + (a.data ? " with data" : ""); }
std::string Describe(const PetrolChangeEvent& a) { return "petrol change " + std::to_string(a.data->count); }
std::string Describe(const PetrolUpgradeEvent&) { return "petrol upgrade"; }

// One recorder serves all the event types; the overload of Describe is chosen when the template is
// compiled. A new event therefore needs both a Describe overload and a line in RegisterForTest.
template <class E>
class Record final : public AEvent<E> {
protected:
    KivTask<> Run(EntityScene&, E a) override {
        Trace().push_back(Describe(a));
        co_return;
    }
};

// The level-up on the dynamic bus is not recorded: the entity bus shows it once.
void RegisterForTest(TypeRegistry& r) {
    // The recorders are added to the complete game, so the events they see are those its real
    // handlers also get.
    TestSupport::RegisterMergeGame(r);
    r.Event<Record<ShowWorldEvent>>();
    r.Event<Record<HideWorldEvent>>();
    r.Event<Record<WorldUnlockEvent>>();
    r.Event<Record<IdleAddIncomeEvent>>();
    r.Event<Record<IdleInComeLevelUpEvent>>();
    r.Event<Record<IdleOnTapEvent>>();
    r.Event<Record<IdleTapFinishEvent>>();
    r.Event<Record<IdleTapTipTimerStartEvent>>();
    r.Event<Record<IdleTapTipTimerFinishEvent>>();
    r.Event<Record<PetrolActiveEvent>>();
    r.Event<Record<PetrolStartTimerEvent>>();
    r.Event<Record<PetrolStopTimerEvent>>();
    r.Event<Record<PetrolChangeEvent>>();
    r.Event<Record<PetrolUpgradeEvent>>();
}

// Replaces the bytes of the one asset with this name and returns the list. An unknown name throws,
// as a misspelt one would otherwise leave the test running on the shipped table unnoticed.
std::vector<Platform::ResourceFile> With(std::vector<Platform::ResourceFile> base, const std::string& name,
                                         std::vector<uint8_t> bytes) {
    for (auto& asset : base)
        if (asset.name == name) {
            asset.bytes = std::move(bytes);
            return base;
        }
    throw std::invalid_argument("no asset " + name);
}

} // namespace

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

std::vector<double>& Incomes() {
    static std::vector<double> incomes;
    return incomes;
}

// Counts the trace lines that begin with the prefix, so a short one can take in several events:
// "tip" also counts "tipstop", and "tap" also counts "tapfinish".
int Count(const std::string& prefix) {
    int n = 0;
    for (const std::string& line : Trace())
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

std::vector<Platform::ResourceFile> IdleConfig(const std::function<void(DocIdleConfig&)>& edit) {
    std::unique_ptr<const Quarvel::Tables> shipped = TableConfigHelper::CreateTables(TestSupport::ShippedAssets());
    // The loaded tables are const, so the row is copied, edited and packed again as a table of one
    // row. Fields the edit leaves alone keep their shipped values.
    DocIdleConfig config = shipped->TbIdleConfig;
    edit(config);
    return TestSupport::ShippedAssetsWith("tbidleconfig", TestSupport::AssetOf(std::vector<DocIdleConfig>{config}));
}

std::vector<Platform::ResourceFile> PetrolConfig(const std::function<void(DocPetrolConfig&)>& edit) {
    std::unique_ptr<const Quarvel::Tables> shipped = TableConfigHelper::CreateTables(TestSupport::ShippedAssets());
    DocPetrolConfig config = shipped->TbPetrolConfig;
    edit(config);
    return TestSupport::ShippedAssetsWith("tbpetrolconfig", TestSupport::AssetOf(std::vector<DocPetrolConfig>{config}));
}

std::vector<Platform::ResourceFile> OfflineConfig(const std::function<void(OfflineRevenueConfig&)>& edit,
                                                  const std::function<void(DocIdleConfig&)>& idle) {
    std::unique_ptr<const Quarvel::Tables> shipped = TableConfigHelper::CreateTables(TestSupport::ShippedAssets());
    OfflineRevenueConfig config = shipped->TbOfflineRevenueConfig;
    edit(config);
    DocIdleConfig idleConfig = shipped->TbIdleConfig;
    if (idle) idle(idleConfig);
    // Both replacements have to go through the same list, since starting again from the shipped
    // assets would lose the first. The idle table is written even without an idle edit, then with
    // its shipped values.
    auto assets = With(TestSupport::ShippedAssets(), "tbofflinerevenueconfig",
                       TestSupport::AssetOf(std::vector<OfflineRevenueConfig>{config}));
    return With(std::move(assets), "tbidleconfig", TestSupport::AssetOf(std::vector<DocIdleConfig>{idleConfig}));
}

PetrolComponent& WorldFixture::Petrol() {
    auto* petrol = player != nullptr ? player->GetComponent<PetrolComponent>() : nullptr;
    // Throwing makes the test fail with a message where a null reference would bring down the
    // whole run.
    if (petrol == nullptr) throw std::logic_error("the player has no petrol");
    return *petrol;
}

std::vector<Platform::ResourceFile> WorldRows(std::vector<WorldConfig::DocWorld> worlds,
                                              std::vector<WorldConfig::DocWorldEnvironment> environments,
                                              int32_t startId,
                                              const std::function<void(WorldConfig::DocWorldConfig&)>& edit) {
    std::unique_ptr<const Quarvel::Tables> shipped = TableConfigHelper::CreateTables(TestSupport::ShippedAssets());
    WorldConfig::DocWorldConfig config = shipped->TbWorldConfig;
    // The start world is set before the edit runs, so an edit that sets it too has the last word.
    config.WorldStartId = startId;
    if (edit) edit(config);
    auto assets = With(TestSupport::ShippedAssets(), "worldconfig_tbworld", TestSupport::AssetOf(worlds));
    assets = With(std::move(assets), "worldconfig_tbworldenvironment", TestSupport::AssetOf(environments));
    return With(std::move(assets), "worldconfig_tbworldconfig",
                TestSupport::AssetOf(std::vector<WorldConfig::DocWorldConfig>{config}));
}

void WorldFixture::SetUp() {
    // The clock is fixed before the boot, so times taken while the game starts are the same on
    // each run. The zero offset keeps the machine's time zone out of them.
    Platform::Clock::SetFake(1'700'000'000'000);
    Platform::Clock::SetLocalOffset(0);
    dir.emplace("vorlane-world");
    // The folder must be set before Boot, which looks there for a save.
    Platform::FileStore::SetSaveFolder(dir->Path());
    assets_ = TestSupport::ShippedAssets();
    Boot();
}

void WorldFixture::Boot() {
    // The lists are emptied before anything starts and not after, so events published during the
    // boot, such as the first unlock, stay visible to the test.
    Trace().clear();
    Incomes().clear();
    TestSupport::BootCore(RegisterForTest);
    Game::AddSingleton<TimerComponent>();
    TestSupport::MergeGameScenes scenes = TestSupport::StartMergeGame(assets_);
    client = scenes.client;
    current = scenes.current;
    player = scenes.player;
    // With a save on disk this gives back the saved world component; in an empty folder it makes a
    // new one.
    DBHelper::QueryOrCreate<WorldComponent>(*current);
    HostOf() = std::make_unique<Platform::Host>();
    // Each frame of the host runs one frame of the game, which is how Frames drives it.
    HostOf()->AddFrameHook(Platform::FramePhase::Input, [] { TestSupport::RunFrame(); });
}

void WorldFixture::Fresh(std::vector<Platform::ResourceFile> assets) {
    HostOf().reset();
    TestSupport::ShutdownCore();
    dir.reset();
    // A new folder keeps the earlier save from being loaded, so the boot below starts a new game.
    // The fake clock is left as it stands.
    dir.emplace("vorlane-world");
    Platform::FileStore::SetSaveFolder(dir->Path());
    assets_ = std::move(assets);
    Boot();
}

void WorldFixture::Reboot(std::optional<std::vector<Platform::ResourceFile>> assets) {
    // The save is written while the game still runs on its old tables. The new ones are put in
    // place only after the shutdown, so the next boot reads old data against new rows.
    SaveIOComponentSystem::Save(*SaveIOComponent::Instance);
    HostOf().reset();
    TestSupport::ShutdownCore();
    if (assets) assets_ = std::move(*assets);
    // The folder is unchanged, so this boot finds the file just written. It also sets the client,
    // current and player pointers anew.
    Boot();
}

std::vector<uint8_t> WorldFixture::SaveBytes() { return TestSupport::SaveAndReadSlot(); }

void WorldFixture::TearDown() {
    // The log covers the whole test, reboots included, so a test that provokes errors must set the
    // expected number. The count is taken before the shutdown below and leaves out what that logs.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), expectedErrors);
    if (expectedWarnings >= 0) {
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), expectedWarnings);
    }
    HostOf().reset();
    TestSupport::ShutdownCore();
    // File faults and the clock are global to the process and would carry over into the next test.
    Platform::FileStore::ClearFaults();
    Platform::Clock::UseReal();
    dir.reset();
    Trace().clear();
    Incomes().clear();
}

WorldComponent& WorldFixture::Worlds() {
    WorldComponent* worlds = WorldComponentSystem::Of(*current);
    if (worlds == nullptr) throw std::logic_error("no world component");
    return *worlds;
}

IdleInComeComponent& WorldFixture::InCome() { return *WorldComponentSystem::GetInCome(Worlds()); }
IdleTapComponent& WorldFixture::Tap() { return *WorldComponentSystem::GetTap(Worlds()); }
World& WorldFixture::CurrentWorld() { return *WorldComponentSystem::GetCurrent(Worlds()); }
// The tables belong to the running game, so the reference must not be kept across Fresh or Reboot.
const Quarvel::Tables& WorldFixture::Tables() { return *TableConfigComponent::Instance->tables; }
double WorldFixture::Money() { return NumericHelper::GetMoney(*client); }
void WorldFixture::SetMoney(double value) { NumericHelper::GetMyCurrency(*client).Money(value); }
void WorldFixture::Frames(int n, double seconds) { HostOf()->RunFrames(n, seconds); }
void WorldFixture::OpenTapGate() { IdleTapComponentSystem::Activate(Tap()); }

} // namespace WorldTest

/*
 * Boots the merge game on a temporary save folder for each test and turns the events it publishes
 * into lines of text. Boot registers a recorder per event type; each recorder appends to Trace,
 * and those for merge and add events may then wait at a gate or fail on request. Reboot saves and
 * boots again on the same folder, while Fresh discards the folder. The trace, gates and flags are
 * function statics that outlive a fixture, so TearDown resets them. The scene and player pointers
 * hold only until the next shutdown.
 */
#include "MergeTestSupport.h"

#include "blocks/values/CurrencyComponent.h"
#include "blocks/items/ItemFactory.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/values/NumericWatcherComponent.h"
#include "blocks/RegisterBlocks.h"
#include "cars/RegisterCars.h"
#include "cars/UnitCacheComponent.h"
#include "cars/UnitComponent.h"
#include "cars/UnitFactory.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/DBHelper.h"
#include "core/EntitySceneFactory.h"
#include "core/PlayerComponent.h"
#include "core/RegisterSave.h"
#include "core/RegisterStartup.h"
#include "core/RegisterTime.h"
#include "core/Root.h"
#include "core/SaveComponent.h"
#include "core/SaveIOComponent.h"
#include "core/SceneFactory.h"
#include "core/TimeScaleComponent.h"
#include "merge/dormant/AutoMergeComponent.h"
#include "merge/RegisterMerge.h"
#include "platform/FileStore.h"
#include "support/SavedBytes.h"
#include "support/CoreBoot.h"
#include "support/MergePlay.h"
#include "support/TableAssets.h"
#include "tables/TableConfigComponent.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <utility>

using namespace Quarvel;

namespace MergeTest {

namespace {

bool& Hold() {
    static bool hold = false;
    return hold;
}
bool& FailMerge() {
    static bool fail = false;
    return fail;
}
// Completers of the handlers now waiting, oldest first.
std::vector<KivTaskCompleter<>>& Gates() {
    static std::vector<KivTaskCompleter<>> gates;
    return gates;
}

// The second cell is left out only when both are null: cells 3 and 4 give "3 4", cell 3 alone
// gives "3 none", a missing first cell gives "none 4", and two nulls give "none".
std::string Cells(const Ref<MergeGrid>& a, const Ref<MergeGrid>& b = nullptr) {
    std::string text = a ? std::to_string(a->configId) : "none";
    if (b || a) text += " " + (b ? std::to_string(b->configId) : std::string("none"));
    return text;
}

std::string One(const Ref<MergeGrid>& grid) { return grid ? std::to_string(grid->configId) : "none"; }

KivTask<> MaybeWait() {
    // Without a hold the task finishes at once, so tests that never ask for one see no delay.
    if (!Hold()) co_return;
    KivTask<> gate = KivTask<>::Create(true);
    // The completer is stored before the wait begins, as it is the only way to resume this
    // handler.
    Gates().push_back(gate.Completer());
    co_await std::move(gate);
}

// What a recorder writes for each event.
std::string Describe(const MergeGridUnlockEvent& a) { return "unlock " + Cells(a.grid1, a.grid2); }
std::string Describe(const MergeGridGroupUnlockEvent& a) { return "group " + std::to_string(a.group ? a.group->configId : 0); }
std::string Describe(const MergeLevelUpEvent& a) {
    // The cost is cut to a whole number for the trace, so 12.5 is written as 12.
    return "level " + std::to_string(MergeLevelComponentSystem::GetCurrentLevel(*a.data)) + " cost " +
           std::to_string(static_cast<int64_t>(a.data->currentCost));
}
std::string Describe(const MergeItemEvent& a) { return "merge " + Cells(a.grid1, a.grid2); }
std::string Describe(const MergeGridAddItemEvent& a) { return "add " + One(a.data); }
std::string Describe(const DrawItemEvent& a) { return "draw " + std::to_string(a.data ? a.data->configId : 0); }
std::string Describe(const NewMergeItemEvent& a) {
    return "new " + std::to_string(a.itemId) + " from " + std::to_string(a.preItemId);
}
std::string Describe(const MergeGridExchangeEvent& a) { return "swap " + Cells(a.grid1, a.grid2); }
std::string Describe(const MergeGridRemoveItemEvent& a) { return "remove " + One(a.data); }
std::string Describe(const MergeGridRecycleItemEvent& a) { return "recycle " + One(a.data); }
std::string Describe(const MergeGridItemUpgradeEvent& a) { return "upgrade " + One(a.grid1); }
std::string Describe(const BeforeAutoMerge&) { return "before auto-merge"; }

// Writes each publication of E to the trace; the window's awaited ones may be held or fail.
template <class E>
class Record final : public AEvent<E> {
protected:
    // The line is written before any wait or failure, so a test can see that a held event was
    // published while its publisher is still waiting.
    KivTask<> Run(EntityScene&, E a) override {
        Trace().push_back(Describe(a));
        if constexpr (std::is_same_v<E, MergeItemEvent> || std::is_same_v<E, MergeGridAddItemEvent>) {
            co_await MaybeWait();
            // The type test comes first, so an add event never uses up the requested failure. The
            // exchange clears the flag, so exactly one merge fails, and a held merge fails only
            // after its gate opens.
            if (std::is_same_v<E, MergeItemEvent> && std::exchange(FailMerge(), false))
                throw std::runtime_error("the merge animation broke");
        }
        co_return;
    }
};

void RegisterForTest(TypeRegistry& r) {
    TestSupport::RegisterMergeGame(r);
    r.Event<Record<MergeGridUnlockEvent>>();
    r.Event<Record<MergeGridGroupUnlockEvent>>();
    r.Event<Record<MergeLevelUpEvent>>();
    r.Event<Record<MergeItemEvent>>();
    r.Event<Record<MergeGridAddItemEvent>>();
    r.Event<Record<DrawItemEvent>>();
    r.Event<Record<NewMergeItemEvent>>();
    r.Event<Record<MergeGridExchangeEvent>>();
    r.Event<Record<MergeGridRemoveItemEvent>>();
    r.Event<Record<MergeGridRecycleItemEvent>>();
    r.Event<Record<MergeGridItemUpgradeEvent>>();
    r.Event<Record<BeforeAutoMerge>>();
}

} // namespace

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

void HoldAwaitedEvents(bool hold) { Hold() = hold; }

void OpenGates() {
    // The list is emptied before any gate opens, because a resumed handler may lead to another
    // event that waits. That new gate lands in the fresh list and stays shut until the next call.
    std::vector<KivTaskCompleter<>> gates = std::move(Gates());
    Gates().clear();
    for (auto& gate : gates) gate.SetResult();
}

void OpenOneGate() {
    if (Gates().empty()) return;
    KivTaskCompleter<> gate = std::move(Gates().front());
    // Removed before it is completed, for the same reason: resumed code may add gates to the list.
    Gates().erase(Gates().begin());
    gate.SetResult();
}

void FailNextMerge(bool fail) { FailMerge() = fail; }

// Replaces the bytes of the first asset with that name in its own copy of the set. An unknown name
// throws, so a misspelt table cannot leave a test running on unchanged rows.
std::vector<Platform::ResourceFile> WithRows(std::vector<Platform::ResourceFile> base, const std::string& name,
                                             std::vector<uint8_t> bytes) {
    for (auto& asset : base)
        if (asset.name == name) {
            asset.bytes = std::move(bytes);
            return base;
        }
    throw std::invalid_argument("no asset " + name);
}

void MergeFixture::SetUp() {
    dir.emplace("vorlane-merge");
    // Set before Boot, so that the game starts on this empty folder. Tables chosen earlier through
    // UseTables are kept; the shipped ones are only the default.
    Platform::FileStore::SetSaveFolder(dir->Path());
    if (assets_.empty()) assets_ = TestSupport::ShippedAssets();
    Boot();
}

std::vector<Platform::ResourceFile> MergeFixture::GridRows(const std::function<void(std::vector<DocMergeGrid>&)>& edit) {
    // The rows are copied from the running game, so a boot must come first and the edit leaves the
    // live table alone. The other tables in the result are the shipped ones, whatever the game now
    // runs on.
    std::vector<DocMergeGrid> rows = Tables().TbMergeGrid.DataList();
    edit(rows);
    return WithRows(TestSupport::ShippedAssets(), "tbmergegrid", TestSupport::AssetOf(rows));
}

// Only stores the set; the running game keeps its tables until the next boot.
void MergeFixture::UseTables(std::vector<Platform::ResourceFile> assets) { assets_ = std::move(assets); }

void MergeFixture::Boot() {
    TestSupport::BootCore(RegisterForTest);
    TestSupport::MergeGameScenes scenes = TestSupport::StartMergeGame(assets_);
    client = scenes.client;
    current = scenes.current;
    player = scenes.player;
}

void MergeFixture::Fresh(std::vector<Platform::ResourceFile> assets) {
    Trace().clear();
    // Cleared before the shutdown destroys what they point to. References that a test took earlier
    // from Board, Cell or Put are stale from here on as well.
    client = current = nullptr;
    player = nullptr;
    // The game goes down without a save, and before its folder is removed.
    TestSupport::ShutdownCore();
    dir.reset();
    dir.emplace("vorlane-merge");
    Platform::FileStore::SetSaveFolder(dir->Path());
    assets_ = std::move(assets);
    Boot();
}

void MergeFixture::Reboot() {
    // Has to come first, while the save component still exists. The trace is cleared afterwards,
    // so it does not mix events from before the reboot with those of the load.
    SaveIOComponentSystem::Save(*SaveIOComponent::Instance);
    Trace().clear();
    client = current = nullptr;
    player = nullptr;
    TestSupport::ShutdownCore();
    Boot();
}

std::vector<uint8_t> MergeFixture::SaveBytes() { return TestSupport::SaveAndReadSlot(); }

void MergeFixture::TearDown() {
    // Counted before the cleanup, so errors logged while closing down are not held against the
    // test. A test that expects errors sets expectedErrors or clears the log.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), expectedErrors);
    // Hold and failure are switched off before the gates open; otherwise a resumed handler could
    // wait again or throw during the cleanup. The gates open while the core still runs, so the
    // waiting handlers can finish.
    HoldAwaitedEvents(false);
    FailNextMerge(false);
    OpenGates();
    Trace().clear();
    TestSupport::ShutdownCore();
    Platform::FileStore::ClearFaults();
    dir.reset();
}

MergeGridComponent& MergeFixture::Board() {
    auto* board = player->GetComponent<MergeGridComponent>();
    if (board == nullptr) throw std::logic_error("the player has no board");
    return *board;
}

MergeLevelComponent& MergeFixture::Level() { return *Board().GetComponent<MergeLevelComponent>(); }

const Quarvel::Tables& MergeFixture::Tables() { return *TableConfigComponent::Instance->tables; }

MergeGrid& MergeFixture::Cell(int32_t id) {
    MergeGrid* grid = MergeGridComponentSystem::Get(Board(), id);
    // A wrong id fails the test with its number instead of dereferencing null.
    if (grid == nullptr) throw std::logic_error("no cell " + std::to_string(id));
    return *grid;
}

double MergeFixture::Money() { return NumericHelper::GetMoney(Client()); }

void MergeFixture::SetMoney(double value) { NumericHelper::GetMyCurrency(Client()).Money(value); }

Item& MergeFixture::Put(int32_t cellId, int32_t itemId, double price) {
    Item* item = ItemFactory::CreateItem(Current(), itemId);
    if (item == nullptr) throw std::logic_error("no item row " + std::to_string(itemId));
    // Priced before it enters the cell, so the part is complete by the time the board sees it.
    item->price = price;
    if (!GridSystem::AddItem(Cell(cellId), item)) throw std::logic_error("cell " + std::to_string(cellId) + " refused");
    return *item;
}

std::vector<int32_t> MergeFixture::Layout() {
    std::vector<int32_t> layout;
    for (const auto& [id, grid] : Board().childDict)
        layout.push_back(!GridSystem::IsUnlock(*grid) ? -1 : grid->item ? grid->item->configId : 0);
    return layout;
}

std::vector<int32_t> MergeFixture::Row6() {
    std::vector<int32_t> layout = Layout();
    // A board with fewer than six cells would be padded with zeros, which look like empty cells.
    layout.resize(6);
    return layout;
}

int MergeFixture::ErrorsLogged() const { return log.Count(Platform::LogLevel::Error); }

} // namespace MergeTest

/*
 * Boots the game core for tests on altered tables, with handlers that write down what is
 * published. They append lines to one process-wide trace, and the unit events also leave a Ref to
 * their unit, so a test can compare the order of events as plain strings. While the hold flag is
 * set, the before-dead, add and exchange handlers park on gates until OpenBeforeDead, which lets a
 * test look at the state in the middle of an awaited event. Boot builds the scenes in start-up
 * order, and Reboot repeats it on the saved file. Trace, references, flag and gates outlive a
 * fixture, so TearDown resets them.
 */
#include "CarsTestSupport.h"
#include "UnitsTestSupport.h"

#include "app/GameInstall.h"
#include "cars/EquipStoreItem.h"
#include "cars/EquipmentEvents.h"
#include "cars/GarageSpotComponent.h"
#include "cars/WorkShop.h"
#include "cars/WorkShopEvents.h"
#include "core/DynamicEvent.h"
#include "blocks/values/NumericWatcherComponent.h"
#include "cars/UnitCacheComponent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/DBHelper.h"
#include "core/EntitySceneFactory.h"
#include "core/RegisterSave.h"
#include "core/RegisterTime.h"
#include "core/RegisterStartup.h"
#include "core/Root.h"
#include "core/SaveComponent.h"
#include "core/SaveIOComponent.h"
#include "core/SceneFactory.h"
#include "core/TimeScaleComponent.h"
#include "support/TableAssets.h"
#include "platform/FileStore.h"
#include "platform/ResourceFolder.h"
#include "support/CoreFixture.h"
#include "tables/TableByteWriter.h"
#include "tables/TableConfigComponent.h"

#include <cstdlib>
#include <typeindex>
#include <utility>

using namespace Quarvel;

namespace CarsTest {

namespace {

// The shipped rows give every unit the scale 1 and the same stats, which would hide a mix-up.
std::vector<uint8_t> TestUnitTable(const Quarvel::Tables& shipped) {
    // The rows are copied, so the shipped tables stay as they were while the copy is changed and
    // packed into a new asset.
    std::vector<DocUnit> rows = shipped.TbUnit.DataList();
    for (DocUnit& row : rows) {
        // Three different factors, and three others for the car below, so that swapped axes as
        // well as swapped units show up in a result.
        if (row.Id == shipped.TbUnitConfig.PlayerUnitId) row.LocalScale = {0.5f, 0.75f, 1.25f};
        if (row.Id == CarId) {
            row.Income = 11;
            row.MoveSpeed = 120;
            row.RaceSpeed = 130;
            row.LocalScale = {1.5f, 2.0f, 2.5f};
        }
    }
    return TestSupport::AssetOf(rows);
}

// One part reaches a speed share of 3 on its own, which no shipped part does.
std::vector<uint8_t> TestEquipmentTable(const Quarvel::Tables& shipped) {
    std::vector<DocEquipment> rows = shipped.TbEquipment.DataList();
    for (DocEquipment& row : rows)
        if (row.Id == FastPartId) row.Speed = 3.0f;
    return TestSupport::AssetOf(rows);
}

// The top wheels merge into a frame: a merge line that leaves its kind.
std::vector<uint8_t> TestMergeTable(const Quarvel::Tables& shipped) {
    std::vector<DocMerge> rows = shipped.TbMerge.DataList();
    for (DocMerge& row : rows)
        if (row.Id == CrossKindPartId) row.MergeItemId = 1001;
    return TestSupport::AssetOf(rows);
}

} // namespace

// Built once, on the first call, and kept for the rest of the process, so the reference stays
// valid and later fixtures do not parse the shipped tables again. The three changed tables take
// the place of the shipped ones of the same name.
const std::vector<Platform::ResourceFile>& TestAssets() {
    static const std::vector<Platform::ResourceFile> assets = [] {
        auto shipped = TableConfigHelper::CreateTables(TestSupport::ShippedAssets());
        return TestSupport::ShippedAssetsWith({{"tbunit", TestUnitTable(*shipped)},
                                               {"tbequipment", TestEquipmentTable(*shipped)},
                                               {"tbmerge", TestMergeTable(*shipped)}});
    }();
    return assets;
}

namespace {

// Flag and gates are function-local statics, created on first use and shared by the handlers of
// every test in the process.
bool& Hold() {
    static bool hold = false;
    return hold;
}
std::vector<KivTaskCompleter<>>& Gates() {
    static std::vector<KivTaskCompleter<>> gates;
    return gates;
}

// Writes the same event to both lists, so entry n of Published belongs to the n-th line that came
// through here. A null data is traced with id 0, as in "position 0", and its empty Ref is still
// stored.
template <class E>
void Record(const char* name, const E& e) {
    Trace().push_back(std::string(name) + " " + std::to_string(e.data ? e.data->Id : 0));
    Published().push_back(e.data);
}

// Records each publication of E under its label.
template <class E, const char* Label>
class EventRecord final : public AEvent<E> {
protected:
    KivTask<> Run(EntityScene&, E a) override {
        Record(Label, a);
        co_return;
    }
};
// The labels are named arrays because a string literal cannot be a template argument.
constexpr char PositionLabel[] = "position";
constexpr char RotationLabel[] = "rotation";
constexpr char ScaleLabel[] = "scale";
constexpr char AfterDeadLabel[] = "after dead";
constexpr char AfterResetLabel[] = "after reset";
class UnitBeforeDeadEventRecord final : public AEvent<UnitBeforeDeadEvent> {
protected:
    // The first line is written before the hold is checked, so a test sees that the event arrived
    // even while the handler is parked. The "done" line appears only when the handler was held and
    // then released.
    KivTask<> Run(EntityScene&, UnitBeforeDeadEvent a) override {
        Record("before dead", a);
        if (Hold()) {
            KivTask<> gate = KivTask<>::Create(true);
            // The completer has to be stored before the await, since the await moves the task away
            // and suspends this handler.
            Gates().push_back(gate.Completer());
            co_await std::move(gate);
            Record("before dead done", a);
        }
    }
};

// An empty reference becomes "none", so an event published without a slot or a cell still gives a
// readable line.
std::string SlotText(const Ref<EquipSlot>& slot) { return slot ? std::to_string(slot->equipmentType) : "none"; }
std::string CellText(const Ref<MergeGrid>& grid) { return grid ? std::to_string(grid->configId) : "none"; }

// "<event> <slot kind>[ <cell id>]"; the awaited ones wait for the test's gate while it holds.
KivTask<> HoldIfAsked(std::string done) {
    // Without a hold it ends at once and writes nothing, so "add done" in the trace proves that
    // the handler really waited. The text is taken by value because the coroutine keeps it across
    // the suspension.
    if (!Hold()) co_return;
    KivTask<> gate = KivTask<>::Create(true);
    Gates().push_back(gate.Completer());
    co_await std::move(gate);
    Trace().push_back(std::move(done));
}
class AddItemRecord final : public AEvent<EquipmentSlotItemAddItemEvent> {
protected:
    KivTask<> Run(EntityScene&, EquipmentSlotItemAddItemEvent a) override {
        Trace().push_back("add " + SlotText(a.data));
        co_await HoldIfAsked("add done");
    }
};
class RemoveItemRecord final : public AEvent<EquipmentSlotItemRemoveEvent> {
protected:
    KivTask<> Run(EntityScene&, EquipmentSlotItemRemoveEvent a) override {
        Trace().push_back("remove " + SlotText(a.data));
        co_return;
    }
};
// Merge and remove never wait on a gate; add and exchange do.
class SlotMergeRecord final : public AEvent<EquipmentSlotMergeEvent> {
protected:
    KivTask<> Run(EntityScene&, EquipmentSlotMergeEvent a) override {
        Trace().push_back("merge " + SlotText(a.equipSlot) + " " + CellText(a.mergeGrid));
        co_return;
    }
};
class SlotExchangeRecord final : public AEvent<EquipmentSlotExchangeEvent> {
protected:
    KivTask<> Run(EntityScene&, EquipmentSlotExchangeEvent a) override {
        Trace().push_back("exchange " + SlotText(a.equipSlot) + " " + CellText(a.mergeGrid));
        co_await HoldIfAsked("exchange done");
    }
};
// Takes the add event through the dynamic route, with a prefix of its own, so a trace shows
// whether both routes fired.
class DynamicAddItemRecord final : public ADynamicEvent<Unit, EquipmentSlotItemAddItemEvent> {
protected:
    KivTask<> Run(Unit&, EquipmentSlotItemAddItemEvent a) override {
        Trace().push_back("dynamic add " + SlotText(a.data));
        co_return;
    }
};

// The garage's publications: "<label> <data's Id>", or the label alone.
template <class E, const char* Label>
class GarageRecord final : public AEvent<E> {
protected:
    KivTask<> Run(EntityScene&, E a) override {
        std::string line = Label;
        // Decided at compile time for each event type: one without a data member yields the label
        // alone, and one whose data is null yields the label and 0.
        if constexpr (requires { a.data; }) line += " " + std::to_string(a.data ? a.data->Id : 0);
        Trace().push_back(line);
        co_return;
    }
};
constexpr char GarageSelectLabel[] = "garage select";
constexpr char GarageUnlockLabel[] = "garage unlock";
constexpr char GarageActiveLabel[] = "garage active";
constexpr char StoreClaimLabel[] = "store claim";
constexpr char WorkShopShowLabel[] = "workshop show";
constexpr char WorkShopHideLabel[] = "workshop hide";
constexpr char WorkShopUnlockLabel[] = "workshop unlock";
constexpr char WorkShopActiveLabel[] = "workshop active";

// Registers the core parts and the game's own list first, then the recorders on top, so events run
// through the real handlers as well as the recording ones.
void RegisterForTest(TypeRegistry& r) {
    RegisterTime(r);
    RegisterSave(r);
    RegisterStartup(r);
    for (CodeLoader::Registration registration : Vorlane::GameRegistrations()) registration(r);
    r.Event<EventRecord<ChangePosition, PositionLabel>>();
    r.Event<EventRecord<ChangeRotation, RotationLabel>>();
    r.Event<EventRecord<ChangeScale, ScaleLabel>>();
    r.Event<UnitBeforeDeadEventRecord>();
    r.Event<EventRecord<UnitAfterDeadEvent, AfterDeadLabel>>();
    r.Event<EventRecord<UnitAfterResetEvent, AfterResetLabel>>();
    r.Event<AddItemRecord>();
    r.Event<RemoveItemRecord>();
    r.Event<SlotMergeRecord>();
    r.Event<SlotExchangeRecord>();
    r.Event<GarageRecord<GarageSpotSetCurrentEvent, GarageSelectLabel>>();
    r.Event<GarageRecord<GarageSpotUnlockEvent, GarageUnlockLabel>>();
    r.Event<GarageRecord<GarageSpotActiveEvent, GarageActiveLabel>>();
    r.Event<GarageRecord<EquipStoreItemClaimEvent, StoreClaimLabel>>();
    r.Event<GarageRecord<ShowWorkShopEvent, WorkShopShowLabel>>();
    r.Event<GarageRecord<HideWorkShopEvent, WorkShopHideLabel>>();
    r.Event<GarageRecord<WorkShopUnlockEvent, WorkShopUnlockLabel>>();
    r.Event<GarageRecord<WorkShopFeatureActiveEvent, WorkShopActiveLabel>>();
    r.DynamicEvent<DynamicAddItemRecord>(SceneType::All);
    UnitsTest::RegisterUnitsTestTypes(r);
}

} // namespace

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// These references are copies of the events' own, so a test can still inspect a unit after the
// handler has returned. They must be dropped before the core shuts down.
std::vector<Ref<Unit>>& Published() {
    static std::vector<Ref<Unit>> published;
    return published;
}

void HoldBeforeDead(bool hold) { Hold() = hold; }

// The gates are moved out before the first one is completed. Completing a gate can resume a
// handler at once, and code that runs on from there may add a new gate; doing that to the vector
// being walked would break the loop. Gates added meanwhile stay for the next call.
void OpenBeforeDead() {
    std::vector<KivTaskCompleter<>> gates = std::move(Gates());
    Gates().clear();
    for (auto& gate : gates) gate.SetResult();
}

void CarsFixture::SetUp() {
    dir.emplace("vorlane-cars");
    Platform::FileStore::SetSaveFolder(dir->Path());
    Boot();
}

// Shared by SetUp and Reboot, so it may rely on nothing but the save folder being set. It assigns
// the scene pointers anew each time.
void CarsFixture::Boot() {
    TestSupport::BootCore(RegisterForTest);
    EntityScene& root = Root();
    // The tables are filled in directly instead of through a load, so the loaded flag is set by
    // hand. This comes before the save and the scenes, which follow below.
    auto* tables = root.AddComponent<TableConfigComponent>();
    tables->tables = TableConfigHelper::CreateTables(Assets());
    tables->hasLoaded = true;

    // In the order of the start-up: the unit cache knows its classes before the save is read.
    auto* io = root.GetComponent<SaveIOComponent>();
    // An existing component is reused, so there are never two added from here.
    if (io == nullptr) io = root.AddComponent<SaveIOComponent>();
    io->SaveComponent = Ref<SaveComponent>(root.AddComponent<SaveComponent>());
    root.AddComponent<TimeScaleComponent>();
    root.AddComponent<UnitCacheComponent>();
    // Reads the file when the folder holds one, as after a Reboot, and otherwise starts a new
    // save.
    SaveIOComponentSystem::LoadOrCreate(*io);

    auto* manager = root.AddComponent<ClientSceneManagerComponent>();
    client = EntitySceneFactory::CreateScene(1, SceneType::Client, "Client", manager).get();
    auto* scenes = client->AddComponent<CurrentScenesComponent>();
    client->AddComponent<NumericWatcherComponent>();
    // Taken from the save database when it is there, so a player written before a Reboot comes
    // back instead of being made afresh.
    DBHelper::QueryOrCreate<PlayerComponent>(*client);
    current = SceneFactory::CreateCurrentScene(2, 1, "Idle", SceneType::IdlePlay, *scenes);
    units = current->AddComponent<UnitComponent>();
}

// The save is written first, while the components still exist. The trace and the references are
// cleared so that what follows belongs to the second boot alone, and the scene pointers are nulled
// because the shutdown ends the scenes. References a test took earlier, such as Current(), must be
// fetched again.
void CarsFixture::Reboot() {
    SaveIOComponentSystem::Save(*SaveIOComponent::Instance);
    Trace().clear();
    Published().clear();
    client = current = nullptr;
    units = nullptr;
    TestSupport::ShutdownCore();
    Boot();
}

void CarsFixture::TearDown() {
    // A failure the event system or a system swallowed would otherwise go unseen.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), expectedErrors);
    // The flag is lowered before the gates open, since a resumed handler that publishes again
    // would otherwise park on a new gate and stay suspended into the next test.
    HoldBeforeDead(false);
    OpenBeforeDead();
    // Cleared after the gates have opened, because the released handlers still append their "done"
    // lines.
    Trace().clear();
    Published().clear(); // they hold their units
    TestSupport::ShutdownCore();
    Platform::FileStore::ClearFaults();
    dir.reset();
}

EntityScene& CarsFixture::Root() { return *Quarvel::Root::Instance()->EntityScene(); }

const Quarvel::Tables& CarsFixture::Tables() { return *TableConfigComponent::Instance->tables; }

// Lists the names in the order of the component map, and gives an empty list for an entity that
// has no map yet.
std::vector<std::string> CarsFixture::ComponentNames(const Entity& entity) {
    std::vector<std::string> names;
    if (const ComponentMap* components = entity.ComponentsOrNull())
        for (Entity* component : *components) names.push_back(component->GetEntityType().FullName);
    return names;
}

} // namespace CarsTest

/*
 * Boots the headless game for the chase tests and turns each chase event into a short line of text
 * in one shared list. The handlers are handed to the game as extra registrations in the
 * constructor, before `Start` boots it, and from then on published events add their lines by
 * themselves. The list and the show delay are statics that outlive a game, so `Start` resets both.
 * The lookups throw when something is missing, so a test stops with a reason instead of using a
 * null pointer.
 */
#include "EscapeTestSupport.h"

#include "blocks/items/ItemFactory.h"
#include "blocks/items/ItemHelper.h"
#include "cars/EquipmentComponent.h"
#include "cars/UnitComponent.h"
#include "cars/UnitHelper.h"
#include "core/AEvent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CodeLoader.h"
#include "core/CurrentScenesComponent.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "core/TypeRegistry.h"
#include "escape/CityEscapeEvents.h"
#include "escape/CityEscapeHelper.h"
#include "support/FeatureGame.h"
#include "tables/Tables.h"

#include <algorithm>
#include <stdexcept>

using namespace Quarvel;

namespace EscapeTest {

namespace {

// An event whose level is gone still leaves a readable line, such as "hide none".
std::string Id(const Ref<CityEscape>& level) { return level ? std::to_string(level->configId) : "none"; }

std::string Describe(const ShowCityEscapeEvent& e) { return "show " + Id(e.data); }
std::string Describe(const HideCityEscapeEvent& e) { return "hide " + Id(e.data); }
std::string Describe(const WinCityEscapeEvent& e) { return "win " + Id(e.data); }
std::string Describe(const LoseCityEscapeEvent& e) { return "lose " + Id(e.data); }
std::string Describe(const CityEscapeComponentShowEvent& e) {
    if (!e.data) return "entry none";
    return "entry " + std::to_string(e.data->curProgress) + (e.data->canShow ? " offered" : " withdrawn");
}
std::string Describe(const AddProgressEvent& e) {
    return "progress " + (e.data ? std::to_string(e.data->curProgress) : std::string("none"));
}

struct Traced {
    // The overload of `Describe` is picked by the event's type, so a newly recorded event needs
    // its own overload and a line in `RegisterRecords`. The text is built at once and does not
    // follow later changes to the level or meter.
    static void Add(const auto& e) { Trace().push_back(Describe(e)); }
};

template <class E>
using Record = TestSupport::TraceEvent<Traced, E>;

// While a hold is asked for, takes its time on the game's clock, as the scene view loads its map.
class HoldShow final : public AEvent<ShowCityEscapeEvent> {
protected:
    // With a hold of 500, "show prepared" is added 500 ms after the handler starts. With 0 or less
    // it returns at once and adds nothing.
    KivTask<> Run(EntityScene&, ShowCityEscapeEvent) override {
        if (ShowHoldMs() <= 0) co_return;
        co_await ScaleTimerComponentSystem::WaitAsync(TimeScaleComponent::Instance->UnscaleTimerComponent, ShowHoldMs());
        Trace().push_back("show prepared");
    }
};

void RegisterRecords(TypeRegistry& r) {
    r.Event<Record<ShowCityEscapeEvent>>();
    r.Event<HoldShow>();
    r.Event<Record<HideCityEscapeEvent>>();
    r.Event<Record<WinCityEscapeEvent>>();
    r.Event<Record<LoseCityEscapeEvent>>();
    r.Event<Record<CityEscapeComponentShowEvent>>();
    r.Event<Record<AddProgressEvent>>();
}

} // namespace

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

int64_t& ShowHoldMs() {
    static int64_t ms = 0;
    return ms;
}

int Count(const std::string& entry) { return TestSupport::CountIn(Trace(), entry); }

EscapeGame::EscapeGame() {
    game.extraRegistrations = {&RegisterRecords};
}

bool EscapeGame::Start() {
    Trace().clear();
    // A hold left by an earlier test would delay this boot, so a test sets its own hold after
    // `Start`.
    ShowHoldMs() = 0;
    if (!game.Boot()) return false;
    game.RunUntilStarted();
    // Drops what the start-up itself published, so a test's trace begins with its own actions.
    Trace().clear();
    return game.Finished();
}

bool EscapeGame::Restart() {
    game.Shutdown();
    return Start();
}

EntityScene& EscapeGame::Current() { return TestSupport::CurrentScene(); }

CityEscapeComponent& EscapeGame::Chase() {
    auto* chase = Current().GetComponent<CityEscapeComponent>();
    if (chase == nullptr) throw std::logic_error("the current scene has no CityEscapeComponent");
    return *chase;
}

CityEscape& EscapeGame::Level(int32_t id) {
    CityEscape* level = CityEscapeComponentSystem::Get(Chase(), id);
    if (level == nullptr) throw std::logic_error("no chase level " + std::to_string(id));
    return *level;
}

Unit& EscapeGame::Car() {
    Unit* car = UnitHelper::GetMyCar(Current());
    if (car == nullptr) throw std::logic_error("the player has no car");
    return *car;
}

// Fits the first table row of type Frame with that level. The old part is removed first, so a
// level that no row has throws with the slot already empty.
void EscapeGame::FitFrame(int32_t level) {
    EquipSlot* slot = EquipmentSlotComponentSystem::Get(*Car().GetComponent<EquipmentComponent>(), EquipmentType::Frame);
    if (slot == nullptr) throw std::logic_error("the car has no frame slot");
    if (slot->GetItem() != nullptr) EquipSlotSystem::RemoveItem(*slot);
    // Any negative level stops here, with the slot emptied.
    if (level < 0) return;
    for (const DocEquipment& row : ItemHelper::LoadedTables().TbEquipment.DataList())
        if (row.Type == EquipmentType::Frame && row.Level == level) {
            Item* part = ItemFactory::CreateItem(Current(), row.Id);
            if (!EquipSlotSystem::AddItem(*slot, *part)) throw std::logic_error("the frame part did not fit");
            return;
        }
    throw std::logic_error("no frame part of level " + std::to_string(level));
}

// Disposed units still among the children are left out, and a unit component without children
// gives 0.
int EscapeGame::UnitsOf(int32_t configId) {
    int n = 0;
    if (const ChildMap* units = Current().GetComponent<UnitComponent>()->ChildrenOrNull())
        for (Entity* child : *units)
            if (auto* unit = dynamic_cast<Unit*>(child); unit != nullptr && !unit->IsDisposed() && unit->ConfigId() == configId) ++n;
    return n;
}

// Read from the table, so tests follow the configured level when the data changes.
int32_t EscapeGame::FeatureLevel() { return CityEscapeHelper::TbCityEscapeConfig().FeatureId; }

} // namespace EscapeTest

/*
 * Keeps the scene's workshops in step with the workshop table and answers which one is current,
 * next or unlocked. The workshops themselves are saved children; childDict and unlockDict are
 * indexes over them, rebuilt at each awake or load. Lookups go through childDict, so it has to be
 * filled before the start workshop is unlocked. Awake makes a workshop for each row, while
 * Deserialize first matches the saved ones to the rows. Both end with the start workshop as the
 * current one.
 */
#include "cars/WorkShopComponent.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "cars/SavedChildren.h"
#include "cars/WorkShopEvents.h"
#include "core/EntityEventSystem.h"
#include "core/EntityScene.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "tables/Tables.h"

#include <string>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }
// Read from the tables at each call and not stored, so a start moved in the config takes effect at
// the next load.
int32_t StartId() { return T().TbWorkShopConfig.WorkShopStartId; }
std::string Text(int32_t id) { return std::to_string(id); }

void NoStartRow() { LogPrinter::Error("workshop: the start workshop " + Text(StartId()) + " has no row in TbWorkShop"); }

} // namespace

WorkShopComponent* WorkShopComponentSystem::Of(const EntityScene& scene) { return scene.GetComponent<WorkShopComponent>(); }

bool WorkShopComponentSystem::Activate(WorkShopComponent& self, int32_t condition) {
    auto* gate = self.GetComponent<WrapFeatureComponent>();
    // Without a gate, or when this condition does not open it, nothing is published.
    if (gate == nullptr || !WrapFeatureComponentSystem::ActivateOnCondition(*gate, condition)) return false;
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    EntityEventSystem* events = EntityEventSystem::Instance();
    // The event is optional: without a scene or an event system the gate is open all the same, and
    // the call still returns true.
    if (scene != nullptr && events != nullptr) events->Publish(*scene, WorkShopFeatureActiveEvent{});
    return true;
}

bool WorkShopComponentSystem::IsActivate(const WorkShopComponent& self) {
    const auto* gate = self.GetComponent<WrapFeatureComponent>();
    return gate != nullptr && WrapFeatureComponentSystem::IsActivate(*gate);
}

WorkShop* WorkShopComponentSystem::GetChild(const WorkShopComponent& self, int32_t configId) {
    const Ref<WorkShop>* shop = self.childDict.Find(configId);
    return shop != nullptr ? shop->get() : nullptr;
}

WorkShop* WorkShopComponentSystem::GetFirstChild(const WorkShopComponent& self) { return GetChild(self, StartId()); }

bool WorkShopComponentSystem::UnlockChild(WorkShopComponent& self, int32_t configId) {
    WorkShop* shop = GetChild(self, configId);
    return shop != nullptr && WorkShopSystem::Unlock(*shop);
}

bool WorkShopComponentSystem::UnlockFirstChild(WorkShopComponent& self) { return UnlockChild(self, StartId()); }

// Sets the Id only, without checking that such a workshop exists; GetCurrent gives null if it does
// not.
void WorkShopComponentSystem::SetFirstAsCurrent(WorkShopComponent& self) { self.currentId = StartId(); }

// True for an empty childDict as well, so GetNextUnlockChild gives null when there are no
// workshops.
bool WorkShopComponentSystem::IsAllUnlock(const WorkShopComponent& self) {
    for (const auto& [id, shop] : self.childDict)
        if (!WorkShopSystem::IsUnlock(*shop)) return false;
    return true;
}

WorkShop* WorkShopComponentSystem::GetNextUnlockChild(const WorkShopComponent& self) {
    const WorkShop* current = GetCurrent(self);
    // GetOrDefault is used so that a missing row falls through to the last line.
    const DocWorkShop* row = current != nullptr ? T().TbWorkShop.GetOrDefault(current->configId) : nullptr;
    // The next workshop is returned whether it is locked or not. In a chain 1, 2, 3 with 3 current
    // and no workshop for its NextId, the last line gives 1 while any is locked and null once all
    // are open.
    if (WorkShop* next = row != nullptr ? GetChild(self, row->NextId) : nullptr) return next;
    return IsAllUnlock(self) ? nullptr : GetFirstChild(self);
}

// Adds the child and its index entry together; a child added without the entry could not be found
// by GetChild.
WorkShop* WorkShopComponentSystem::AddWorkShop(WorkShopComponent& self, int32_t configId) {
    auto* shop = self.AddChild<WorkShop>(configId);
    self.childDict.TryAdd(configId, Ref<WorkShop>(*shop));
    return shop;
}

void WorkShopComponentSystem::WorkShopComponentAwakeSystem::Awake(WorkShopComponent& self) {
    self.childDict.clear();
    self.unlockDict.clear();
    // The table holds no key twice, so every row gets its workshop.
    for (const DocWorkShop& row : T().TbWorkShop.DataList()) AddWorkShop(self, row.Id);
    SetFirstAsCurrent(self);
    // The gate and the current Id are in place before the unlock below, because Unlock publishes
    // an event whose handlers may ask for either.
    self.AddComponent<WrapFeatureComponent>(T().TbWorkShopConfig.WorkShopFeatureId);
    if (GetFirstChild(self) == nullptr) NoStartRow();
    else UnlockFirstChild(self);
    // Repeated after the unlock, so the start workshop is current whatever a handler did in
    // between.
    SetFirstAsCurrent(self);
}

// With rows 1, 2, 3 and saved workshops 1, 3, 9, childDict ends as 1, 2, 3: 1 and 3 are kept, 2 is
// created locked and 9 is dropped.
bool WorkShopComponentSystem::MendLoadedWorkShops(WorkShopComponent& self) {
    // The saved workshops, rearranged in the table's order: a workshop whose row is gone is
    // dropped, a row added since the save gets a fresh locked workshop at its place.
    OrderedDict<int32_t, Ref<WorkShop>> saved = SavedChildren::ByConfigId<WorkShop>(self, "workshop", "workshop");
    self.childDict.clear();
    bool startCreated = false;
    for (const DocWorkShop& row : T().TbWorkShop.DataList()) {
        if (Ref<WorkShop>* shop = saved.Find(row.Id)) {
            self.childDict.TryAdd(row.Id, *shop);
            continue;
        }
        LogPrinter::Warning(row.Id == StartId()
                                ? "workshop: the start workshop " + Text(row.Id) + " is missing from the save; it is created"
                                : "workshop: workshop " + Text(row.Id) + " is new since the save; it is added locked");
        AddWorkShop(self, row.Id);
        // Remembered so that MendStartWorkShop does not log a second warning for a workshop that
        // is locked only because it was just made.
        startCreated = startCreated || row.Id == StartId();
    }
    // Has to follow the loop: it compares the saved workshops with childDict, and before the loop
    // none of them would be indexed.
    SavedChildren::DropUnindexed(saved, self.childDict, "workshop", "workshop");
    return startCreated;
}

void WorkShopComponentSystem::MendStartWorkShop(WorkShopComponent& self, bool created) {
    // The first workshop is always open, also when the tables moved the start to a locked one.
    WorkShop* first = GetFirstChild(self);
    // A missing start row is logged and the load goes on without a start workshop.
    if (first == nullptr) return NoStartRow();
    if (WorkShopSystem::IsUnlock(*first)) return;
    if (!created)
        LogPrinter::Warning("workshop: the start workshop " + Text(first->configId) + " was locked in the save; it is unlocked");
    WorkShopSystem::Unlock(*first);
}

void WorkShopComponentSystem::WorkShopComponentDeserializeSystem::Deserialize(WorkShopComponent& self) {
    const bool startCreated = MendLoadedWorkShops(self);
    // The unlock order is not saved, so after a load the entries follow the table: workshops
    // unlocked as 3, then 2 come back as 2, then 3.
    self.unlockDict.clear();
    for (const auto& [id, shop] : self.childDict)
        if (WorkShopSystem::IsUnlock(*shop)) self.unlockDict.TryAdd(id, shop);
    MendStartWorkShop(self, startCreated);
    // A gate that came with the save is kept along with its state; one is added only where the
    // save had none.
    if (self.GetComponent<WrapFeatureComponent>() == nullptr)
        self.AddComponent<WrapFeatureComponent>(T().TbWorkShopConfig.WorkShopFeatureId);
    // Overwrites the currentId read from the save.
    SetFirstAsCurrent(self);
}

} // namespace Quarvel

/*
 * Builds and runs the player's garage: one spot for each row of the chain, one selected spot and
 * one car unit shared by them all. A new garage is set up by Awake and a saved one by Deserialize;
 * both put the spots and the car in place before CheckCondition, which reads the level from the
 * car's parts. The two dictionaries index the child spots and are rebuilt on load, since only the
 * children themselves are saved. Selecting, unlocking and opening the garage change the state
 * first and then publish an event. Part merges and exchanges come back in through the two handlers
 * at the end.
 */
#include "cars/GarageSpotComponent.h"

#include "blocks/unlocks/ChainWalk.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "cars/EquipmentHelper.h"
#include "cars/SavedChildren.h"
#include "cars/Unit.h"
#include "cars/UnitCacheHelper.h"
#include "cars/UnitFactory.h"
#include "cars/UnitHelper.h"
#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "tables/Tables.h"

#include <string>

namespace Quarvel {

namespace {
const Tables& T() { return ItemHelper::LoadedTables(); }

// Without a scene or an event system the event is silently skipped, while the state change made
// before the call stands.
template <class E>
void Publish(const Entity& from, E e) {
    EntityScene* scene = EntitySceneHelper::DomainScene(from);
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (scene != nullptr && events != nullptr) events->Publish(*scene, std::move(e));
}
} // namespace

GarageSpot* GarageSpotComponentSystem::Get(const GarageSpotComponent& self, int32_t configId) {
    const Ref<GarageSpot>* spot = self.childDict.Find(configId);
    return spot != nullptr ? spot->get() : nullptr;
}

// Null covers only a missing spot. A shown spot whose table row is missing throws from DocUnit
// instead.
const DocUnit* GarageSpotComponentSystem::GetCurSkinUnit(const GarageSpotComponent& self) {
    const GarageSpot* shown = GetCurrentShow(self);
    return shown != nullptr ? &shown->DocUnit() : nullptr;
}

const DocUnit* GarageSpotComponentSystem::GetCurSkinUnitOf(const Unit& unit) {
    const Unit* player = UnitHelper::GetMyUnit(unit);
    const auto* spots = player == nullptr ? nullptr : player->GetComponent<GarageSpotComponent>();
    // Only the car whose Id the garage holds takes its skin from the shown spot; any other unit
    // gets null.
    return spots == nullptr || spots->unitId != unit.Id ? nullptr : GetCurSkinUnit(*spots);
}

Unit* GarageSpotComponentSystem::GetUnit(const GarageSpotComponent& self) {
    const EntityScene* scene = EntitySceneHelper::DomainScene(self);
    return scene != nullptr ? UnitHelper::Get(*scene, self.unitId) : nullptr;
}

void GarageSpotComponentSystem::SetCurrentSelect(GarageSpotComponent& self, GarageSpot& spot) {
    self.currentSelectId = spot.configId;
    self.currentShowId = spot.configId;
    Publish(self, GarageSpotSetCurrentEvent{Ref<GarageSpotComponent>(self)});
}

// Sets the ids straight from the config without looking the spot up, so unlike SetCurrentSelect it
// needs no spot object.
void GarageSpotComponentSystem::SetDefault(GarageSpotComponent& self) {
    self.currentSelectId = T().TbGarageSpotConfig.GarageSpotStartId;
    self.currentShowId = self.currentSelectId;
    Publish(self, GarageSpotSetCurrentEvent{Ref<GarageSpotComponent>(self)});
}

bool GarageSpotComponentSystem::UnlockChild(GarageSpotComponent& self, GarageSpot& spot, bool isAd) {
    if (IsAllUnlock(self)) return false;
    // The ad path goes straight to DoUnlock, which is given no unlock rule, so neither the level
    // condition nor the price is looked at. The other path tests both.
    const bool unlocked = isAd ? GarageSpotSystem::DoUnlock(spot) : GarageSpotSystem::Unlock(spot);
    if (!unlocked) return false;
    // The spot is indexed before either event goes out, so a listener that reads unlockDict
    // already finds it there. The selection event comes first, then the unlock event.
    self.unlockDict.TryAdd(spot.configId, Ref<GarageSpot>(spot));
    SetCurrentSelect(self, spot);
    Publish(self, GarageSpotUnlockEvent{Ref<GarageSpot>(spot), Ref<GarageSpot>()});
    return true;
}

// Concerns the start spot alone. When AutoUnlock refuses, nothing changes; when it succeeds, the
// spot is also selected, but only the selection event is published.
void GarageSpotComponentSystem::UnlockFirstChild(GarageSpotComponent& self) {
    GarageSpot* spot = Get(self, T().TbGarageSpotConfig.GarageSpotStartId);
    if (spot == nullptr || !GarageSpotSystem::AutoUnlock(*spot)) return;
    self.unlockDict.TryAdd(spot->configId, Ref<GarageSpot>(*spot));
    SetCurrentSelect(self, *spot);
}

// An empty garage counts as fully unlocked, which makes UnlockChild refuse.
bool GarageSpotComponentSystem::IsAllUnlock(const GarageSpotComponent& self) {
    for (const auto& [id, spot] : self.childDict)
        if (!GarageSpotSystem::IsUnlock(*spot)) return false;
    return true;
}

// The weakest base part decides: with parts at levels 3, 5 and 4 the level is 3, so a spot that
// asks for 3 is marked and one that asks for 4 is not. Without a car the level is 0. Marked spots
// are skipped, so a weaker part fitted later takes no mark away.
void GarageSpotComponentSystem::CheckCondition(GarageSpotComponent& self) {
    const int32_t level = EquipmentHelper::GetMinEquipLevel(GetUnit(self));
    for (const auto& [id, spot] : self.childDict)
        if (!spot->reachLevelConditon) GarageSpotSystem::CheckCondition(*spot, level);
}

bool GarageSpotComponentSystem::Activate(GarageSpotComponent& self, int32_t condition) {
    auto* gate = self.GetComponent<WrapFeatureComponent>();
    // The condition has to reach the unlock level: with a level of 5, a condition of 4 is refused
    // and 5 goes on to the gate.
    if (gate == nullptr || condition < GetUnlockLevel(self)) return false;
    if (!WrapFeatureComponentSystem::Activate(*gate)) return false;
    Publish(self, GarageSpotActiveEvent{});
    return true;
}

bool GarageSpotComponentSystem::IsActivate(const GarageSpotComponent& self) {
    const auto* gate = self.GetComponent<WrapFeatureComponent>();
    return gate != nullptr && WrapFeatureComponentSystem::IsActivate(*gate);
}

int32_t GarageSpotComponentSystem::GetUnlockLevel(const GarageSpotComponent& self) {
    const auto* gate = self.GetComponent<WrapFeatureComponent>();
    if (gate == nullptr) return 0;
    const auto& params = gate->DocData().Params;
    // Without parameters the threshold is 0, so Activate lets through any condition that is not
    // negative.
    return params.empty() ? 0 : params.front();
}

// The car is built from the start spot's row whatever spot was selected, and currentSelectId is
// reset to match. currentShowId is left alone and no event is published, so callers have to settle
// those themselves.
Unit* GarageSpotComponentSystem::CreateUnit(GarageSpotComponent& self) {
    const DocGarageSpotConfig& config = T().TbGarageSpotConfig;
    self.currentSelectId = config.GarageSpotStartId;
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(self, "GarageSpotComponentSystem::CreateUnit");
    const int32_t unitRow = T().TbGarageSpot.Get(config.GarageSpotStartId).UnitId;
    Unit* car = UnitFactory::CreateUnit(scene, UnitCreateInfo{unitRow, UnitType::Car});
    UnitCacheHelper::UpdateComponents(*car);
    self.unitId = car->Id;
    return car;
}

void GarageSpotComponentSystem::LoadUnit(GarageSpotComponent& self) {
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(self, "GarageSpotComponentSystem::LoadUnit");
    if (UnitFactory::LoadUnit(scene, self.unitId, UnitType::Car) != nullptr) return;
    LogPrinter::Warning("garage: the saved car " + std::to_string(self.unitId) + " is missing; a new car is made");
    // CreateUnit resets the selection to the start spot, so it is kept here and put back. A player
    // who had selected a later spot keeps it even though the car is new.
    const int32_t selected = self.currentSelectId;
    CreateUnit(self);
    self.currentSelectId = selected;
}

// The index takes its order from the order of these calls, so callers add spots while walking the
// chain.
GarageSpot* GarageSpotComponentSystem::AddSpot(GarageSpotComponent& self, int32_t configId) {
    auto* spot = self.AddChild<GarageSpot>(configId);
    self.childDict.TryAdd(configId, Ref<GarageSpot>(*spot));
    return spot;
}

void GarageSpotComponentSystem::GarageSpotComponentAwakeSystem::Awake(GarageSpotComponent& self) {
    const DocGarageSpotConfig& config = T().TbGarageSpotConfig;
    self.childDict.clear();
    self.unlockDict.clear();
    self.currentSelectId = config.GarageSpotStartId;
    ChainWalk::Walk(T().TbGarageSpot, self.currentSelectId, [&](const DocGarageSpot& row) { AddSpot(self, row.Id); });
    self.currentShowId = self.currentSelectId;
    self.AddComponent<WrapFeatureComponent>(config.GarageSpotFeatureId);
    // The car has to exist before the check, which would otherwise see level 0.
    CreateUnit(self);
    CheckCondition(self);
}

void GarageSpotComponentSystem::MendLoadedSpots(GarageSpotComponent& self) {
    // The saved spots, rearranged in the chain's order: a spot whose row is gone is dropped, a
    // row added since the save gets a fresh locked spot at its place.
    OrderedDict<int32_t, Ref<GarageSpot>> saved = SavedChildren::ByConfigId<GarageSpot>(self, "garage", "spot");
    // Emptied only once the saved spots are held in their own dictionary, then refilled in chain
    // order.
    self.childDict.clear();
    ChainWalk::Walk(T().TbGarageSpot, T().TbGarageSpotConfig.GarageSpotStartId, [&](const DocGarageSpot& row) {
        if (Ref<GarageSpot>* spot = saved.Find(row.Id)) {
            self.childDict.TryAdd(row.Id, *spot);
            return;
        }
        LogPrinter::Warning("garage: spot " + std::to_string(row.Id) + " is new since the save; it is added locked");
        AddSpot(self, row.Id);
    });
    // Has to come last, as it compares the saved spots with the finished index.
    SavedChildren::DropUnindexed(saved, self.childDict, "garage", "spot");
}

void GarageSpotComponentSystem::GarageSpotComponentDeserializeSystem::Deserialize(GarageSpotComponent& self) {
    MendLoadedSpots(self);
    self.unlockDict.clear();
    // The order of unlocking is not saved, so after a load unlockDict follows the chain: spots
    // unlocked as first, third, second come back as first, second, third.
    for (const auto& [id, spot] : self.childDict)
        if (GarageSpotSystem::IsUnlock(*spot)) self.unlockDict.TryAdd(id, spot);
    if (self.GetComponent<WrapFeatureComponent>() == nullptr)
        self.AddComponent<WrapFeatureComponent>(T().TbGarageSpotConfig.GarageSpotFeatureId);
    // Tested after the mending, which may have dropped the selected spot along with its row.
    if (Get(self, self.currentSelectId) == nullptr) {
        LogPrinter::Warning("garage: the selected spot " + std::to_string(self.currentSelectId) +
                            " is gone; the start spot is selected");
        SetDefault(self);
    }
    self.currentShowId = self.currentSelectId;
    LoadUnit(self);
    // Run again on load so that a spot just added, or one whose level limit was lowered in the
    // table, is marked without waiting for the next merge.
    CheckCondition(self);
}

namespace {
// Shared by both handlers. The event's own data is not needed, because one changed slot can move
// the minimum over all of them and the whole garage is checked again.
void CheckMyCondition(EntityScene& scene) {
    Unit* player = UnitHelper::GetMyUnit(scene);
    auto* spots = player != nullptr ? player->GetComponent<GarageSpotComponent>() : nullptr;
    if (spots != nullptr) GarageSpotComponentSystem::CheckCondition(*spots);
}
} // namespace

KivTask<> EquipmentSlotMergeEventLevelConditionCheck::Run(EntityScene& scene, EquipmentSlotMergeEvent) {
    CheckMyCondition(scene);
    co_return;
}

KivTask<> EquipmentSlotExchangeEventLevelConditionCheck::Run(EntityScene& scene, EquipmentSlotExchangeEvent) {
    CheckMyCondition(scene);
    co_return;
}

} // namespace Quarvel

/*
 * Opens and reads two separate states: the feature gate, kept in a WrapFeatureComponent attached
 * on awake, and the saved isUnlock switch. The sweep calls Check, which finds the component
 * through the store and passes the value to Activate. Opening the gate does not set isUnlock;
 * Unlock does that, without testing the gate.
 */
#include "race/PerfectStartComponent.h"

#include "ads/InGameStoreComponent.h"
#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "core/EntityScene.h"
#include "tables/Tables.h"

namespace Quarvel {

bool PerfectStartComponentSystem::Activate(PerfectStartComponent& self, int32_t condition) {
    WrapFeatureComponent* feature = GetFeature(self);
    // A missing gate and a condition that opens nothing both end here, so the event below goes out
    // only for a real opening.
    if (feature == nullptr || !WrapFeatureComponentSystem::ActivateOnCondition(*feature, condition)) return false;
    PublishInDomain(self, PerfectStartFeatureActiveEvent{});
    return true;
}

bool PerfectStartComponentSystem::IsActive(const PerfectStartComponent& self) {
    const GameStatsComponent* stats = UnitHelper::GetMyGameStats(self);
    // Both conditions are needed: an open gate still reads as inactive until the HasGear stat is
    // set, and missing stats count as not set.
    if (stats == nullptr || !GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasGear)) return false;
    const WrapFeatureComponent* feature = GetFeature(self);
    return feature != nullptr && WrapFeatureComponentSystem::IsActivate(*feature);
}

void PerfectStartComponentSystem::Unlock(PerfectStartComponent& self) {
    // Set before publishing, so handlers that read IsUnlock already see true.
    self.isUnlock = true;
    PublishInDomain(self, PerfectStartUnlockEvent{});
}

WrapFeatureComponent* PerfectStartComponentSystem::GetFeature(const PerfectStartComponent& self) {
    return self.GetComponent<WrapFeatureComponent>();
}

PerfectStartComponent* PerfectStartComponentSystem::Of(const EntityScene& clientScene) {
    const InGameStoreComponent* store = clientScene.GetComponent<InGameStoreComponent>();
    return store == nullptr ? nullptr : store->GetComponent<PerfectStartComponent>();
}

void PerfectStartComponentSystem::PerfectStartComponentAwakeSystem::Awake(PerfectStartComponent& self) {
    self.isUnlock = false;
    // GetFeature relies on this component; the store config row supplies its gate id.
    self.AddComponent<WrapFeatureComponent>(ItemHelper::LoadedTables().TbStoreConfig.PerfectStartFeatureId);
}

void PerfectStartFeatureGate::Check(const FeatureSweep& sweep, int32_t value) {
    if (PerfectStartComponent* perfectStart = PerfectStartComponentSystem::Of(sweep.clientScene))
        PerfectStartComponentSystem::Activate(*perfectStart, value);
}

} // namespace Quarvel

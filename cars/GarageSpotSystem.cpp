/*
 * Holds the rules of a single garage spot: whether its level condition is met, whether it can be
 * unlocked and whether it is the selected one. An ordinary unlock takes two steps: CheckCondition
 * first sets the mark on the spot, and Unlock then tests that mark together with the table's
 * unlock rule. The unlocked state itself lives in a child component reached through Flag.
 */
#include "cars/GarageSpot.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/UnlockHelper.h"
#include "blocks/unlocks/WrapUnlockComponent.h"
#include "cars/GarageSpotComponent.h"
#include "tables/Tables.h"

namespace Quarvel {

namespace {
// Adds the component when it is missing, so callers can rely on a reference. IsUnlock works on a
// const spot and cannot add one, so it reads a missing component as locked.
WrapUnlockComponent& Flag(GarageSpot& self) {
    auto* flag = self.GetComponent<WrapUnlockComponent>();
    return flag != nullptr ? *flag : *self.AddComponent<WrapUnlockComponent>();
}
} // namespace

const DocGarageSpot& GarageSpot::DocData() const { return ItemHelper::LoadedTables().TbGarageSpot.Get(configId); }

const DocUnit& GarageSpot::DocUnit() const { return ItemHelper::LoadedTables().TbUnit.Get(DocData().UnitId); }

// The limit itself is enough: with a limit of 4, level 4 sets the mark and level 3 does not. A
// failed check leaves an earlier mark in place.
bool GarageSpotSystem::CheckCondition(GarageSpot& self, int32_t level) {
    if (level < self.DocData().UnlockLimitLevel) return false;
    self.reachLevelConditon = true;
    return true;
}

bool GarageSpotSystem::CanUnlock(GarageSpot& self) {
    return self.reachLevelConditon && UnlockHelper::CanUnlock(Flag(self), UnlockHelper::New(self.DocData().UnlockInfo));
}

bool GarageSpotSystem::Unlock(GarageSpot& self) {
    if (!CanUnlock(self)) return false;
    const UnlockCondition rule = UnlockHelper::New(self.DocData().UnlockInfo);
    // Only money and gems can be paid: a paid unlock of any other price would give the car away.
    const CurrencyType paid = rule.CurrencyInfo.type;
    if (!rule.IsFree && paid != CurrencyType::Money && paid != CurrencyType::Gem) return false;
    return UnlockHelper::Unlock(Flag(self), rule, false);
}

bool GarageSpotSystem::DoUnlock(GarageSpot& self) { return UnlockHelper::DoUnlock(Flag(self)); }

// Follows the table's unlock rule but does not ask for the level mark, unlike CanUnlock.
bool GarageSpotSystem::AutoUnlock(GarageSpot& self) {
    return UnlockHelper::CheckAutoUnlock(Flag(self), UnlockHelper::New(self.DocData().UnlockInfo));
}

bool GarageSpotSystem::IsUnlock(const GarageSpot& self) {
    const auto* flag = self.GetComponent<WrapUnlockComponent>();
    return flag != nullptr && flag->isUnlock;
}

// Compares with the garage's selected spot, not the shown one, so previewing another body does not
// change the answer. A spot without a garage as parent is not driven.
bool GarageSpotSystem::IsDriving(const GarageSpot& self) {
    const auto* parent = self.GetParent<GarageSpotComponent>();
    const GarageSpot* driven = parent != nullptr ? GarageSpotComponentSystem::GetCurrentSelect(*parent) : nullptr;
    return driven != nullptr && driven->configId == self.configId;
}

void GarageSpotSystem::GarageSpotAwakeSystem::Awake(GarageSpot& self, int32_t configId) {
    self.configId = configId;
    self.reachLevelConditon = false;
    self.AddComponent<WrapUnlockComponent>();
}

} // namespace Quarvel

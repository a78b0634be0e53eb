/*
 * Turns a table row into a rule and tests or applies that rule to an unlock flag. CanUnlock asks
 * in turn for the flag, a free rule, an advert and the price. Unlock repeats that test and then
 * decides whether to charge, while DoUnlock looks at no rule at all.
 */
#include "blocks/unlocks/UnlockHelper.h"

#include "ads/AdComponent.h"
#include "blocks/values/NumericHelper.h"
#include "core/EntitySceneHelper.h"
#include "tables/rows/SharedRows.h"

#include <stdexcept>

namespace Quarvel {

namespace {

EntityScene& SceneOf(const WrapUnlockComponent& self) {
    return EntitySceneHelper::RequireDomainScene(self, "UnlockHelper");
}

} // namespace

UnlockCondition UnlockHelper::New(const DocUnlock& row) {
    UnlockCondition condition;
    condition.PreUnlockId = row.PreUnlockId;
    condition.AutoUnlock = row.AutoUnlock;
    condition.IsFree = row.IsFree;
    condition.IsAd = row.IsAd;
    condition.CurrencyInfo = row.Currency.Info;
    return condition;
}

bool UnlockHelper::CheckAutoUnlock(WrapUnlockComponent& self, const UnlockCondition& condition) {
    // This assigns in both directions: a rule without AutoUnlock locks a component that was
    // unlocked before.
    self.isUnlock = condition.AutoUnlock;
    return self.isUnlock;
}

void UnlockHelper::CheckFree(WrapUnlockComponent& self, const UnlockCondition& condition) {
    // Overwrites what CheckAutoUnlock has set, so the later of the two calls decides.
    self.isUnlock = condition.IsFree;
}

bool UnlockHelper::GetAdValue(const UnlockCondition& condition) {
    if (!condition.IsAd) return false;
    return AdComponentSystem::IsAdEnable();
}

bool UnlockHelper::CheckCurrency(WrapUnlockComponent& self, const UnlockCondition& condition) {
    return NumericHelper::CanCurrencyCost(SceneOf(self), condition.CurrencyInfo);
}

bool UnlockHelper::CanUnlock(WrapUnlockComponent& self, const UnlockCondition& condition) {
    if (self.isUnlock) return false;
    if (condition.IsFree) return true;
    // An advert on offer is enough here, watched or not, so true does not mean that the price can
    // be paid.
    if (GetAdValue(condition)) return true;
    return CheckCurrency(self, condition);
}

bool UnlockHelper::Unlock(WrapUnlockComponent& self, const UnlockCondition& condition, bool onAd) {
    if (!CanUnlock(self, condition)) return false;
    // A free rule never takes the price, with or without an advert.
    if (condition.IsFree || (onAd && GetAdValue(condition))) {
        self.isUnlock = true;
        return true;
    }
    // An advert rule with onAd false also gets here, and CanUnlock has not tested its price. The
    // flag therefore waits for the result of the payment.
    if (!NumericHelper::CostCurrency(SceneOf(self), condition.CurrencyInfo)) return false;
    self.isUnlock = true;
    return true;
}

bool UnlockHelper::DoUnlock(WrapUnlockComponent& self) {
    if (self.isUnlock) return false;
    self.isUnlock = true;
    return true;
}

} // namespace Quarvel

/*
 * Keeps the wheel's daily state: the gate unlocks it once, and the price of the next spin follows
 * from the day's count, the free share and the advert state. The feature sweep comes in through
 * Check, which finds the turntable with Of and passes the value to Activate. Changes are announced
 * as events in the component's domain. Creation and loading both read the config, so the tables
 * must be loaded before either.
 */
#include "guides/TurntableComponent.h"

#include "ads/AdComponent.h"
#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityScene.h"
#include "guides/LuckyTurntable.h"
#include "guides/TurntableComponentEvents.h"
#include "tables/Tables.h"

namespace Quarvel {

namespace {

const DocTurntableConfig& Config() { return ItemHelper::LoadedTables().TbTurntableConfig; }

} // namespace

int32_t TurntableComponent::DailyMaxTimes() const { return Config().DailyMaxTimes; }

// With adverts off the whole daily limit is free. The event goes out even when the number has not
// changed, at creation and on each load too.
void TurntableComponentSystem::RefreshDailyFreeTimes(TurntableComponent& self) {
    self.dailyFreeTimes = AdComponentSystem::IsAdEnable() ? Config().DailyFreeTimes : self.DailyMaxTimes();
    PublishInDomain(self, TurntableRefreshDailyFreeTimesEvent{});
}

void TurntableComponentSystem::Activate(TurntableComponent& self, int32_t condition) {
    WrapFeatureComponent* feature = GetFeature(self);
    if (feature != nullptr && WrapFeatureComponentSystem::ActivateOnCondition(*feature, condition)) Unlock(self);
}

bool TurntableComponentSystem::Unlock(TurntableComponent& self) {
    // hasUnlock is saved, so a reload does not announce the unlock again. It is set before
    // publishing, so handlers see the wheel as unlocked.
    if (self.hasUnlock) return false;
    self.hasUnlock = true;
    PublishInDomain(self, TurntableUnlockEvent{});
    return true;
}

void TurntableComponentSystem::ResetDailyTimes(TurntableComponent& self) {
    self.dailyTimes = 0;
    PublishInDomain(self, TurntableResetDailyTimesEvent{});
}

WrapFeatureComponent* TurntableComponentSystem::GetFeature(const TurntableComponent& self) {
    return self.GetComponent<WrapFeatureComponent>();
}

LuckyTurntable* TurntableComponentSystem::GetLuckyTurntable(const TurntableComponent& self) {
    return self.GetComponent<LuckyTurntable>();
}

// The limit is tested first, so turning adverts off does not lift it. With 2 free spins of 5 and
// adverts on, 1 spin done gives Free, 3 give Advert and 5 give Closed; with adverts off, 3 give
// Free.
TurntableSpinPrice TurntableComponentSystem::PriceOf(int32_t dailyTimes, int32_t dailyFreeTimes, int32_t dailyMaxTimes,
                                                     bool adEnable) {
    if (dailyTimes >= dailyMaxTimes) return TurntableSpinPrice::Closed;
    if (dailyTimes < dailyFreeTimes || !adEnable) return TurntableSpinPrice::Free;
    return TurntableSpinPrice::Advert;
}

TurntableSpinPrice TurntableComponentSystem::NextPrice(const TurntableComponent& self) {
    return PriceOf(self.dailyTimes, self.dailyFreeTimes, self.DailyMaxTimes(), AdComponentSystem::IsAdEnable());
}

TurntableComponent* TurntableComponentSystem::Of(const EntityScene& clientScene) {
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(clientScene);
    return current == nullptr ? nullptr : current->GetComponent<TurntableComponent>();
}

void TurntableComponentSystem::TurntableComponentAwakeSystem::Awake(TurntableComponent& self) {
    self.AddComponent<WrapFeatureComponent>(Config().FeatureId);
    self.dailyTimes = 0;
    self.hasUnlock = false;
    self.AddComponent<LuckyTurntable>(Config().LuckyTurntableId);
    RefreshDailyFreeTimes(self);
}

void TurntableFeatureGate::Check(const FeatureSweep& sweep, int32_t value) {
    if (TurntableComponent* turntable = TurntableComponentSystem::Of(sweep.clientScene))
        TurntableComponentSystem::Activate(*turntable, value);
}

} // namespace Quarvel

/*
 * Decides when an interstitial is due and announces it by event, without showing the advert
 * itself. Two paths lead there: the loop's count-down ends in the component's Show, and counted
 * no-thanks taps end in the counter's Show. The count-down path depends on the feature gate, which
 * Activate opens from the feature sweep and which is restored on load. The gate and the loop must
 * both exist before the loop is started.
 */
#include "ads/AdInterstitialComponent.h"

#include "ads/ADSdkWrapper.h"
#include "ads/AdInterstitialLoopComponent.h"
#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "blocks/values/WrapCounter.h"
#include "tables/Tables.h"

namespace Quarvel {

namespace {

const DocAdConfig& Config() { return ItemHelper::LoadedTables().TbAdConfig; }

// The parts that live only while the game runs, made again on every run.
void MakeRunParts(AdInterstitialComponent& self) {
    if (self.GetComponent<AdInterstitialLoopComponent>() == nullptr) self.AddComponent<AdInterstitialLoopComponent>();
    // The reference is not among the saved members, so after a load it is empty and a new counter
    // is made with the maximum configured now.
    if (!self.noThanksAdInterCounterComponent)
        self.noThanksAdInterCounterComponent =
            Ref<AdInterstitialCounterComponent>(*self.AddChild<AdInterstitialCounterComponent>(Config().AdInterstitialNoThxCount));
}

} // namespace

WrapCounter* AdInterstitialCounterComponentSystem::Counter(const AdInterstitialCounterComponent& self) {
    return self.GetComponent<WrapCounter>();
}

void AdInterstitialCounterComponentSystem::Add(AdInterstitialCounterComponent& self) {
    WrapCounter* counter = Counter(self);
    // AddCount's result alone decides whether this tap leads to Show. Show reports nothing back,
    // so a tap that finds no advert ready is not made up for later.
    if (counter != nullptr && WrapCounterSystem::AddCount(*counter, 1)) Show(self);
}

// The removal flags come first, so the advert service is not asked while interstitials are
// switched off or no AdComponent lives. The gate plays no part on this path.
void AdInterstitialCounterComponentSystem::Show(AdInterstitialCounterComponent& self) {
    const AdComponent* ad = AdComponent::Instance;
    const bool enabled = ad != nullptr && AdComponentSystem::IsInterstitialAdEnable(*ad);
    if (enabled && ADSdkWrapper::IsInterstitialADReady()) PublishInDomain(self, AdInterstitialCounterMaxShowEvent{});
}

void AdInterstitialCounterComponentSystem::Reset(AdInterstitialCounterComponent& self) {
    if (WrapCounter* counter = Counter(self)) WrapCounterSystem::ResetCount(*counter);
}

int32_t AdInterstitialCounterComponentSystem::Count(const AdInterstitialCounterComponent& self) {
    const WrapCounter* counter = Counter(self);
    return counter == nullptr ? 0 : counter->currentCount;
}

void AdInterstitialCounterComponentSystem::AdInterstitialCounterComponentAwakeSystem::Awake(
    AdInterstitialCounterComponent& self, int32_t maxCount) {
    self.AddComponent<WrapCounter>(maxCount, true);
}

WrapFeatureComponent* AdInterstitialComponentSystem::GetFeature(const AdInterstitialComponent& self) {
    return self.GetComponent<WrapFeatureComponent>();
}

// The gate has to open before the loop starts, since the loop's CanStart asks IsActive on this
// same component and would refuse. Later calls return false at the first test, so repeated sweeps
// do not disturb a running count-down.
bool AdInterstitialComponentSystem::Activate(AdInterstitialComponent& self, int32_t condition) {
    WrapFeatureComponent* feature = GetFeature(self);
    if (feature == nullptr || !WrapFeatureComponentSystem::ActivateOnCondition(*feature, condition)) return false;
    if (AdInterstitialLoopComponent* loop = GetAdInterstitialLoop(self)) AdInterstitialLoopComponentSystem::Start(*loop);
    return true;
}

bool AdInterstitialComponentSystem::IsActive(const AdInterstitialComponent& self) {
    const WrapFeatureComponent* feature = GetFeature(self);
    return feature != nullptr && WrapFeatureComponentSystem::IsActivate(*feature);
}

bool AdInterstitialComponentSystem::CanActive(const AdInterstitialComponent& self) {
    const WrapFeatureComponent* feature = GetFeature(self);
    return feature != nullptr && WrapFeatureComponentSystem::CanActivate(*feature);
}

// Tests neither the removal flags nor readiness, unlike the counter's Show; the event says only
// that the count-down ended.
void AdInterstitialComponentSystem::Show(AdInterstitialComponent& self) { PublishInDomain(self, AdInterstitialShowEvent{}); }

AdInterstitialLoopComponent* AdInterstitialComponentSystem::GetAdInterstitialLoop(const AdInterstitialComponent& self) {
    return self.GetComponent<AdInterstitialLoopComponent>();
}

// The loop is made but not started here; for a new component that waits until Activate opens the
// gate.
void AdInterstitialComponentSystem::AdInterstitialComponentAwakeSystem::Awake(AdInterstitialComponent& self) {
    self.AddComponent<WrapFeatureComponent>(Config().AdInterstitialFeatureId);
    MakeRunParts(self);
}

void AdInterstitialComponentSystem::AdInterstitialComponentDeserializeSystem::Deserialize(AdInterstitialComponent& self) {
    // A save written before the gate existed gets a closed one.
    if (GetFeature(self) == nullptr) self.AddComponent<WrapFeatureComponent>(Config().AdInterstitialFeatureId);
    // Must precede the start below, which dereferences the loop without a null test.
    MakeRunParts(self);
    if (IsActive(self)) AdInterstitialLoopComponentSystem::Start(*GetAdInterstitialLoop(self));
}

// Uses only the value, as the condition for Activate, and drops the result. Without a live advert
// component the sweep passes over this gate.
void AdInterstitialFeatureGate::Check(const FeatureSweep&, int32_t value) {
    AdComponent* ad = AdComponent::Instance;
    AdInterstitialComponent* interstitial = ad == nullptr ? nullptr : AdComponentSystem::GetAdInterstitial(*ad);
    if (interstitial != nullptr) AdInterstitialComponentSystem::Activate(*interstitial, value);
}

} // namespace Quarvel

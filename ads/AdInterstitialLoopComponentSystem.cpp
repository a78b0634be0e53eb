/*
 * Runs two linked count-downs: one spaces interstitials, the other notices idleness and makes the
 * first run faster. Each spawn tick takes the loop's current step off the spawn timer, and when it
 * runs out the owning component publishes the show event. The idle count-down enlarges that step
 * when it ends, and a touch sets it back. Starting requires an open gate and an empty block list,
 * and both timers must have been made by the awake systems.
 */
#include "ads/AdInterstitialLoopComponent.h"

#include "blocks/items/ItemHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/TimeScaleComponent.h"
#include "core/TimerInvokeType.h"
#include "tables/Tables.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <algorithm>
#include <limits>

namespace Quarvel {

namespace {

const DocAdConfig& Config() { return ItemHelper::LoadedTables().TbAdConfig; }

AdInterstitialComponent* Owner(const AdInterstitialLoopComponent& self) {
    return dynamic_cast<AdInterstitialComponent*>(self.Parent());
}

AdInterstitialLoopComponent* Loop(const AdInterstitialLoopIdleSpeedUpComponent& self) {
    return dynamic_cast<AdInterstitialLoopComponent*>(self.Parent());
}

// The idle world of the current scene is on screen.
bool WorldShown(const Entity& anyEntity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(anyEntity);
    EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
    const World* world = current == nullptr ? nullptr : WorldComponentSystem::GetCurrent(*current);
    return world != nullptr && world->isShow;
}

} // namespace

bool AdInterstitialLoopComponentSystem::CanStart(const AdInterstitialLoopComponent& self) {
    const AdInterstitialComponent* owner = Owner(self);
    return owner != nullptr && AdInterstitialComponentSystem::IsActive(*owner) && !HasBlockKey(self);
}

void AdInterstitialLoopComponentSystem::Start(AdInterstitialLoopComponent& self) {
    if (!CanStart(self) || !self.spawnTimer) return;
    // A refused start, such as one while the count-down already runs, leaves here, so the idle
    // count-down is not touched either.
    if (!WrapRepeatedRestTimerSystem::Start(*self.spawnTimer, TimerInvokeType::AdInterstitialLoopSpawn,
                                            Config().AdInterstitialLoopSpawnDuration, self))
        return;
    if (AdInterstitialLoopIdleSpeedUpComponent* speedUp = GetIdleSpeedUp(self))
        AdInterstitialLoopIdleSpeedUpComponentSystem::Start(*speedUp);
}

// Leaves the idle speed-up alone: its timer and any enlarged step stay as they are.
void AdInterstitialLoopComponentSystem::Stop(AdInterstitialLoopComponent& self) {
    if (self.spawnTimer) WrapRepeatedRestTimerSystem::Stop(*self.spawnTimer);
}

// Passes no duration, so the timer reuses the length from its last start, whereas Start reads the
// configured one.
void AdInterstitialLoopComponentSystem::ReStart(AdInterstitialLoopComponent& self) {
    if (!CanStart(self) || !self.spawnTimer) return;
    WrapRepeatedRestTimerSystem::ReStart(*self.spawnTimer, self);
}

void AdInterstitialLoopComponentSystem::FinishSpawn(AdInterstitialLoopComponent& self) {
    if (AdInterstitialComponent* owner = Owner(self)) AdInterstitialComponentSystem::Show(*owner);
}

// Keys are not made unique: adding 7 twice stores it twice, and two removals are needed before the
// count-down may start.
void AdInterstitialLoopComponentSystem::AddBlockKey(AdInterstitialLoopComponent& self, int64_t key) {
    self.blockKeyList.push_back(key);
    Stop(self);
}

void AdInterstitialLoopComponentSystem::RemoveBlockKey(AdInterstitialLoopComponent& self, int64_t key) {
    auto found = std::find(self.blockKeyList.begin(), self.blockKeyList.end(), key);
    if (found != self.blockKeyList.end()) self.blockKeyList.erase(found);
    // Called even if the key was not found; CanStart refuses while other keys remain. Once the
    // last key is gone the count-down begins in full, not from where Stop left it.
    Start(self);
}

AdInterstitialLoopComponent* AdInterstitialLoopComponentSystem::Current() {
    AdComponent* ad = AdComponent::Instance;
    AdInterstitialComponent* interstitial = ad == nullptr || ad->IsDisposed() ? nullptr : AdComponentSystem::GetAdInterstitial(*ad);
    return interstitial == nullptr ? nullptr : Of(*interstitial);
}

// The step must be set before any tick, since the spawn timer's Run takes it off the remaining
// time.
void AdInterstitialLoopComponentSystem::AdInterstitialLoopComponentAwakeSystem::Awake(AdInterstitialLoopComponent& self) {
    self.defaultDeltaTime = TimeScaleComponent::milliSecondUnit;
    self.dt = self.defaultDeltaTime;
    self.AddComponent<AdInterstitialLoopIdleSpeedUpComponent>();
    self.spawnTimer = Ref<WrapRepeatedRestTimer>(*self.AddChild<WrapRepeatedRestTimer>());
}

void AdInterstitialLoopComponentSystem::AdInterstitialLoopComponentDestroySystem::Destroy(AdInterstitialLoopComponent& self) {
    self.spawnTimer = {};
    self.blockKeyList.clear();
}

void AdInterstitialLoopIdleSpeedUpComponentSystem::Start(AdInterstitialLoopIdleSpeedUpComponent& self) {
    if (!self.timer) return;
    WrapRepeatedRestTimerSystem::Start(*self.timer, TimerInvokeType::AdInterstitialLoopSpeedUp,
                                       Config().AdInterstitialLoopIdleSpeedUpDuration, self);
}

// The step is reset even when the idle timer is absent, so a touch ends the speed-up in either
// case.
void AdInterstitialLoopIdleSpeedUpComponentSystem::OnAction(AdInterstitialLoopIdleSpeedUpComponent& self) {
    if (AdInterstitialLoopComponent* loop = Loop(self)) AdInterstitialLoopComponentSystem::ResetDeltaTime(*loop);
    // Before the first start the stored length is 0, and a start of 0 is refused.
    if (self.timer) WrapRepeatedRestTimerSystem::ReStart(*self.timer, self);
}

// Multiplies the current step, not the default one: with a step of 1000 and a multiplier of 3,
// each later spawn tick takes off 3000. It holds until ResetDeltaTime or SetDeltaTime replaces it.
void AdInterstitialLoopIdleSpeedUpComponentSystem::Finish(AdInterstitialLoopIdleSpeedUpComponent& self) {
    AdInterstitialLoopComponent* loop = Loop(self);
    if (loop == nullptr) return;
    // The largest step that can be multiplied without overflow; a larger one is set to the int64
    // maximum instead. The divisor is held at 1 or more, so a multiplier of 0 cannot divide by
    // zero.
    const int64_t limit = std::numeric_limits<int64_t>::max() / std::max<int64_t>(1, self.speedUpMulValue);
    loop->dt = loop->dt > limit ? std::numeric_limits<int64_t>::max() : loop->dt * self.speedUpMulValue;
}

// The multiplier is read once here, while the idle duration is read from the config at every
// Start.
void AdInterstitialLoopIdleSpeedUpComponentSystem::AdInterstitialLoopIdleSpeedUpComponentAwakeSystem::Awake(
    AdInterstitialLoopIdleSpeedUpComponent& self) {
    self.speedUpMulValue = Config().SpeedUpMulValue;
    self.timer = Ref<WrapRepeatedRestTimer>(*self.AddChild<WrapRepeatedRestTimer>());
}

// The step is read on every tick, so a speed-up or a touch takes effect from the next tick without
// restarting the timer.
void AdInterstitialSpawnTimer::Run(AdInterstitialLoopComponent* self) {
    if (self == nullptr || self->IsDisposed() || !self->spawnTimer) return;
    if (WrapRepeatedRestTimerSystem::Run(*self->spawnTimer, self->dt)) AdInterstitialLoopComponentSystem::FinishSpawn(*self);
}

void AdInterstitialLoopIdleSpeedUpComponentTimer::Run(AdInterstitialLoopIdleSpeedUpComponent* self) {
    // While the world is hidden this returns before the timer is advanced, so time spent on other
    // screens does not count as idle.
    if (self == nullptr || self->IsDisposed() || !self->timer || !WorldShown(*self)) return;
    if (WrapRepeatedRestTimerSystem::Run(*self->timer, 0)) AdInterstitialLoopIdleSpeedUpComponentSystem::Finish(*self);
}

} // namespace Quarvel

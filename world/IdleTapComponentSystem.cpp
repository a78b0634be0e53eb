/*
 * Counts taps in OnTap and gives them back one at a time: the update system feeds frame time to
 * Drain, which calls TapFinish once the configured duration has passed without a tap. While a tap
 * is held, two multipliers scale a configured strength by the progress that SetProgress filters. A
 * WrapFeatureComponent on the same entity gates taps, drain and multipliers, and the tip timer
 * starts only while that gate is open. A tap stops the tip timer, and the first drain after it
 * starts the timer again.
 */
#include "world/IdleTapComponent.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "blocks/timers/WrapRepeatedTimer.h"
#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "core/TimeScaleComponent.h"
#include "core/TimerInvokeType.h"
#include "tables/Tables.h"
#include "world/WorldEvents.h"

#include <cmath>

namespace Quarvel {

namespace {

const DocIdleConfig& Config() { return ItemHelper::LoadedTables().TbIdleConfig; }

template <class E>
void Publish(IdleTapComponent& self, E e) {
    // The event is dropped when the entity has no scene or the event system does not exist.
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (scene != nullptr && events != nullptr) events->Publish(*scene, std::move(e));
}

void AddTipTimer(IdleTapComponent& self) {
    // An earlier timer is disposed first, so a repeated call does not leave two children behind.
    // The new one stays idle until StartTimer or ReStartTipTimer runs.
    if (self.tipTimer) self.tipTimer->Dispose();
    self.tipTimer = Ref<WrapRepeatedTimer>(*self.AddChild<WrapRepeatedTimer>());
}

} // namespace

bool IdleTapComponentSystem::IsActivate(const IdleTapComponent& self) {
    const auto* gate = self.GetComponent<WrapFeatureComponent>();
    return gate != nullptr && gate->active;
}

void IdleTapComponentSystem::Activate(IdleTapComponent& self) {
    auto* gate = self.GetComponent<WrapFeatureComponent>();
    if (gate == nullptr || !WrapFeatureComponentSystem::Activate(*gate)) return;
    StartTimer(self);
}

void IdleTapComponentSystem::OnTap(IdleTapComponent& self, bool playAnim) {
    if (!IsActivate(self)) return;
    // The wait restarts even when count already stands at tabCount, so tapping on at the cap keeps
    // the speed-up full.
    self.speedUpTime = 0;
    self.isTapped = true;
    if (self.count < self.tabCount) ++self.count;
    self.hasTapFinish = false;
    StopTipTimer(self);
    Publish(self, IdleOnTapEvent{Ref<IdleTapComponent>(self), playAnim});
}

// Gives back one tap and restarts the wait: 3 held taps go after one, two and three durations
// without a tap, and isTapped falls with the last. hasTapFinish limits the tip restart and the
// event to the first of these drains; OnTap clears it again.
void IdleTapComponentSystem::TapFinish(IdleTapComponent& self) {
    self.speedUpTime = 0;
    if (self.count >= 1) --self.count;
    self.isTapped = self.count > 0;
    if (self.hasTapFinish) return;
    self.hasTapFinish = true;
    ReStartTipTimer(self);
    Publish(self, IdleTapFinishEvent{});
}

void IdleTapComponentSystem::Drain(IdleTapComponent& self, float unscaledSeconds) {
    if (!self.isTapped || !IsActivate(self)) return;
    // Time beyond the duration is not carried over, because TapFinish sets it to 0; one long frame
    // therefore drains a single tap.
    self.speedUpTime += unscaledSeconds * 1000.0f;
    if (self.speedUpTime >= static_cast<float>(Config().TapSpeedUpDuration)) TapFinish(self);
}

// Gives 0 while no tap is held or the gate is closed, so a progress left from earlier has no
// effect.
float IdleTapComponentSystem::GetSpeedMul(const IdleTapComponent& self) {
    return self.isTapped && IsActivate(self) ? Config().TapSpeedUpMul * self.progress : 0.0f;
}

float IdleTapComponentSystem::GetLoopMapSpeedMul(const IdleTapComponent& self) {
    return self.isTapped && IsActivate(self) ? Config().TapSpeedUpLoopMapMul * self.progress : 0.0f;
}

// Holds back a step above MaxProgressStep unless forced. From 0.2, a request for 0.9 is a step of
// 0.7: it is refused twice and taken on the third call in a row. A small step clears the run, and
// a jump the other way starts it again at 1.
void IdleTapComponentSystem::SetProgress(IdleTapComponent& self, float progress, bool force) {
    const float step = progress - self.progress;
    if (force || std::fabs(step) <= IdleTapComponent::MaxProgressStep) {
        self.progress = progress;
        self.refusedJumps = 0;
        return;
    }
    // A jump is a glitch of one frame; one asked for frame after frame is where the view really is.
    const int32_t sign = step > 0 ? 1 : -1;
    self.refusedJumps = sign == self.refusedJumpSign ? self.refusedJumps + 1 : 1;
    self.refusedJumpSign = sign;
    if (self.refusedJumps >= IdleTapComponent::JumpTakenAfter) {
        self.progress = progress;
        self.refusedJumps = 0;
    }
}

void IdleTapComponentSystem::StartTimer(IdleTapComponent& self) {
    if (!IsActivate(self) || !self.tipTimer) return;
    WrapRepeatedTimerSystem::Start(*self.tipTimer, TimerInvokeType::IdleTapTipReappear, Config().TapTipShowDuration);
}

void IdleTapComponentSystem::StopTipTimer(IdleTapComponent& self) {
    if (self.tipTimer) WrapRepeatedTimerSystem::Stop(*self.tipTimer);
    Publish(self, IdleTapTipTimerStartEvent{});
}

// Uses the fixed RestartTipPeriod, where StartTimer uses the configured duration.
void IdleTapComponentSystem::ReStartTipTimer(IdleTapComponent& self) {
    if (!IsActivate(self) || !self.tipTimer) return;
    WrapRepeatedTimerSystem::Stop(*self.tipTimer);
    WrapRepeatedTimerSystem::Start(*self.tipTimer, TimerInvokeType::IdleTapTipReappear, IdleTapComponent::RestartTipPeriod);
}

bool IdleTapComponentSystem::HasTipTimer(const IdleTapComponent& self) {
    return self.tipTimer && WrapRepeatedTimerSystem::HasTimer(*self.tipTimer);
}

void IdleTapComponentSystem::TipTimerFinish(IdleTapComponent& self) { Publish(self, IdleTapTipTimerFinishEvent{}); }

void IdleTapComponentSystem::IdleTapComponentAwakeSystem::Awake(IdleTapComponent& self) {
    self.isTapped = false;
    self.tabCount = Config().TapCount;
    self.hasTapFinish = true;
    AddTipTimer(self);
    self.AddComponent<WrapFeatureComponent>(Config().TapSpeedUpFeatureId);
}

void IdleTapComponentSystem::IdleTapComponentUpdateSystem::Update(IdleTapComponent& self) {
    if (!self.isTapped) return;
    const TimeScaleComponent* time = TimeScaleComponent::Instance;
    // Unscaled time keeps the length of the speed-up independent of the game's time scale.
    if (time != nullptr) Drain(self, TimeScaleComponentSystem::GetUnscaleDeltaTime(*time));
}

void IdleTapComponentSystem::IdleTapComponentDeserializeSystem::Deserialize(IdleTapComponent& self) {
    self.tabCount = Config().TapCount;
    if (self.GetComponent<WrapFeatureComponent>() == nullptr)
        self.AddComponent<WrapFeatureComponent>(Config().TapSpeedUpFeatureId);
    AddTipTimer(self);
    // Comes last, since StartTimer returns without effect unless both the gate and the tip timer
    // are in place.
    StartTimer(self);
}

void IdleTapComponentSystem::IdleTapComponentDestroySystem::Destroy(IdleTapComponent& self) { self.tipTimer = nullptr; }

void IdleTapTimer::Run(IdleTapComponent* self) {
    if (self != nullptr && !self->IsDisposed()) IdleTapComponentSystem::TipTimerFinish(*self);
}

} // namespace Quarvel

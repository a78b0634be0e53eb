/*
 * Keeps the frame delta and pause flag of one component and steps its two child timer clocks.
 * Awake makes the component the Instance and hands PauseQuery to Game; Update then does the work
 * of each frame, and Destroy lets go of the Instance and both clocks. Pausing only sets a flag,
 * which others see through PauseQuery.
 */
#include "core/TimeScaleComponent.h"

#include "core/EntityEventSystem.h"
#include "core/EntityScene.h"
#include "core/EntitySceneHelper.h"
#include "platform/Host.h"
#include "platform/TweenRunner.h"

namespace Quarvel {

void TimeScaleComponentSystem::Pause(TimeScaleComponent& self) { self.isTimePause = true; }

void TimeScaleComponentSystem::Restart(TimeScaleComponent& self) {
    // The flag has to be cleared first, since RefreshTimeScale returns early while it is set.
    self.isTimePause = false;
    RefreshTimeScale(self);
}

void TimeScaleComponentSystem::RefreshTimeScale(TimeScaleComponent& self) {
    if (self.isTimePause) return;
    self.timeScaleMultiValue = CalculateTimeScaleMultiValue(self);
    self.timeScaleValue = 1;
    // Published last, so that a handler would see the new scale values.
    PublishTimeScaleRefresh(self);
}

float TimeScaleComponentSystem::CalculateTimeScaleMultiValue(const TimeScaleComponent&) { return 1; }

float TimeScaleComponentSystem::GetDeltaTime(const TimeScaleComponent& self) { return self.deltaTime * self.timeScaleValue; }

float TimeScaleComponentSystem::GetUnscaleDeltaTime(const TimeScaleComponent& self) { return self.deltaTime; }

float TimeScaleComponentSystem::GetDeltaTimeMS(const TimeScaleComponent& self) {
    // A delta of 0.5 seconds at scale 1 gives 500.
    return self.deltaTime * self.timeScaleValue * static_cast<float>(TimeScaleComponent::milliSecondUnit);
}

PauseState TimeScaleComponentSystem::PauseQuery() {
    TimeScaleComponent* self = TimeScaleComponent::Instance;
    // A disposed component counts as absent even if Instance still points to it.
    if (self == nullptr || self->IsDisposed()) return PauseState::NoTimeScale;
    return self->isTimePause ? PauseState::Paused : PauseState::Running;
}

void TimeScaleComponentSystem::PublishTimeScaleRefresh(TimeScaleComponent& self) {
    EntityEventSystem* events = EntityEventSystem::Instance();
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    if (events != nullptr && scene != nullptr) events->Publish(*scene, TimeScaleRefreshEvent{});
}

void TimeScaleComponentSystem::TimeScaleComponentAwakeSystem::Awake(TimeScaleComponent& self) {
    TimeScaleComponent::Instance = &self;
    // The query looks up Instance on each call instead of holding this component, so it stays
    // valid after the component is gone and then answers NoTimeScale.
    Game::SetPauseQuery(&TimeScaleComponentSystem::PauseQuery);
    self.isTimePause = false;
    self.ScaleTimerComponent = self.AddChild<Quarvel::ScaleTimerComponent>();
    self.UnscaleTimerComponent = self.AddChild<Quarvel::ScaleTimerComponent>();
    // This flag is the one setting that tells the two clocks apart here.
    self.UnscaleTimerComponent->useUnscaleTime = true;
    self.timeScaleMultiValue = 1;
    self.timeScaleValue = 1;
}

void TimeScaleComponentSystem::TimeScaleComponentDestroySystem::Destroy(TimeScaleComponent& self) {
    // Another component may have become the Instance since; its pointer must be left alone.
    if (TimeScaleComponent::Instance == &self) TimeScaleComponent::Instance = nullptr;
    self.ScaleTimerComponent = nullptr;
    self.UnscaleTimerComponent = nullptr;
}

void TimeScaleComponentSystem::TimeScaleComponentUpdateSystem::Update(TimeScaleComponent& self) {
    Platform::Host* host = Platform::Host::Instance();
    // Stored before the clocks are stepped, because they receive this component and would
    // otherwise find the previous frame's delta. Without a host it is 0.
    self.deltaTime = host != nullptr ? static_cast<float>(host->DeltaTime()) : 0.0f;
    // The tween runner steps after the game's update: it runs this frame on the game's scale.
    if (Platform::TweenRunner* tweens = Platform::TweenRunner::Current()) tweens->SetTimeScale(self.timeScaleValue);
    if (self.ScaleTimerComponent) ScaleTimerComponentSystem::Update(*self.ScaleTimerComponent, self);
    if (self.UnscaleTimerComponent) ScaleTimerComponentSystem::Update(*self.UnscaleTimerComponent, self);
}

} // namespace Quarvel

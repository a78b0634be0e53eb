/*
 * Runs a count-down from two separate facts: hasTimer says that it is held, timerId that a tick is
 * registered for it. The owner's handler passes each tick to Run, which lowers restTime and
 * finishes at the end. finishTime is the wall-clock deadline and can drift from restTime, since
 * the ticks stand still while the game is paused. After a load or a pause, Continue goes by that
 * deadline and ContinueWithTarget by the remaining time.
 */
#include "blocks/timers/WrapRepeatedRestTimer.h"

#include "blocks/timers/WrapRepeatedTimerClock.h"
#include "core/TimeInfo.h"

namespace Quarvel {

bool WrapRepeatedRestTimerSystem::RegisterTick(WrapRepeatedRestTimer& self, Entity* target) {
    ScaleTimerComponent* clock = UnscaledTimerClockOrLog("WrapRepeatedRestTimer");
    if (clock == nullptr) return false;
    // A tick still registered would keep running beside the new one, twice as fast.
    if (self.timerId != 0) ScaleTimerComponentSystem::Remove(*clock, &self.timerId);
    self.timerId = ScaleTimerComponentSystem::NewRepeatedTimer(*clock, static_cast<double>(TimeScaleComponent::milliSecondUnit),
                                                               self.timerInvokeType, Ref<Entity>(target));
    return self.timerId != 0;
}

bool WrapRepeatedRestTimerSystem::Start(WrapRepeatedRestTimer& self, int32_t invokeType, int64_t duration, Entity& target) {
    if (!CanStart(self, duration)) return false;
    // Checked before anything is set, so a refused start changes nothing.
    if (UnscaledTimerClockOrLog("WrapRepeatedRestTimer") == nullptr) return false;
    self.timerInvokeType = invokeType;
    self.duration = duration;
    self.restTime = duration;
    self.finishTime = TimeHelper::ClientFrameTime() + duration;
    if (!RegisterTick(self, &target)) return false;
    // Set last, so a failed registration leaves the block idle and free to start again.
    self.hasTimer = true;
    return true;
}

bool WrapRepeatedRestTimerSystem::Run(WrapRepeatedRestTimer& self, int64_t elapsed) {
    // With 2500 ms left, one-second ticks give 1500, 500 and -500; the third ends the count-down
    // and Finish turns the overshoot into 0.
    self.restTime -= elapsed == 0 ? TimeScaleComponent::milliSecondUnit : elapsed;
    if (self.restTime > 0) return false;
    Finish(self);
    return true;
}

void WrapRepeatedRestTimerSystem::Finish(WrapRepeatedRestTimer& self) {
    Stop(self);
    self.restTime = 0;
}

void WrapRepeatedRestTimerSystem::Stop(WrapRepeatedRestTimer& self) {
    if (!self.hasTimer) return;
    RemoveUnscaledTimer(&self.timerId);
    self.hasTimer = false;
}

void WrapRepeatedRestTimerSystem::Pause(WrapRepeatedRestTimer& self) {
    if (!self.hasTimer) return;
    // hasTimer stays true, so Start keeps refusing while a resume can register a new tick.
    RemoveUnscaledTimer(&self.timerId);
}

void WrapRepeatedRestTimerSystem::AddRestTime(WrapRepeatedRestTimer& self, int64_t ms) {
    if (!self.hasTimer) return;
    self.restTime += ms;
    self.finishTime += ms;
}

void WrapRepeatedRestTimerSystem::ReduceRestTime(WrapRepeatedRestTimer& self, int64_t ms) {
    if (!self.hasTimer) return;
    self.restTime -= ms;
    if (self.restTime <= 0) Finish(self);
}

bool WrapRepeatedRestTimerSystem::AddRestTimeAndCheckStart(WrapRepeatedRestTimer& self, int32_t invokeType, int64_t ms,
                                                           Entity& target) {
    if (!self.hasTimer) return Start(self, invokeType, ms, target);
    self.restTime += ms;
    self.finishTime += ms;
    return false;
}

bool WrapRepeatedRestTimerSystem::ReStart(WrapRepeatedRestTimer& self, Entity& target) {
    // Start refuses a held count-down, so it has to be released first.
    Stop(self);
    return Start(self, self.timerInvokeType, self.duration, target);
}

bool WrapRepeatedRestTimerSystem::Continue(WrapRepeatedRestTimer& self, int32_t invokeType) {
    // A frame time equal to finishTime already counts as expired. The refusal leaves the
    // count-down held, so the owner still has to stop it or resume it with a target.
    if (!self.hasTimer || IsExpired(self)) return false;
    self.timerInvokeType = invokeType;
    return RegisterTick(self, self.Parent());
}

bool WrapRepeatedRestTimerSystem::ContinueWithTarget(WrapRepeatedRestTimer& self, int32_t invokeType, Entity& target) {
    if (!self.hasTimer) return false;
    self.timerInvokeType = invokeType;
    // duration is not saved and is 0 after a load. With 4000 ms left, progress restarts at 1 and
    // is 0.75 after one tick.
    self.duration = self.restTime;
    return RegisterTick(self, &target);
}

bool WrapRepeatedRestTimerSystem::IsExpired(const WrapRepeatedRestTimer& self) {
    return TimeHelper::ClientFrameTime() >= self.finishTime;
}

float WrapRepeatedRestTimerSystem::GetProgress(const WrapRepeatedRestTimer& self) {
    // Also keeps the division below from a zero duration.
    if (self.restTime == 0 || self.duration <= 0) return 0;
    return static_cast<float>(static_cast<double>(self.restTime) / static_cast<double>(self.duration));
}

void WrapRepeatedRestTimerSystem::WrapRepeatedRestTimerDestroySystem::Destroy(WrapRepeatedRestTimer& self) {
    Stop(self);
    // A paused count-down holds no tick; anything else still registered goes too.
    RemoveUnscaledTimer(&self.timerId);
}

} // namespace Quarvel

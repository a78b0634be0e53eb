/*
 * Starts, stops and restarts a repeated timer on the unscaled clock, and keeps its id, period and
 * invoke type in the component so that a restart can reuse them.
 */
#include "blocks/timers/WrapRepeatedTimer.h"

#include "blocks/timers/WrapRepeatedTimerClock.h"

namespace Quarvel {

bool WrapRepeatedTimerSystem::Start(WrapRepeatedTimer& self, int32_t invokeType, int64_t period) {
    if (!CanStart(self)) return false;
    ScaleTimerComponent* clock = UnscaledTimerClockOrLog("WrapRepeatedTimer");
    if (clock == nullptr) return false;
    // The replaced value is what gets stored, so after a start with period 0 ReStart passes on
    // milliSecondUnit and not 0.
    if (period == 0) period = TimeScaleComponent::milliSecondUnit;
    self.timerInvokeType = invokeType;
    self.period = period;
    self.timerId = ScaleTimerComponentSystem::NewRepeatedTimer(*clock, static_cast<double>(period), invokeType,
                                                               Ref<Entity>(self.Parent()));
    return self.timerId != 0;
}

void WrapRepeatedTimerSystem::Stop(WrapRepeatedTimer& self) { RemoveUnscaledTimer(&self.timerId); }

bool WrapRepeatedTimerSystem::ReStart(WrapRepeatedTimer& self) {
    Stop(self);
    return Start(self, self.timerInvokeType, self.period);
}

} // namespace Quarvel

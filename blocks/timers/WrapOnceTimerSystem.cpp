/*
 * Holds one timer at a time: a stored id makes Start refuse until Stop has cleared it.
 */
#include "blocks/timers/WrapOnceTimer.h"

#include "blocks/timers/WrapRepeatedTimerClock.h"

namespace Quarvel {

bool WrapOnceTimerSystem::Start(WrapOnceTimer& self, int32_t invokeType, int64_t tillTime) {
    if (!CanStart(self)) return false;
    ScaleTimerComponent* clock = UnscaledTimerClockOrLog("WrapOnceTimer");
    if (clock == nullptr) return false;
    self.timerInvokeType = invokeType;
    // The clock gets tillTime as an absolute time, not a delay. The parent is read here, so the
    // block must already be attached to its owner.
    self.timerId = ScaleTimerComponentSystem::NewOnceTimer(*clock, static_cast<double>(tillTime), invokeType,
                                                           Ref<Entity>(self.Parent()));
    return true;
}

void WrapOnceTimerSystem::Stop(WrapOnceTimer& self) { RemoveUnscaledTimer(&self.timerId); }

} // namespace Quarvel

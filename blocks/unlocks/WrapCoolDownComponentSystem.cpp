/*
 * Runs a cool-down on a child timer created at awake: a successful start raises isCoolDown, and
 * the timer callback lowers it once the timer's own Run returns true.
 */
#include "blocks/unlocks/WrapCoolDownComponent.h"

#include "core/TimerInvokeType.h"

namespace Quarvel {

void WrapCoolDownComponentSystem::StartAction(WrapCoolDownComponent& self, int64_t duration) {
    if (!self.actionTimer) return;
    // When Start returns false, the flag keeps its earlier value.
    if (WrapRepeatedRestTimerSystem::Start(*self.actionTimer, TimerInvokeType::CoolDown, duration, self))
        self.isCoolDown = true;
}

void WrapCoolDownComponentSystem::WrapCoolDownComponentAwakeSystem::Awake(WrapCoolDownComponent& self) {
    self.isCoolDown = false;
    self.actionTimer = self.AddChild<WrapRepeatedRestTimer>();
}

void WrapCoolDownComponentTimer::Run(WrapCoolDownComponent* self) {
    if (self == nullptr || !self->actionTimer) return;
    if (WrapRepeatedRestTimerSystem::Run(*self->actionTimer)) self->isCoolDown = false;
}

} // namespace Quarvel

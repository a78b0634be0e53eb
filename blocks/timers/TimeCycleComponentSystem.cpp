/*
 * Makes the waking time cycle the shared instance, then adds the midnight cycle that is looked up
 * through it.
 */
#include "blocks/timers/TimeCycleComponentSystem.h"

#include "blocks/timers/DailyMidnightCycleComponent.h"

namespace Quarvel {

void TimeCycleComponentSystem::TimeCycleComponentAwakeSystem::Awake(TimeCycleComponent& self) {
    TimeCycleComponent::Instance = &self;
    self.AddComponent<DailyMidnightCycleComponent>();
}

} // namespace Quarvel

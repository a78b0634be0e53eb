/*
 * Publishes the waking component as the shared instance, then gives it the component that handles
 * midnight cycles.
 */
#include "blocks/TimeCycleComponentSystem.h"

#include "blocks/DailyMidnightCycleComponent.h"

namespace Quarvel {

void TimeCycleComponentSystem::TimeCycleComponentAwakeSystem::Awake(TimeCycleComponent& self) {
    TimeCycleComponent::Instance = &self;
    self.AddComponent<DailyMidnightCycleComponent>();
}

} // namespace Quarvel

/*
 * Registers the time scale, scaled timer and object wait classes together with their systems.
 */
#include "core/RegisterTime.h"

#include "core/ObjectWait.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "core/TypeRegistry.h"

namespace Quarvel {

void RegisterTime(TypeRegistry& r) {
    r.Entity<TimeScaleComponent>();
    r.System<TimeScaleComponentSystem::TimeScaleComponentAwakeSystem>();
    // Of the three classes, this is the one given an update system; the others get awake and
    // destroy alone.
    r.System<TimeScaleComponentSystem::TimeScaleComponentUpdateSystem>();
    r.System<TimeScaleComponentSystem::TimeScaleComponentDestroySystem>();
    r.Entity<ScaleTimerComponent>();
    r.System<ScaleTimerComponentSystem::ScaleTimerComponentAwakeSystem>();
    r.System<ScaleTimerComponentSystem::ScaleTimerComponentDestroySystem>();
    r.Entity<ObjectWait>();
    r.System<ObjectWaitSystem::ObjectWaitAwakeSystem>();
    r.System<ObjectWaitSystem::ObjectWaitDestroySystem>();
}

} // namespace Quarvel

/*
 * Registers the timers, cycles, counters, progress and availability classes of the blocks. An
 * entity class is followed by the systems that react to its life cycle, and timer callbacks are
 * bound to a TimerInvokeType. The save formats come last, from a separate list that
 * RegisterBlocksSaveFormats can also register alone.
 */
#include "blocks/RegisterBlocksTime.h"

#include "blocks/items/ActionComponent.h"
#include "blocks/unlocks/AvailableComponent.h"
#include "blocks/values/ConfigIdComponent.h"
#include "blocks/timers/DailyMidnightCycleComponent.h"
#include "blocks/unlocks/ManualAvailableComponent.h"
#include "blocks/values/ProgressComponent.h"
#include "blocks/timers/TimeCycleComponentSystem.h"
#include "blocks/unlocks/WrapCoolDownComponent.h"
#include "blocks/values/WrapCounter.h"
#include "blocks/timers/WrapDailyTimes.h"
#include "blocks/timers/WrapOnceTimer.h"
#include "blocks/values/WrapProgressComponent.h"
#include "blocks/rewards/WrapRandomChooseList.h"
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "blocks/timers/WrapRepeatedTimer.h"
#include "blocks/timers/WrapResetComponent.h"
#include "blocks/values/WrapStarComponent.h"
#include "blocks/timers/WrapWaitTimer.h"
#include "core/AEvent.h"
#include "core/InvokeHandler.h"
#include "core/PackHelper.h"
#include "core/TimerInvokeType.h"
#include "core/TypeRegistry.h"

namespace Quarvel {

// Each class listed here is also registered as an entity below, but not the other way round.
// WrapOnceTimer, WrapCounter and ProgressComponent, for example, are left out. A new class that
// has to be saved needs an entry in both functions.
void RegisterBlocksTimeSaveFormats() {
    RegisterSaveClasses<AvailableComponent, ManualAvailableComponent, WrapDailyTimes, WrapProgressComponent,
                        WrapStarComponent, ConfigIdComponent, WrapRepeatedRestTimer, WrapResetComponent,
                        DailyMidnightCycleComponent>();
}

void RegisterBlocksTime(TypeRegistry& r) {
    r.Entity<WrapRepeatedRestTimer>();
    r.System<WrapRepeatedRestTimerSystem::WrapRepeatedRestTimerAwakeSystem>();
    r.System<WrapRepeatedRestTimerSystem::WrapRepeatedRestTimerDestroySystem>();
    // This timer and WrapOnceTimer get a Destroy system but no Awake system here, unlike the rest
    // timer above.
    r.Entity<WrapRepeatedTimer>();
    r.System<WrapRepeatedTimerSystem::WrapRepeatedTimerDestroySystem>();
    r.Entity<WrapOnceTimer>();
    r.System<WrapOnceTimerSystem::WrapOnceTimerDestroySystem>();
    r.Entity<WrapWaitTimer>();
    r.Entity<WrapCoolDownComponent>();
    r.System<WrapCoolDownComponentSystem::WrapCoolDownComponentAwakeSystem>();
    r.System<WrapCoolDownComponentSystem::WrapCoolDownComponentDestroySystem>();
    // Binds the handler to the CoolDown timer type, apart from the entity and its systems; a timer
    // of that type reaches this handler through the binding.
    r.Invoke<WrapCoolDownComponentTimer>(TimerInvokeType::CoolDown);

    r.Entity<WrapCounter>();
    r.System<WrapCounterSystem::WrapCounterAwakeSystem>();
    r.Entity<WrapDailyTimes>();
    r.System<WrapDailyTimesSystem::WrapDailyTimesAwakeSystem>();
    r.Entity<WrapResetComponent>();
    r.System<WrapResetComponentSystem::WrapResetComponentAwakeSystem>();

    // These three systems have no r.Entity call for TimeCycleComponent beside them; the entity
    // class registered in this group is DailyMidnightCycleComponent, which also has three systems
    // of its own.
    r.System<TimeCycleComponentSystem::TimeCycleComponentAwakeSystem>();
    r.System<TimeCycleComponentSystem::TimeCycleComponentDeserializeSystem>();
    r.System<TimeCycleComponentSystem::TimeCycleComponentDestroySystem>();
    r.Entity<DailyMidnightCycleComponent>();
    r.System<DailyMidnightCycleComponentSystem::DailyMidnightCycleComponentAwakeSystem>();
    // The component is in the save list, so it has a system for the loaded case as well as one for
    // a new component.
    r.System<DailyMidnightCycleComponentSystem::DailyMidnightCycleComponentDeserializeSystem>();
    r.System<DailyMidnightCycleComponentSystem::DailyMidnightCycleComponentDestroySystem>();
    r.Invoke<DailyMidnightCycleTimer>(TimerInvokeType::DailyMidnightCycle);
    // The cycle also listens to the app being paused and focused, with one handler for each event.
    r.Event<AppPauseEventDailyMidnightCycle>();
    r.Event<AppFocusEventDailyMidnightCycle>();

    r.Entity<ProgressComponent>();
    r.System<ProgressComponentSystem::ProgressComponentAwakeSystem>();
    r.Entity<ProgressCountComponent>();

    r.Entity<ConfigIdComponent>();
    r.System<ConfigIdComponentSystem::ConfigIdComponentAwakeSystem>();
    r.Entity<AvailableComponent>();
    r.System<AvailableComponentSystem::AvailableComponentAwakeSystem>();
    // AvailableComponent has a step after loading; ManualAvailableComponent below is saved too but
    // is registered with an Awake system alone.
    r.System<AvailableComponentSystem::AvailableComponentDeserializeSystem>();
    r.System<AvailableComponentSystem::AvailableComponentDestroySystem>();
    r.Entity<ManualAvailableComponent>();
    r.System<ManualAvailableComponentSystem::ManualAvailableComponentAwakeSystem>();
    r.Entity<ActionComponent>();

    // Saved but registered without systems, so no life-cycle code is attached to it here.
    r.Entity<WrapProgressComponent>();
    r.Entity<WrapStarComponent>();
    r.System<WrapStarComponentSystem::WrapStarComponentAwakeSystem>();
    r.Entity<WrapRandomChooseList>();
    // Called here as well, so that RegisterBlocksTime is complete when used on its own.
    RegisterBlocksTimeSaveFormats();
}

} // namespace Quarvel

#include "blocks/RegisterBlocksTime.h"

#include "blocks/ActionComponent.h"
#include "blocks/AvailableComponent.h"
#include "blocks/ConfigIdComponent.h"
#include "blocks/DailyMidnightCycleComponent.h"
#include "blocks/ManualAvailableComponent.h"
#include "blocks/ProgressComponent.h"
#include "blocks/TimeCycleComponentSystem.h"
#include "blocks/WrapCoolDownComponent.h"
#include "blocks/WrapCounter.h"
#include "blocks/WrapDailyTimes.h"
#include "blocks/WrapOnceTimer.h"
#include "blocks/WrapProgressComponent.h"
#include "blocks/WrapRandomChooseList.h"
#include "blocks/WrapRepeatedRestTimer.h"
#include "blocks/WrapRepeatedTimer.h"
#include "blocks/WrapResetComponent.h"
#include "blocks/WrapStarComponent.h"
#include "blocks/WrapWaitTimer.h"
#include "core/AEvent.h"
#include "core/InvokeHandler.h"
#include "core/PackHelper.h"
#include "core/TimerInvokeType.h"
#include "core/TypeRegistry.h"

namespace Quarvel {

void RegisterBlocksTimeSaveFormats() {
    RegisterSaveClasses<AvailableComponent, ManualAvailableComponent, WrapDailyTimes, WrapProgressComponent,
                        WrapStarComponent, ConfigIdComponent, WrapRepeatedRestTimer, WrapResetComponent,
                        DailyMidnightCycleComponent>();
}

void RegisterBlocksTime(TypeRegistry& r) {
    r.Entity<WrapRepeatedRestTimer>();
    r.System<WrapRepeatedRestTimerSystem::WrapRepeatedRestTimerAwakeSystem>();
    r.System<WrapRepeatedRestTimerSystem::WrapRepeatedRestTimerDestroySystem>();
    r.Entity<WrapRepeatedTimer>();
    r.System<WrapRepeatedTimerSystem::WrapRepeatedTimerDestroySystem>();
    r.Entity<WrapOnceTimer>();
    r.System<WrapOnceTimerSystem::WrapOnceTimerDestroySystem>();
    r.Entity<WrapWaitTimer>();
    r.Entity<WrapCoolDownComponent>();
    r.System<WrapCoolDownComponentSystem::WrapCoolDownComponentAwakeSystem>();
    r.System<WrapCoolDownComponentSystem::WrapCoolDownComponentDestroySystem>();
    r.Invoke<WrapCoolDownComponentTimer>(TimerInvokeType::CoolDown);

    r.Entity<WrapCounter>();
    r.System<WrapCounterSystem::WrapCounterAwakeSystem>();
    r.Entity<WrapDailyTimes>();
    r.System<WrapDailyTimesSystem::WrapDailyTimesAwakeSystem>();
    r.Entity<WrapResetComponent>();
    r.System<WrapResetComponentSystem::WrapResetComponentAwakeSystem>();

    r.System<TimeCycleComponentSystem::TimeCycleComponentAwakeSystem>();
    r.System<TimeCycleComponentSystem::TimeCycleComponentDeserializeSystem>();
    r.System<TimeCycleComponentSystem::TimeCycleComponentDestroySystem>();
    r.Entity<DailyMidnightCycleComponent>();
    r.System<DailyMidnightCycleComponentSystem::DailyMidnightCycleComponentAwakeSystem>();
    r.System<DailyMidnightCycleComponentSystem::DailyMidnightCycleComponentDeserializeSystem>();
    r.System<DailyMidnightCycleComponentSystem::DailyMidnightCycleComponentDestroySystem>();
    r.Invoke<DailyMidnightCycleTimer>(TimerInvokeType::DailyMidnightCycle);
    r.Event<AppPauseEventDailyMidnightCycle>();
    r.Event<AppFocusEventDailyMidnightCycle>();

    r.Entity<ProgressComponent>();
    r.System<ProgressComponentSystem::ProgressComponentAwakeSystem>();
    r.Entity<ProgressCountComponent>();

    r.Entity<ConfigIdComponent>();
    r.System<ConfigIdComponentSystem::ConfigIdComponentAwakeSystem>();
    r.Entity<AvailableComponent>();
    r.System<AvailableComponentSystem::AvailableComponentAwakeSystem>();
    r.System<AvailableComponentSystem::AvailableComponentDeserializeSystem>();
    r.System<AvailableComponentSystem::AvailableComponentDestroySystem>();
    r.Entity<ManualAvailableComponent>();
    r.System<ManualAvailableComponentSystem::ManualAvailableComponentAwakeSystem>();
    r.Entity<ActionComponent>();

    r.Entity<WrapProgressComponent>();
    r.Entity<WrapStarComponent>();
    r.System<WrapStarComponentSystem::WrapStarComponentAwakeSystem>();
    r.Entity<WrapRandomChooseList>();
    RegisterBlocksTimeSaveFormats();
}

} // namespace Quarvel

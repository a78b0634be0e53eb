#pragma once
// The daily cycle of the root scene: keeps the next local midnight and a repeated timer that fires
// then; at that moment, or when a check finds the midnight passed, it publishes
// DailyMidnightCycleEvent (and WeeklyCycleEvent on Mondays) and arms itself for the next one.
#include "blocks/timers/WrapRepeatedTimer.h"
#include "core/AEvent.h"
#include "core/ATimer.h"
#include "core/Entity.h"
#include "core/EventSystemEvents.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "core/TimeCycleComponent.h"

#include <cstdint>

namespace Quarvel {

// Published in the root scene once per passed local midnight that the game notices.
struct DailyMidnightCycleEvent {};
// Published after the daily event when it is raised on a Monday.
struct WeeklyCycleEvent {};

class DailyMidnightCycleComponent final : public Entity,
                                          public IAwake<>,
                                          public IDeserialize,
                                          public IDestroy,
                                          public ISerializeToEntity {
    KIV_ENTITY(DailyMidnightCycleComponent)
    KIV_COMPONENT_OF(TimeCycleComponent)

public:
    int64_t expiredTimestamp = 0; // the next local midnight, ms on the time service's scale
    Ref<WrapRepeatedTimer> wrapRepeatedTimer; // not saved: made again on wake and on load

    KIV_SAVED(9005, &DailyMidnightCycleComponent::componentsDB, &DailyMidnightCycleComponent::expiredTimestamp,
              &DailyMidnightCycleComponent::childrenDB, &DailyMidnightCycleComponent::Id)
};

class DailyMidnightCycleComponentSystem {
public:
    // The timer never waits less than this, so a midnight a few ms ahead still gets its timer.
    static constexpr int64_t MinInterval = 100;

    // Arms the timer for the next local midnight (a running timer keeps its schedule) and stores
    // that midnight in expiredTimestamp.
    static void Start(DailyMidnightCycleComponent& self);
    // Publishes the daily event, and the weekly one when the local date is a Monday.
    static void Action(DailyMidnightCycleComponent& self);
    // Stop, Action, Start: what the timer runs.
    static void FinishAction(DailyMidnightCycleComponent& self);
    // At start-up: arms the timer while the midnight is ahead, else raises the events once.
    static void CheckExpired(DailyMidnightCycleComponent& self);
    // After a pause or a loss of focus, when the timer clock stood still: raises the events once
    // when the wall clock passed the midnight, else aims the timer at it again.
    static void CheckExpiredOnResume(DailyMidnightCycleComponent& self);
    // Stops the timer and arms it again for the coming midnight, without raising the events.
    static void Rearm(DailyMidnightCycleComponent& self);

    static void OnAwake(DailyMidnightCycleComponent& self);
    static void OnDeserialize(DailyMidnightCycleComponent& self);

    // The cycle of TimeCycleComponent::Instance, or null.
    static DailyMidnightCycleComponent* Current();

    class DailyMidnightCycleComponentAwakeSystem final : public AwakeSystem<DailyMidnightCycleComponent> {
    protected:
        void Awake(DailyMidnightCycleComponent& self) override { OnAwake(self); }
    };
    class DailyMidnightCycleComponentDeserializeSystem final : public DeserializeSystem<DailyMidnightCycleComponent> {
    protected:
        void Deserialize(DailyMidnightCycleComponent& self) override { OnDeserialize(self); }
    };
    class DailyMidnightCycleComponentDestroySystem final : public DestroySystem<DailyMidnightCycleComponent> {
    protected:
        void Destroy(DailyMidnightCycleComponent& self) override { self.wrapRepeatedTimer = nullptr; }
    };

private:
    static void EnsureTimer(DailyMidnightCycleComponent& self);
};

// TimerInvokeType DailyMidnightCycle 200.
class DailyMidnightCycleTimer final : public ATimer<DailyMidnightCycleComponent> {
protected:
    void Run(DailyMidnightCycleComponent* self) override;
};

// The game coming back from a pause or regaining focus checks the midnight against the wall clock.
class AppPauseEventDailyMidnightCycle final : public AEvent<AppPauseEvent> {
protected:
    KivTask<> Run(EntityScene& scene, AppPauseEvent a) override;
};
class AppFocusEventDailyMidnightCycle final : public AEvent<AppFocusEvent> {
protected:
    KivTask<> Run(EntityScene& scene, AppFocusEvent a) override;
};

} // namespace Quarvel

#pragma once
// The count-down: a remaining time that falls by one second on every tick of a one-second
// repeated timer on the unscaled clock. The block never handles its ticks: the owner registers a
// timer handler for the invoke type it passes, calls Run from it and finishes its action when Run
// reports the end. Saved with its owner; after a load nothing ticks until the owner resumes it.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class WrapRepeatedRestTimer final : public Entity, public IAwake<>, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(WrapRepeatedRestTimer)

public:
    int64_t restTime = 0;   // ms still to run
    int64_t finishTime = 0; // frame time (ms since 1970) at which it is due by the wall clock
    bool hasTimer = false;  // running or paused
    int64_t timerId = 0;    // the registered tick; 0 when none
    int32_t timerInvokeType = 0;
    int64_t duration = 0;   // length of the current count-down, the reference of its progress

    KIV_SAVED(1010, &WrapRepeatedRestTimer::componentsDB, &WrapRepeatedRestTimer::restTime,
              &WrapRepeatedRestTimer::childrenDB, &WrapRepeatedRestTimer::Id, &WrapRepeatedRestTimer::finishTime,
              &WrapRepeatedRestTimer::hasTimer)
};

class WrapRepeatedRestTimerSystem {
public:
    // Starts a count-down of `duration` ms whose ticks call `invokeType` with `target`. False, with
    // nothing changed, for a duration of 0 or less, while a count-down is held, or when no tick
    // could be registered.
    static bool Start(WrapRepeatedRestTimer& self, int32_t invokeType, int64_t duration, Entity& target);
    static bool CanStart(const WrapRepeatedRestTimer& self, int64_t duration) { return !self.hasTimer && duration > 0; }
    static bool HasTimer(const WrapRepeatedRestTimer& self) { return self.hasTimer; }
    // One tick of `elapsed` ms (0 means one second). True once the time is used up: the count-down
    // has stopped with restTime 0 and the owner does its finishing work.
    static bool Run(WrapRepeatedRestTimer& self, int64_t elapsed = 0);
    // Stops the count-down and sets restTime to 0.
    static void Finish(WrapRepeatedRestTimer& self);
    // Removes the tick and releases the count-down; restTime keeps its value.
    static void Stop(WrapRepeatedRestTimer& self);
    // Removes the tick but keeps the count-down held, so that it can be resumed.
    static void Pause(WrapRepeatedRestTimer& self);
    // On a held count-down: both restTime and finishTime move by `ms`.
    static void AddRestTime(WrapRepeatedRestTimer& self, int64_t ms);
    // On a held count-down: restTime falls by `ms` (finishTime stays); at 0 or below it stops with
    // restTime 0.
    static void ReduceRestTime(WrapRepeatedRestTimer& self, int64_t ms);
    // Starts an idle count-down with `ms` (the result of Start); extends a held one and returns false.
    static bool AddRestTimeAndCheckStart(WrapRepeatedRestTimer& self, int32_t invokeType, int64_t ms, Entity& target);
    // Stop, then Start with the stored invoke type and duration.
    static bool ReStart(WrapRepeatedRestTimer& self, Entity& target);
    // Resumes a held count-down (loaded or paused) with its parent as the target, only while the
    // frame time is before finishTime. restTime and duration stay.
    static bool Continue(WrapRepeatedRestTimer& self, int32_t invokeType);
    // Resumes a held count-down whatever the wall clock says; its duration becomes the remaining
    // time, so its progress starts again from 1.
    static bool ContinueWithTarget(WrapRepeatedRestTimer& self, int32_t invokeType, Entity& target);
    static bool IsExpired(const WrapRepeatedRestTimer& self);
    // The remaining share, 1 at the start falling towards 0; 0 when nothing remains or the
    // count-down has no duration (just loaded and not resumed yet).
    static float GetProgress(const WrapRepeatedRestTimer& self);

    class WrapRepeatedRestTimerAwakeSystem final : public AwakeSystem<WrapRepeatedRestTimer> {
    protected:
        void Awake(WrapRepeatedRestTimer& self) override { self.hasTimer = false; }
    };
    class WrapRepeatedRestTimerDestroySystem final : public DestroySystem<WrapRepeatedRestTimer> {
    protected:
        void Destroy(WrapRepeatedRestTimer& self) override;
    };

private:
    // Registers the one-second tick (replacing one still registered); false without a clock.
    static bool RegisterTick(WrapRepeatedRestTimer& self, Entity* target);
};

} // namespace Quarvel

#pragma once
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivQuit.h"
#include "core/KivTask.h"
#include "core/MultiMap.h"
#include "core/ObjectPool.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "core/TimerAction.h"
#include "core/WeakRef.h"

#include <cstdint>
#include <limits>
#include <unordered_map>

namespace Quarvel {

class TimeScaleComponent;

// A virtual millisecond clock of the time-scale component (a child of it). While it has timers
// its now advances only by the frame deltas of the frames its step runs in (never while paused);
// with none it follows the wall clock. Disposing it completes its pending waits as cancelled; the
// quit ends them the same way, and their routines stop there (KivQuit).
class ScaleTimerComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(ScaleTimerComponent)

public:
    ScaleTimerComponent() = default;
    ~ScaleTimerComponent() override;

    bool useUnscaleTime = false;
    MultiMap<double, int64_t> TimeId;          // due time -> ids due then, in the order added
    RingQueue<double> timeOutTime;            // scratch of one step
    RingQueue<int64_t> timeOutTimerIds;       // scratch of one step
    TimerActionMap<ScaleTimerAction> timerActions; // owned until run or removed
    int64_t idGenerator = 0;
    double minTime = std::numeric_limits<double>::max();
    double awakeTime = 0;    // wall-clock frame time of the last synchronisation
    double addDeltaTime = 0; // seconds of frame time since then
    double deltaTimeNow = 0; // the last computed virtual now
    KivCancellationToken::Handle quitHandle; // ends the waits at the quit
};

class ScaleTimerComponentSystem {
public:
    // The wall-clock frame time.
    static int64_t GetNow(const ScaleTimerComponent& self);
    static int64_t GetId(ScaleTimerComponent& self);
    // The virtual now; an idle clock first re-anchors to the wall clock.
    static double GetDeltaNow(ScaleTimerComponent& self);

    // A once timer due at the absolute virtual time `tillTime`; returns its id. A time in the past
    // is logged and fires at the next step.
    static int64_t NewOnceTimer(ScaleTimerComponent& self, double tillTime, int type, WeakRef<Entity> args);
    // A repeated timer with a period of `time` ms; 0 (and no timer) when the period is under 100.
    static int64_t NewRepeatedTimer(ScaleTimerComponent& self, double time, int type, WeakRef<Entity> args);
    // Completes after `time` virtual ms (at once for 0, for a token already cancelled, or on a
    // disposed clock). Cancelling `token` meanwhile removes the timer and completes the wait at
    // once; the caller tells it apart with KivTaskHelper::IsCancel. Disposing the clock completes
    // the wait the same way. A token that goes away meanwhile is let go. Once the quit has begun
    // the wait ends with KivQuit::Cancelled instead, so the routine behind it stops.
    static KivTask<> WaitAsync(Ref<ScaleTimerComponent> self, int64_t time, KivCancellationTokenRef token = nullptr);

    // False for id 0 or an id no pending timer has.
    static bool Remove(ScaleTimerComponent& self, int64_t id);
    // Clears the caller's id variable first, then removes: Remove(clock, &self.timerId).
    static bool Remove(ScaleTimerComponent& self, int64_t* id);

    // One frame of the clock: advances by the frame delta (scaled unless useUnscaleTime) and
    // runs what is due. Nothing while paused or without timers.
    static void Update(ScaleTimerComponent& self, const TimeScaleComponent& timeScale);

    class ScaleTimerComponentAwakeSystem final : public AwakeSystem<ScaleTimerComponent> {
    protected:
        void Awake(ScaleTimerComponent& self) override;
    };
    // Ends the clock's waits (as cancelled) and drops its timers.
    // The awake system files the same with the quit.
    class ScaleTimerComponentDestroySystem final : public DestroySystem<ScaleTimerComponent> {
    protected:
        void Destroy(ScaleTimerComponent& self) override;
    };

private:
    static void Run(ScaleTimerComponent& self, ScaleTimerAction& action);
};

} // namespace Quarvel

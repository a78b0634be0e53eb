#pragma once
#include "core/EntityCore.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/MultiMap.h"
#include "core/ObjectPool.h"
#include "core/Ref.h"
#include "core/Singleton.h"
#include "core/TimerAction.h"
#include "core/WeakRef.h"

#include <cstdint>
#include <limits>
#include <unordered_map>

namespace Quarvel {

// The real-time timer service: timers on the wall clock (the frame time, milliseconds since 1970
// UTC), run by its singleton update. While the game is paused no singleton update runs, so a
// timer that falls due during a pause runs at the first frame after it.
class TimerComponent final : public Singleton<TimerComponent>, public ISingletonUpdate {
public:
    TimerComponent() = default;
    ~TimerComponent() override;

    MultiMap<int64_t, int64_t> TimeId;
    RingQueue<int64_t> timeOutTime;
    RingQueue<int64_t> timeOutTimerIds;
    TimerActionMap<TimerAction> timerActions; // owned until run or removed
    int64_t idGenerator = 0;
    int64_t minTime = std::numeric_limits<int64_t>::max();

    // Also files the end of its waits with the quit.
    void Register() override;
    void Update() override;

    // The wall-clock frame time.
    int64_t GetNow() const;
    int64_t GetId() { return ++idGenerator; }

    // A once timer due at the wall-clock time `tillTime`; one in the past is logged and runs at
    // the next frame.
    int64_t NewOnceTimer(int64_t tillTime, int type, WeakRef<Entity> args);
    // A repeated timer with a period of `time` ms; 0 (and no timer) when it is under 100.
    int64_t NewRepeatedTimer(int64_t time, int type, WeakRef<Entity> args);
    // A repeated timer that runs every frame.
    int64_t NewFrameTimer(int type, WeakRef<Entity> args);

    // Completes after `time` ms of wall-clock time (at once for 0, for a token already cancelled,
    // or once the service is disposed). Cancelling `token` meanwhile removes the timer and
    // completes the wait at once; KivTaskHelper::IsCancel tells it apart. Disposing the service
    // completes every pending wait the same way. A token that goes away meanwhile is let go. Once
    // the quit has begun the wait ends with KivQuit::Cancelled instead, so its routine stops.
    KivTask<> WaitAsync(int64_t time, KivCancellationTokenRef token = nullptr);
    // The same, until the wall-clock time `tillTime` (at once when it has passed).
    KivTask<> WaitTillAsync(int64_t tillTime, KivCancellationTokenRef token = nullptr);
    // Completes at the next frame.
    KivTask<> WaitFrameAsync(KivCancellationTokenRef token = nullptr);

    // False for id 0 or an id no pending timer has.
    bool Remove(int64_t id);
    // Clears the caller's id variable first, then removes: Remove(&self.timerId).
    bool Remove(int64_t* id);

    // Completes every pending wait as cancelled and drops the other timers.
    void Dispose() override;

private:
    void Run(TimerAction& action);
    int64_t NewRepeatedTimerInner(int64_t time, int type, WeakRef<Entity> args);
    KivTask<> WaitUntil(int64_t start, int64_t time, KivCancellationTokenRef token);
    void Clear();

    KivCancellationToken::Handle quitHandle;
};

} // namespace Quarvel

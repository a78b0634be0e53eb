/*
 * Keeps a virtual clock and fires timers against it. The virtual now is a wall-clock anchor plus
 * the frame time gathered since. Adding a timer reads that now first, which anchors an idle clock.
 * Each Update then adds a frame, gathers what is due and hands it to Run, where a repeated timer
 * is filed again. A wait is a timer that holds a task's completer, so the timer, the token,
 * disposal or the quit can end it.
 */
#include "core/ScaleTimerComponent.h"

#include "core/TimeInfo.h"
#include "core/TimeScaleComponent.h"

namespace Quarvel {

ScaleTimerComponent::~ScaleTimerComponent() {
    // Only memory goes here (the object pool may be gone already at quit); the waits ended
    // when the clock was disposed.
    for (auto& [id, action] : timerActions) delete action;
}

int64_t ScaleTimerComponentSystem::GetNow(const ScaleTimerComponent&) { return TimeHelper::ClientFrameTime(); }

// Counts up before returning, so the first id is 1 and 0 stays free to mean "no timer".
int64_t ScaleTimerComponentSystem::GetId(ScaleTimerComponent& self) { return ++self.idGenerator; }

double ScaleTimerComponentSystem::GetDeltaNow(ScaleTimerComponent& self) {
    // This read changes state: with no timer filed, the gathered frame time is dropped and now
    // becomes the wall clock.
    if (self.TimeId.empty()) {
        self.awakeTime = static_cast<double>(TimeHelper::ClientFrameTime());
        self.addDeltaTime = 0;
        self.deltaTimeNow = self.awakeTime;
    } else {
        // addDeltaTime is in seconds, the clock in milliseconds: anchor 5000 and 0.25 s gathered
        // give 5250.
        self.deltaTimeNow = self.awakeTime + self.addDeltaTime * 1000;
    }
    return self.deltaTimeNow;
}

int64_t ScaleTimerComponentSystem::NewOnceTimer(ScaleTimerComponent& self, double tillTime, int type, WeakRef<Entity> args) {
    return TimerSteps::NewOnceTimer<ScaleTimerAction>(self, GetDeltaNow(self), tillTime, type, std::move(args));
}

int64_t ScaleTimerComponentSystem::NewRepeatedTimer(ScaleTimerComponent& self, double time, int type, WeakRef<Entity> args) {
    if (!TimerSteps::ValidPeriod(time)) return 0;
    return TimerSteps::NewTimer<ScaleTimerAction>(self, TimerClass::RepeatedTimer, GetDeltaNow(self), time, type,
                                                  std::move(args));
}

KivTask<> ScaleTimerComponentSystem::WaitAsync(Ref<ScaleTimerComponent> self, int64_t time, KivCancellationTokenRef token) {
    KivQuit::ThrowIfQuitting();
    // A token cancelled already, or a disposed clock, ends the wait as cancelled, without a timer.
    if (time == 0 || token.IsDispose() || self->IsDisposed()) co_return;

    KivTask<> tcs = KivTask<>::Create(true);
    int64_t id = TimerSteps::NewWaitTimer<ScaleTimerAction>(*self, GetDeltaNow(*self), static_cast<double>(time),
                                                            tcs.Completer());
    // Comes after the timer is made because the cancellation needs its id.
    KivCancellationToken::Handle cancel = TimerSteps::CancelWith(token, self, id, tcs.Completer());
    co_await std::move(tcs);
    // However the wait ended, the token must not keep a callback for a timer that is gone.
    token.Remove(cancel);
    KivQuit::ThrowIfQuitting(); // the quit ended the wait
}

bool ScaleTimerComponentSystem::Remove(ScaleTimerComponent& self, int64_t id) { return TimerSteps::Remove(self, id); }

bool ScaleTimerComponentSystem::Remove(ScaleTimerComponent& self, int64_t* id) {
    // The caller's variable is zeroed even if no timer has that id; the pointer must not be null.
    int64_t value = *id;
    *id = 0;
    return Remove(self, value);
}

void ScaleTimerComponentSystem::Update(ScaleTimerComponent& self, const TimeScaleComponent& timeScale) {
    if (timeScale.isTimePause || self.TimeId.empty()) return;
    // At scale 2 a frame of 0.016 s adds 0.032 s, so the clock moves 32 ms.
    self.addDeltaTime += self.useUnscaleTime ? static_cast<double>(timeScale.deltaTime)
                                             : static_cast<double>(timeScale.deltaTime * timeScale.timeScaleValue);
    double now = GetDeltaNow(self);
    if (now < self.minTime) return;
    TimerSteps::CollectDue(self, now);
    TimerSteps::RunDue(self, [&self](ScaleTimerAction& action) { Run(self, action); });
}

void ScaleTimerComponentSystem::Run(ScaleTimerComponent& self, ScaleTimerAction& action) {
    if (action.TimerClass != TimerClass::RepeatedTimer) return TimerSteps::RunOnceOrWait(action);
    // The period counts from this step, not from the planned due time.
    action.StartTime = GetDeltaNow(self);
    // Filed again before the call, so the timer is pending while its handler runs and can be
    // removed by id there.
    TimerSteps::AddTimer(self, &action);
    TimerSteps::InvokeRepeated(action);
}

void ScaleTimerComponentSystem::ScaleTimerComponentAwakeSystem::Awake(ScaleTimerComponent& self) {
    self.awakeTime = static_cast<double>(TimeHelper::ClientFrameTime());
    self.quitHandle = KivQuit::Add([clock = Ref<ScaleTimerComponent>(self)] { TimerSteps::Clear(*clock); });
}

void ScaleTimerComponentSystem::ScaleTimerComponentDestroySystem::Destroy(ScaleTimerComponent& self) {
    // Taken out first, so the quit no longer reaches a clock that is being cleared.
    KivQuit::Remove(self.quitHandle);
    TimerSteps::Clear(self);
}

} // namespace Quarvel

/*
 * Runs timers and awaitable waits on the wall-clock frame time, with TimerSteps doing the
 * bookkeeping on this object's fields. The New methods and the waits file timers; Update collects
 * the due ones, then runs them through Run. Register files Clear with the quit, and Dispose
 * withdraws it before clearing.
 */
#include "core/TimerComponent.h"

#include "core/KivQuit.h"
#include "core/TimeInfo.h"

namespace Quarvel {

TimerComponent::~TimerComponent() {
    // Only memory goes here: the waits ended when it was disposed.
    for (auto& [id, action] : timerActions) delete action;
}

void TimerComponent::Clear() { TimerSteps::Clear(*this); }

void TimerComponent::Register() {
    Singleton<TimerComponent>::Register();
    quitHandle = KivQuit::Add([this] { Clear(); });
}

void TimerComponent::Dispose() {
    // The filed callback captures this, so it must not outlive the service.
    KivQuit::Remove(quitHandle);
    Clear();
}

int64_t TimerComponent::GetNow() const { return TimeHelper::ClientFrameTime(); }

void TimerComponent::Update() {
    if (TimeId.empty()) return;
    int64_t now = GetNow();
    // With minTime 5000, the frame at 4999 stops here and the one at 5000 goes on to collect.
    if (now < minTime) return;
    TimerSteps::CollectDue(*this, now);
    TimerSteps::RunDue(*this, [this](TimerAction& action) { Run(action); });
}

void TimerComponent::Run(TimerAction& action) {
    if (action.TimerClass != TimerClass::RepeatedTimer) return TimerSteps::RunOnceOrWait(action);
    // The next period counts from this run, not from the due time: a 100 ms timer due at 1000 but
    // run at 1030 is next due at 1130.
    action.StartTime = GetNow();
    TimerSteps::AddTimer(*this, &action);
    TimerSteps::InvokeRepeated(action);
}

int64_t TimerComponent::NewOnceTimer(int64_t tillTime, int type, WeakRef<Entity> args) {
    return TimerSteps::NewOnceTimer<TimerAction>(*this, GetNow(), tillTime, type, std::move(args));
}

int64_t TimerComponent::NewRepeatedTimer(int64_t time, int type, WeakRef<Entity> args) {
    if (!TimerSteps::ValidPeriod(time)) return 0;
    return NewRepeatedTimerInner(time, type, std::move(args));
}

// Skips the ValidPeriod check, which would refuse a period of 0.
int64_t TimerComponent::NewFrameTimer(int type, WeakRef<Entity> args) { return NewRepeatedTimerInner(0, type, std::move(args)); }

int64_t TimerComponent::NewRepeatedTimerInner(int64_t time, int type, WeakRef<Entity> args) {
    return TimerSteps::NewTimer<TimerAction>(*this, TimerClass::RepeatedTimer, GetNow(), time, type, std::move(args));
}

KivTask<> TimerComponent::WaitAsync(int64_t time, KivCancellationTokenRef token) { return WaitUntil(GetNow(), time, token); }

KivTask<> TimerComponent::WaitTillAsync(int64_t tillTime, KivCancellationTokenRef token) {
    int64_t now = GetNow();
    // At now 1000, a tillTime of 1250 waits 250 ms, while 900 gives 0 and ends at once.
    return WaitUntil(now, tillTime <= now ? 0 : tillTime - now, token);
}

// Waits 1 ms because WaitUntil returns at once for 0, without letting a frame pass.
KivTask<> TimerComponent::WaitFrameAsync(KivCancellationTokenRef token) { return WaitUntil(GetNow(), 1, token); }

KivTask<> TimerComponent::WaitUntil(int64_t start, int64_t time, KivCancellationTokenRef token) {
    KivQuit::ThrowIfQuitting();
    // A token cancelled already, or the service disposed, ends the wait as cancelled, without a
    // timer.
    if (time == 0 || token.IsDispose() || IsDisposed()) co_return;

    KivTask<> tcs = KivTask<>::Create(true);
    int64_t id = TimerSteps::NewWaitTimer<TimerAction>(*this, start, time, tcs.Completer());
    KivCancellationToken::Handle cancel = TimerSteps::CancelWith(token, this, id, tcs.Completer());
    co_await std::move(tcs);
    token.Remove(cancel);
    KivQuit::ThrowIfQuitting(); // the quit ended the wait
}

bool TimerComponent::Remove(int64_t id) { return TimerSteps::Remove(*this, id); }

bool TimerComponent::Remove(int64_t* id) {
    int64_t value = *id;
    *id = 0;
    return Remove(value);
}

} // namespace Quarvel

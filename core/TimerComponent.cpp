#include "core/TimerComponent.h"

#include "core/TimeInfo.h"

namespace Quarvel {

TimerComponent::~TimerComponent() { Clear(); }

void TimerComponent::Clear() {
    for (auto& [id, action] : timerActions) delete action;
    timerActions.clear();
    TimeId.clear();
}

void TimerComponent::Dispose() { Clear(); }

int64_t TimerComponent::GetNow() const { return TimeHelper::ClientFrameTime(); }

void TimerComponent::Update() {
    if (TimeId.empty()) return;
    int64_t now = GetNow();
    if (now < minTime) return;
    TimerSteps::CollectDue(*this, now);
    TimerSteps::RunDue(*this, [this](TimerAction& action) { Run(action); });
}

void TimerComponent::Run(TimerAction& action) {
    if (action.TimerClass != TimerClass::RepeatedTimer) return TimerSteps::RunOnceOrWait(action);
    action.StartTime = GetNow();
    TimerSteps::AddTimer(*this, &action);
    TimerSteps::InvokeRepeated(action);
}

int64_t TimerComponent::NewOnceTimer(int64_t tillTime, int type, Ref<Entity> args) {
    return TimerSteps::NewOnceTimer<TimerAction>(*this, GetNow(), tillTime, type, std::move(args));
}

int64_t TimerComponent::NewRepeatedTimer(int64_t time, int type, Ref<Entity> args) {
    if (!TimerSteps::ValidPeriod(time)) return 0;
    return NewRepeatedTimerInner(time, type, std::move(args));
}

int64_t TimerComponent::NewFrameTimer(int type, Ref<Entity> args) { return NewRepeatedTimerInner(0, type, std::move(args)); }

int64_t TimerComponent::NewRepeatedTimerInner(int64_t time, int type, Ref<Entity> args) {
    return TimerSteps::NewTimer<TimerAction>(*this, TimerClass::RepeatedTimer, GetNow(), time, type, std::move(args));
}

KivTask<> TimerComponent::WaitAsync(int64_t time, KivCancellationToken* token) { return WaitUntil(GetNow(), time, token); }

KivTask<> TimerComponent::WaitTillAsync(int64_t tillTime, KivCancellationToken* token) {
    int64_t now = GetNow();
    return WaitUntil(now, tillTime <= now ? 0 : tillTime - now, token);
}

KivTask<> TimerComponent::WaitFrameAsync(KivCancellationToken* token) { return WaitUntil(GetNow(), 1, token); }

KivTask<> TimerComponent::WaitUntil(int64_t start, int64_t time, KivCancellationToken* token) {
    // A token cancelled already ends the wait as cancelled, without a timer.
    if (time == 0 || (token != nullptr && token->IsDispose())) co_return;

    KivTask<> tcs = KivTask<>::Create(true);
    int64_t id = TimerSteps::NewWaitTimer<TimerAction>(*this, start, time, tcs.Completer());
    KivCancellationToken::Handle cancel = TimerSteps::CancelWith(token, this, id, tcs.Completer());
    co_await std::move(tcs);
    if (token != nullptr) token->Remove(cancel);
}

bool TimerComponent::Remove(int64_t id) { return TimerSteps::Remove(*this, id); }

bool TimerComponent::Remove(int64_t* id) {
    int64_t value = *id;
    *id = 0;
    return Remove(value);
}

} // namespace Quarvel

#include "blocks/timers/DailyMidnightCycleComponent.h"

#include "blocks/BlockEvents.h"
#include "core/TimeFunction.h"
#include "core/TimeInfo.h"
#include "core/TimerInvokeType.h"

#include <algorithm>
#include <chrono>

namespace Quarvel {

namespace {

bool TodayIsMonday() {
    using namespace std::chrono;
    // Local midnight as a reading since 1970, taken as if it were UTC: its calendar day is local.
    sys_days day = floor<days>(sys_time<milliseconds>(milliseconds(TimeFunction::GetMidnight())));
    return weekday(day) == Monday;
}

} // namespace

void DailyMidnightCycleComponentSystem::EnsureTimer(DailyMidnightCycleComponent& self) {
    if (!self.wrapRepeatedTimer || self.wrapRepeatedTimer->IsDisposed())
        self.wrapRepeatedTimer = self.AddChild<WrapRepeatedTimer>();
}

void DailyMidnightCycleComponentSystem::Start(DailyMidnightCycleComponent& self) {
    int64_t midnight = TimeFunction::GetTomorrowMidnightTime();
    int64_t now = TimeFunction::GetCurrentTime();
    EnsureTimer(self);
    // A timer under 100 ms would not be made at all, and that day would pass without its event.
    int64_t interval = std::max(midnight - now, MinInterval);
    WrapRepeatedTimerSystem::Start(*self.wrapRepeatedTimer, TimerInvokeType::DailyMidnightCycle, interval);
    self.expiredTimestamp = midnight;
}

void DailyMidnightCycleComponentSystem::Action(DailyMidnightCycleComponent& self) {
    PublishInDomain(self, DailyMidnightCycleEvent{});
    if (TodayIsMonday()) PublishInDomain(self, WeeklyCycleEvent{});
}

void DailyMidnightCycleComponentSystem::FinishAction(DailyMidnightCycleComponent& self) {
    if (self.wrapRepeatedTimer) WrapRepeatedTimerSystem::Stop(*self.wrapRepeatedTimer);
    Action(self);
    Start(self);
}

void DailyMidnightCycleComponentSystem::CheckExpired(DailyMidnightCycleComponent& self) {
    if (TimeFunction::GetCurrentTime() < self.expiredTimestamp) Start(self);
    else FinishAction(self);
}

void DailyMidnightCycleComponentSystem::CheckExpiredOnResume(DailyMidnightCycleComponent& self) {
    if (TimeFunction::GetCurrentTime() >= self.expiredTimestamp) return FinishAction(self);
    // The timer clock stood still meanwhile, so its schedule lags the wall clock: aim it again.
    Rearm(self);
}

void DailyMidnightCycleComponentSystem::Rearm(DailyMidnightCycleComponent& self) {
    if (self.wrapRepeatedTimer) WrapRepeatedTimerSystem::Stop(*self.wrapRepeatedTimer);
    Start(self);
}

void DailyMidnightCycleComponentSystem::OnAwake(DailyMidnightCycleComponent& self) { Start(self); }

void DailyMidnightCycleComponentSystem::OnDeserialize(DailyMidnightCycleComponent& self) { EnsureTimer(self); }

DailyMidnightCycleComponent* DailyMidnightCycleComponentSystem::Current() {
    TimeCycleComponent* holder = TimeCycleComponent::Instance;
    if (holder == nullptr || holder->IsDisposed()) return nullptr;
    return holder->GetComponent<DailyMidnightCycleComponent>();
}

void DailyMidnightCycleTimer::Run(DailyMidnightCycleComponent* self) {
    if (self == nullptr) return;
    // The timer counts game time; only the wall clock says whether the midnight has come. One
    // that fires early (the clock was set back, or game time ran ahead) aims at it again.
    if (TimeFunction::GetCurrentTime() < self->expiredTimestamp) return DailyMidnightCycleComponentSystem::Rearm(*self);
    DailyMidnightCycleComponentSystem::FinishAction(*self);
}

KivTask<> AppPauseEventDailyMidnightCycle::Run(EntityScene&, AppPauseEvent a) {
    if (!a.isPause)
        if (DailyMidnightCycleComponent* cycle = DailyMidnightCycleComponentSystem::Current())
            DailyMidnightCycleComponentSystem::CheckExpiredOnResume(*cycle);
    co_return;
}

KivTask<> AppFocusEventDailyMidnightCycle::Run(EntityScene&, AppFocusEvent a) {
    if (a.isFocus)
        if (DailyMidnightCycleComponent* cycle = DailyMidnightCycleComponentSystem::Current())
            DailyMidnightCycleComponentSystem::CheckExpiredOnResume(*cycle);
    co_return;
}

} // namespace Quarvel

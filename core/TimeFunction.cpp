#include "core/TimeFunction.h"

#include "core/TimeInfo.h"
#include "platform/Clock.h"

namespace Quarvel {

namespace {
// Floor division, so that readings before 1970 still land on the start of their day.
int64_t StartOfDay(int64_t reading) {
    int64_t day = reading / TimeHelper::OneDay;
    if (reading % TimeHelper::OneDay < 0) --day;
    return day * TimeHelper::OneDay;
}
} // namespace

int64_t TimeFunction::LocalNow() { return TimeHelper::ClientNow() + Platform::Clock::LocalOffsetMilliseconds(); }

int64_t TimeFunction::Transition(int64_t localReading) {
    if (auto* info = TimeInfo::Instance()) return info->Transition(localReading);
    return localReading; // the epoch reading of TimeInfo is 0
}

int64_t TimeFunction::GetMidnight() { return StartOfDay(LocalNow()); }

int64_t TimeFunction::GetCurrentTime() { return Transition(LocalNow()); }

int64_t TimeFunction::GetTomorrowMidnightTime() { return Transition(GetMidnight() + TimeHelper::OneDay); }

} // namespace Quarvel

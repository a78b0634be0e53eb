/*
 * Reads the wall clock live or as a per-frame value, with TimeHelper falling back to the platform
 * clock.
 */
#include "core/TimeInfo.h"

#include "platform/Clock.h"

namespace Quarvel {

// Gives FrameTime a real reading before the first Update.
TimeInfo::TimeInfo() { FrameTime = ClientNow(); }

void TimeInfo::Update() { FrameTime = ClientNow(); }

int64_t TimeInfo::ClientNow() const { return Platform::Clock::UtcMilliseconds() - dt1970; }

int64_t TimeHelper::ClientNow() {
    if (auto* info = TimeInfo::Instance()) return info->ClientNow();
    return Platform::Clock::UtcMilliseconds();
}

int64_t TimeHelper::ClientNowSeconds() { return ClientNow() / 1000; }

int64_t TimeHelper::ClientFrameTime() {
    if (auto* info = TimeInfo::Instance()) return info->ClientFrameTime();
    return Platform::Clock::UtcMilliseconds();
}

} // namespace Quarvel

/*
 * Asks the platform host for a 60 frames-per-second target and a screen that never sleeps; without
 * a host instance both calls do nothing.
 */
#include "ui/DeviceControl.h"

#include "platform/Host.h"

namespace Quarvel {

namespace {
constexpr int TargetFrameRate = 60;
} // namespace

void DeviceControl::SetFrameRate() {
    if (Platform::Host* host = Platform::Host::Instance()) host->SetTargetFrameRate(TargetFrameRate);
}

void DeviceControl::Awake() {
    if (Platform::Host* host = Platform::Host::Instance()) host->SetSleepTimeout(Platform::SleepTimeout::NeverSleep);
}

} // namespace Quarvel

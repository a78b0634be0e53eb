/*
 * Records each haptic with the host's frame number, or 0 when no host runs.
 */
#include "platform/Haptics.h"

#include "platform/Host.h"

namespace Platform {

void Haptics::PlayEmphasis(float amplitude, float frequency) {
    Host* host = Host::Instance();
    calls_.push_back({amplitude, frequency, host ? host->FrameCount() : 0});
}

} // namespace Platform

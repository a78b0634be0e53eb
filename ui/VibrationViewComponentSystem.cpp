/*
 * Reads the player's switch on each call, then plays the haptic through the host, if there is one.
 */
#include "ui/VibrationViewComponent.h"

#include "platform/Haptics.h"
#include "platform/Host.h"
#include "ui/PlayerSettings.h"

namespace Quarvel {

void VibrationViewComponentSystem::Play(VibrationViewComponent*) {
    if (!PlayerSettings::VibrationOn()) return;
    if (Platform::Host* host = Platform::Host::Instance()) host->GetHaptics().PlayEmphasis(Amplitude, Frequency);
}

} // namespace Quarvel

/*
 * Maps the chase car's speed within its gear to a rev value, and at the finish silences the engine
 * sources before starting the finish sound.
 */
#include "escape/view/EscapeCarAudioController.h"

#include "platform/AudioSource.h"
#include "ui/PlayerSettings.h"

#include <algorithm>

namespace Quarvel {

namespace {

constexpr float kSlowedDownValue = 0.4f;

} // namespace

float EscapeCarAudioController::GearValue(bool slowedDown, float gearStart, float currentSpeed, float preGearSpeed, float gearSpeed) {
    if (slowedDown) return kSlowedDownValue;
    // Example: start 0.3, gear changed at 40, now at 50, gear speed 50 gives 0.3 + 10 / 50 = 0.5.
    const float gained = gearSpeed == 0 ? 0.f : (currentSpeed - preGearSpeed) / gearSpeed;
    return std::clamp(gearStart + gained, 0.f, 1.f);
}

void EscapeCarAudioController::Update() { FadeLayers(); }

void EscapeCarAudioController::FinishAudio() {
    // With sound off isFinish stays false, so a later call can still play the finish.
    if (isFinish || !PlayerSettings::SoundOn()) return;
    PauseAllSources();
    if (finishAudio != nullptr && !finishAudio->IsPlaying()) {
        finishAudio->volume = masterVolume;
        finishAudio->Play();
    }
    isFinish = true;
}

} // namespace Quarvel

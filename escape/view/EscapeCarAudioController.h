#pragma once
// The chase's engine sound: the race car's layered loops and their crossfade by rev value, but
// the maximum-revolution layer stays silent and nothing sounds with the sound setting off.
#include "race/audio/CarAudioController.h"

namespace Quarvel {

class EscapeCarAudioController final : public CarAudioController {
    PLATFORM_COMPONENT(EscapeCarAudioController, CarAudioController)

public:
    // A finish sound still playing is not started again.
    void FinishAudio();

    void Update() override;

    // The rev value of the chase car: a fixed 0.4 while it is held up behind another car, else
    // the gear's start position plus the speed gained since the gear change over the gear's speed
    // (just the start position while that speed is zero), clamped to 0..1.
    static float GearValue(bool slowedDown, float gearStart, float currentSpeed, float preGearSpeed, float gearSpeed);
};

} // namespace Quarvel

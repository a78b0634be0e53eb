#pragma once
// An engine sound driven by an RPM value and a gas pedal: on- and off-throttle loops per rev
// range, a maximum-rev loop and a reversing loop. Nothing in the game drives it yet; whoever
// places it writes engineCurrentRPM, gasPedalPressing and isReversing.
#include "platform/AnimationCurve.h"
#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Object.h"

#include <array>

namespace Platform {
class AudioSource;
}

namespace Quarvel {

class RpmEngineSound : public Platform::Behaviour {
    PLATFORM_COMPONENT(RpmEngineSound, Platform::Behaviour)

public:
    // The loops, each with its clip and curves over clipsValue.
    enum Layer { Idle, LowOn, LowOff, MedOn, MedOff, HighOn, HighOff, MaxRpm, Reversing, LayerCount };
    struct Loop {
        Platform::Handle<Platform::AudioClip> clip;
        Platform::AnimationCurve volumeCurve;
        Platform::AnimationCurve pitchCurve;
    };

    float masterVolume = 1;
    float maxRPMLimit = 7000;
    float dopplerLevel = 1; // kept for the positional set-up; the headless source has no doppler
    float pitchMultiplier = 1;
    float engineCurrentRPM = 0;
    bool gasPedalPressing = false;
    float gasPedalValue = 1;
    bool isReversing = false;
    bool useRPMLimit = true;
    bool enableReverseGear = true;
    std::array<Loop, LayerCount> loops{};
    float clipsValue = 0;

    Platform::AudioSource* Source(Layer layer) const { return sources_[layer]; }

    void Update() override;
    void OnDisable() override;

private:
    // Sets a loop's volume and pitch, creating and starting its source on first use.
    void Sound(Layer layer, float volume, float pitch);
    void Drop(Layer layer);
    std::array<Platform::AudioSource*, LayerCount> sources_{};
};

} // namespace Quarvel

#pragma once
// A car's engine as layered loops (idle, low, medium, high, maximum revs) crossfaded by a rev
// value 0..1 that the owner writes every frame, with a start and a finish sound.
#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Object.h"

#include <optional>

namespace Platform {
class AudioSource;
}

namespace Quarvel {

class CarAudioController : public Platform::Behaviour {
    PLATFORM_COMPONENT(CarAudioController, Platform::Behaviour)

public:
    Platform::Handle<Platform::AudioSource> idleAudio;
    Platform::Handle<Platform::AudioSource> startAudio;
    Platform::Handle<Platform::AudioSource> finishAudio;
    Platform::Handle<Platform::AudioSource> lowDrive;
    Platform::Handle<Platform::AudioSource> medDrive;
    Platform::Handle<Platform::AudioSource> highDrive;
    Platform::Handle<Platform::AudioSource> maxRPM;

    float masterVolume = 1;
    float fadeSmooth = 0.3f; // share of the way to the target taken per frame
    float idleToMedThreshold = 0.35f;
    float lowToMedThreshold = 0.35f;
    float medToHighThreshold = 0.65f;
    float maxRPMTrigger = 0.9f;
    bool useOriginalCurve = true;
    Platform::AnimationCurve lowVolCurve, lowPitchCurve, medVolCurve, medPitchCurve, highVolCurve, highPitchCurve,
        maxVolCurve;

    float value = 0; // rev value 0..1, written by the owner
    bool isStart = false;
    bool isFinish = false;

    struct Ratios {
        float idle = 0, low = 0, med = 0, high = 0;
        bool maxTriggered = false;
    };
    // The layers' weights at rev value v; a value on a band's edge belongs to the lower case.
    Ratios RatiosAt(float v) const;

    void Reset();
    void StartAudio();
    void FinishAudio();
    void IdleAudio();
    void PauseAllSources();

    void Update() override;

protected:
    // The idle, low, medium and high layers toward the rev value; nothing sounds, and no weights
    // come back, with the sound setting off or the car finished.
    std::optional<Ratios> FadeLayers();

private:
    void FadeLayer(Platform::AudioSource* source, float ratio, const Platform::AnimationCurve& volCurve,
                   const Platform::AnimationCurve& pitchCurve, float v);
    void FadeMax(const Ratios& ratios, float v);
    static float Toward(float from, float to, float share) { return from + (to - from) * share; }
};

} // namespace Quarvel

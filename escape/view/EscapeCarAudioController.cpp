#include "escape/view/EscapeCarAudioController.h"

#include "platform/AudioSource.h"
#include "ui/PlayerSettings.h"

#include <algorithm>

namespace Quarvel {

namespace {

constexpr float kAudible = 0.01f;
constexpr float kSlowedDownValue = 0.4f;

float Clamp01(float x) { return std::clamp(x, 0.f, 1.f); }

float Approach(float from, float to, float share) { return from + (to - from) * share; }

} // namespace

float EscapeCarAudioController::GearValue(bool slowedDown, float gearStart, float currentSpeed, float preGearSpeed, float gearSpeed) {
    if (slowedDown) return kSlowedDownValue;
    const float gained = gearSpeed == 0 ? 0.f : (currentSpeed - preGearSpeed) / gearSpeed;
    return Clamp01(gearStart + gained);
}

void EscapeCarAudioController::Update() {
    if (!PlayerSettings::SoundOn() || isFinish) return;
    const float v = value;
    const Ratios r = RatiosAt(v);
    if (idleAudio != nullptr) idleAudio->volume = masterVolume * r.idle;
    FadeLayer(lowDrive.Get(), r.low, lowVolCurve, lowPitchCurve, v);
    FadeLayer(medDrive.Get(), r.med, medVolCurve, medPitchCurve, v);
    FadeLayer(highDrive.Get(), r.high, highVolCurve, highPitchCurve, v);
}

void EscapeCarAudioController::FadeLayer(Platform::AudioSource* source, float ratio, const Platform::AnimationCurve& volCurve,
                                         const Platform::AnimationCurve& pitchCurve, float v) {
    if (source == nullptr || !source->clip) return;
    const float share = Clamp01(fadeSmooth);
    const float volume = masterVolume * (useOriginalCurve ? volCurve.Evaluate(v) : ratio);
    const float pitch = useOriginalCurve ? pitchCurve.Evaluate(v) : 0.8f + 1.2f * Clamp01(v);
    source->volume = Approach(source->volume, volume, share);
    source->pitch = Approach(source->pitch, pitch, share);
    if (source->volume > kAudible && !source->IsPlaying()) {
        if (source->IsPaused())
            source->UnPause();
        else
            source->Play();
    } else if (source->volume < kAudible && source->IsPlaying()) {
        source->Pause();
    }
}

void EscapeCarAudioController::PauseAllSources() {
    for (Platform::AudioSource* source : {idleAudio.Get(), lowDrive.Get(), medDrive.Get(), highDrive.Get(), maxRPM.Get()})
        if (source != nullptr && source->IsPlaying()) source->Pause();
}

void EscapeCarAudioController::Reset() {
    value = 0;
    isStart = false;
    isFinish = false;
    PauseAllSources();
    // Like every other sound, the start sound keeps quiet with the sound setting off.
    if (startAudio != nullptr && PlayerSettings::SoundOn() && !startAudio->IsPlaying()) {
        startAudio->volume = masterVolume;
        startAudio->Play();
    }
    IdleAudio();
}

void EscapeCarAudioController::IdleAudio() {
    if (idleAudio == nullptr || !PlayerSettings::SoundOn() || idleAudio->IsPlaying()) return;
    idleAudio->volume = masterVolume;
    idleAudio->Play();
}

void EscapeCarAudioController::StartAudio() {
    if (PlayerSettings::SoundOn()) isStart = true;
}

void EscapeCarAudioController::FinishAudio() {
    if (isFinish || !PlayerSettings::SoundOn()) return;
    PauseAllSources();
    if (finishAudio != nullptr && !finishAudio->IsPlaying()) {
        finishAudio->volume = masterVolume;
        finishAudio->Play();
    }
    isFinish = true;
}

} // namespace Quarvel

/*
 * Turns the rev value into volumes and pitches for a car's engine loops. Update gets the layer
 * weights from FadeLayers, which also eases the drive layers toward their targets, and hands the
 * same weights to FadeMax, which reads the high layer's fresh pitch. Reset starts the idle loop
 * and lets the fading run; FinishAudio pauses the loops and sets isFinish, which holds the fading
 * off until the next Reset.
 */
#include "race/audio/CarAudioController.h"

#include "platform/AudioSource.h"
#include "ui/PlayerSettings.h"

#include <algorithm>

namespace Quarvel {

namespace {

constexpr float kBand = 0.05f;     // half width of each crossfade
constexpr float kAudible = 0.01f;  // volume above which a layer plays

float Clamp01(float x) { return std::clamp(x, 0.f, 1.f); }

// Weights of the lower and the upper layer of a crossfade about threshold t.
void Crossfade(float v, float t, float& lower, float& upper) {
    // Both weights are linear across the band and add up to 1. With t = 0.65 and v = 0.62, lower
    // is (0.70 - 0.62) / 0.1 = 0.8 and upper is (0.62 - 0.60) / 0.1 = 0.2.
    lower = Clamp01((t + kBand - v) / (2 * kBand));
    upper = Clamp01((v - (t - kBand)) / (2 * kBand));
}

bool HasClip(const Platform::AudioSource* source) { return source != nullptr && source->clip; }

void PlayOrPause(Platform::AudioSource& source) {
    if (source.volume > kAudible) {
        // The paused case comes first so that a silenced loop resumes instead of being started
        // anew. A volume of exactly kAudible matches neither branch and leaves the source as it
        // is.
        if (source.IsPaused())
            source.UnPause();
        else if (!source.IsPlaying())
            source.Play();
    } else if (source.volume < kAudible && source.IsPlaying()) {
        source.Pause();
    }
}

} // namespace

CarAudioController::Ratios CarAudioController::RatiosAt(float v) const {
    Ratios r;
    // Independent of the cases below: the maximum-rev loop sounds on top of whichever layers are
    // chosen.
    r.maxTriggered = v >= maxRPMTrigger;
    if (v <= idleToMedThreshold - kBand)
        r.idle = 1;
    else if (v <= idleToMedThreshold + kBand)
        Crossfade(v, idleToMedThreshold, r.idle, r.low);
    else if (v <= lowToMedThreshold - kBand)
        r.low = 1;
    else if (v <= lowToMedThreshold + kBand)
        Crossfade(v, lowToMedThreshold, r.low, r.med);
    else if (v <= medToHighThreshold - kBand)
        r.med = 1;
    else if (v <= medToHighThreshold + kBand)
        Crossfade(v, medToHighThreshold, r.med, r.high);
    else
        r.high = 1;
    return r;
}

void CarAudioController::Update() {
    if (const std::optional<Ratios> r = FadeLayers()) FadeMax(*r, value);
}

std::optional<CarAudioController::Ratios> CarAudioController::FadeLayers() {
    if (!PlayerSettings::SoundOn() || isFinish) return std::nullopt;
    const float v = value;
    const Ratios r = RatiosAt(v);
    // The idle volume is set at once, without easing, and the source is neither started nor paused
    // here; IdleAudio starts it.
    if (idleAudio != nullptr) idleAudio->volume = masterVolume * r.idle;
    FadeLayer(lowDrive.Get(), r.low, lowVolCurve, lowPitchCurve, v);
    FadeLayer(medDrive.Get(), r.med, medVolCurve, medPitchCurve, v);
    FadeLayer(highDrive.Get(), r.high, highVolCurve, highPitchCurve, v);
    return r;
}

void CarAudioController::FadeLayer(Platform::AudioSource* source, float ratio, const Platform::AnimationCurve& volCurve,
                                   const Platform::AnimationCurve& pitchCurve, float v) {
    if (!HasClip(source)) return;
    const float share = Clamp01(fadeSmooth);
    // With the curves in use, ratio has no effect on this layer; without them it is the target
    // volume, and the pitch runs from 0.8 at v = 0 to 2.0 at v = 1.
    const float volume = (useOriginalCurve ? volCurve.Evaluate(v) : ratio) * masterVolume;
    const float pitch = useOriginalCurve ? pitchCurve.Evaluate(v) : 0.8f + 1.2f * Clamp01(v);
    // The share is per call, not per second. At 0.3, a volume going from 0 to 1 passes 0.3, 0.51
    // and 0.657.
    source->volume = Toward(source->volume, volume, share);
    source->pitch = Toward(source->pitch, pitch, share);
    PlayOrPause(*source);
}

void CarAudioController::FadeMax(const Ratios& r, float v) {
    if (!HasClip(maxRPM.Get())) return;
    const float share = Clamp01(fadeSmooth);
    const float level = useOriginalCurve ? maxVolCurve.Evaluate(v) : 0.8f;
    // Below the trigger the target is 0, so the loop fades out first and is paused further down
    // once it is under kAudible.
    maxRPM->volume = Toward(maxRPM->volume, r.maxTriggered ? level * masterVolume : 0.f, share);
    if (r.maxTriggered) {
        const float highPitch = highDrive != nullptr ? highDrive->pitch : 1.f;
        maxRPM->pitch = Toward(maxRPM->pitch, 1.2f * highPitch, share);
        if (maxRPM->volume > kAudible) PlayOrPause(*maxRPM);
    } else if (maxRPM->volume < kAudible && maxRPM->IsPlaying()) {
        maxRPM->Pause();
    }
}

void CarAudioController::PauseAllSources() {
    for (Platform::AudioSource* source : {idleAudio.Get(), lowDrive.Get(), medDrive.Get(), highDrive.Get(), maxRPM.Get()})
        if (source != nullptr) source->Pause();
}

void CarAudioController::Reset() {
    value = 0;
    isStart = false;
    isFinish = false;
    // Pausing comes before the idle loop is started, or it would silence that loop again. The
    // start and finish sounds are not among the paused sources.
    PauseAllSources();
    // The start sound honours the sound setting like every other sound.
    if (startAudio != nullptr && PlayerSettings::SoundOn() && !startAudio->IsPlaying()) {
        startAudio->volume = masterVolume;
        startAudio->Play();
    }
    IdleAudio();
}

void CarAudioController::IdleAudio() {
    if (idleAudio == nullptr || !PlayerSettings::SoundOn() || idleAudio->IsPlaying()) return;
    idleAudio->volume = masterVolume;
    idleAudio->Play();
}

void CarAudioController::StartAudio() {
    if (PlayerSettings::SoundOn()) isStart = true;
}

void CarAudioController::FinishAudio() {
    if (isFinish || !PlayerSettings::SoundOn()) return;
    PauseAllSources();
    if (finishAudio != nullptr) {
        finishAudio->volume = masterVolume;
        finishAudio->Play();
    }
    // From here FadeLayers returns early; otherwise the next Update would resume the loops just
    // paused.
    isFinish = true;
}

} // namespace Quarvel

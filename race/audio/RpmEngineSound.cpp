/*
 * Mixes an engine sound from loops whose volume and pitch follow the revs. Update refreshes
 * clipsValue and the eased pedal value first, then gives the layers their levels through Sound,
 * which makes an audio source on demand. Drop removes a source again, for the reversing loop
 * during play and for all layers in OnDisable.
 */
#include "race/audio/RpmEngineSound.h"

#include "platform/AudioSource.h"
#include "platform/Host.h"
#include "platform/Node.h"

#include <algorithm>

namespace Quarvel {

namespace {
constexpr float kPedalRate = 5.5f; // share of the pedal's travel per second
float Clamp01(float x) { return std::clamp(x, 0.f, 1.f); }
} // namespace

void RpmEngineSound::Update() {
    const float dt = static_cast<float>(Platform::Host::Instance()->DeltaTime());
    clipsValue = maxRPMLimit > 0 ? Clamp01(engineCurrentRPM / maxRPMLimit) : 0.f;
    const float pedalTarget = gasPedalPressing ? 1.f : 0.f;
    // Covers a share of the remaining way, 0.11 of it at dt = 0.02; the clamp keeps a long frame
    // from overshooting.
    gasPedalValue += (pedalTarget - gasPedalValue) * Clamp01(kPedalRate * dt);

    const float v = clipsValue;
    auto curve = [&](Layer l) { return loops[l].volumeCurve.Evaluate(v) * masterVolume; };
    auto pitch = [&](Layer l) { return loops[l].pitchCurve.Evaluate(v) * pitchMultiplier; };
    Sound(Idle, curve(Idle), pitch(Idle));
    for (Layer on : {LowOn, MedOn, HighOn}) {
        // Relies on each off-throttle layer standing directly after its on-throttle layer in the
        // enum. A pedal value of 0.75 gives them three quarters and one quarter of their curve
        // volumes.
        const Layer off = static_cast<Layer>(on + 1);
        Sound(on, curve(on) * gasPedalValue, pitch(on));
        Sound(off, curve(off) * (1 - gasPedalValue), pitch(off));
    }
    // The maximum-rev loop rides on the high loop's pitch.
    if (useRPMLimit) Sound(MaxRpm, curve(MaxRpm), pitch(HighOn));
    if (enableReverseGear && isReversing)
        Sound(Reversing, curve(Reversing), pitch(Reversing));
    else
        Drop(Reversing);
}

void RpmEngineSound::Sound(Layer layer, float volume, float pitch) {
    // A reference to the slot, so the new source is stored for later calls. The clip is read only
    // on creation.
    Platform::AudioSource*& source = sources_[layer];
    if (source == nullptr) {
        source = GetNode().AddComponent<Platform::AudioSource>();
        source->clip = loops[layer].clip;
        source->loop = true;
        source->volume = volume;
        source->pitch = pitch;
        source->Play();
        return;
    }
    source->volume = volume;
    source->pitch = pitch;
}

void RpmEngineSound::Drop(Layer layer) {
    if (sources_[layer] == nullptr) return;
    sources_[layer]->Stop();
    Platform::Host::Instance()->Destroy(sources_[layer]);
    sources_[layer] = nullptr;
}

void RpmEngineSound::OnDisable() {
    for (int i = 0; i < LayerCount; ++i) Drop(static_cast<Layer>(i));
}

} // namespace Quarvel

/*
 * Moves an audio source's volume a little each frame toward the target chosen by Start or Stop.
 * These two set isActive and may jump the volume, while playing and stopping the source is left to
 * Update.
 */
#include "ui/media/AudioFader.h"

#include "platform/Host.h"
#include "platform/Node.h"

namespace Quarvel {

void AudioFader::Start() {
    isActive = true;
    if (!interFade)
        if (Platform::AudioSource* source = audioSource.Get()) source->volume = 1;
}

void AudioFader::Stop(bool fade) {
    isActive = false;
    if (!fade)
        if (Platform::AudioSource* source = audioSource.Get()) source->volume = 0;
}

void AudioFader::Awake() {
    audioSource = GetNode().GetComponent<Platform::AudioSource>();
    // A faded loop starts silent.
    if (Platform::AudioSource* source = audioSource.Get()) source->volume = 0;
}

void AudioFader::Update() {
    Platform::AudioSource* source = audioSource.Get();
    Platform::Host* host = Platform::Host::Instance();
    if (source == nullptr || host == nullptr) return;
    // At fadeSpeed 1 and a frame of 0.02 seconds the step is 0.02, so a fade from 0 to 1 takes
    // about 50 frames.
    float step = fadeSpeed * static_cast<float>(host->DeltaTime());
    if (isActive) {
        // Snaps to the target when less than a step remains: 0.95 with step 0.1 becomes 1, not
        // 1.05. A volume above maxVolume drops to it at once.
        source->volume = maxVolume - source->volume <= step ? maxVolume : source->volume + step;
        if (!source->IsPlaying()) source->Play();
    } else {
        source->volume = source->volume <= step ? 0 : source->volume - step;
        // The source is stopped only at silence, so after Stop(false) the next Update ends it.
        if (source->volume <= 0 && source->IsPlaying()) source->Stop();
    }
}

} // namespace Quarvel

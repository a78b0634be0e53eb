#pragma once
// Fades a loop sound's source in and out: toward maxVolume while active, toward silence (then
// stopped) while not, by fadeSpeed per second of frame time. A template may carry one next to its
// audio source.
#include "platform/AudioSource.h"
#include "platform/Component.h"

namespace Quarvel {

class AudioFader final : public Platform::Behaviour {
public:
    float fadeSpeed = 1;
    float maxVolume = 1;
    bool interFade = true;
    Platform::Handle<Platform::AudioSource> audioSource;
    bool isActive = false;

    // Fading in; without interFade at full volume (1) at once.
    void Start();
    // Fading out; without fade silent at once.
    void Stop(bool fade);

    void Awake() override;
    void Update() override;
};

} // namespace Quarvel

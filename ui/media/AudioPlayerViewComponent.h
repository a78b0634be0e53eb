#pragma once
// The sound facade of the client scene: checks the player's switches and the mute flag at each
// request and forwards to the back-end (AudioViewComponent). Sounds are started without waiting;
// a failure ends only that sound.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/AudioSource.h"

#include <string>

namespace Quarvel {

class AudioViewComponent;
class EntityScene;

class AudioPlayerViewComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(AudioPlayerViewComponent)
public:
    // Stored by the awake system; cleared when that component goes, so no stale one is reached.
    inline static AudioPlayerViewComponent* Instance = nullptr;
    bool isMute = false;
};

class AudioPlayerViewComponentSystem {
public:
    // A one-shot by key: needs sound on; ends once the object is recycled.
    static KivTask<> PlaySound(Ref<AudioPlayerViewComponent> self, std::string key);
    // The same, started and left: once the key's object is pooled it plays without copying the key.
    static void StartSound(AudioPlayerViewComponent& self, const std::string& key);
    // A source on another object (the cars, the chase window): needs sound on.
    static KivTask<> PlaySound(Ref<AudioPlayerViewComponent> self, Platform::AudioSource* source, bool loop);
    // Music (isBgm) or a loop sound: both need music on, a loop sound sound on too.
    static KivTask<> PlayLoopSound(Ref<AudioPlayerViewComponent> self, std::string key, bool isBgm);
    // An empty key pauses the music; another stops that loop sound.
    static void StopLoopSound(AudioPlayerViewComponent& self, const std::string& key, bool fade);
    static void StopAllLoopSound(AudioPlayerViewComponent& self);
    // The music of a shown scene, started without waiting on the client scene of `scene`.
    static void PlaySceneBGM(EntityScene& scene, const std::string& key);
    static void Mute(AudioPlayerViewComponent& self) { self.isMute = true; }
    static void UnMute(AudioPlayerViewComponent& self) { self.isMute = false; }

    class AudioPlayerViewComponentAwakeSystem final : public AwakeSystem<AudioPlayerViewComponent> {
    protected:
        void Awake(AudioPlayerViewComponent& self) override { AudioPlayerViewComponent::Instance = &self; }
    };
    class AudioPlayerViewComponentDestroySystem final : public DestroySystem<AudioPlayerViewComponent> {
    protected:
        void Destroy(AudioPlayerViewComponent& self) override {
            if (AudioPlayerViewComponent::Instance == &self) AudioPlayerViewComponent::Instance = nullptr;
        }
    };

private:
    static AudioViewComponent& BackEnd(AudioPlayerViewComponent& self);
};

} // namespace Quarvel

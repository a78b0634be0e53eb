#pragma once
// The sound back-end of the client scene: owns "AudioRoot", under which every sound object is
// fetched from the client scene's pool, the one music object and the loop sounds by key.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/AudioSource.h"
#include "platform/Node.h"

#include <map>
#include <string>

namespace Quarvel {

class AudioViewComponent final : public Entity, public IAwake<> {
    KIV_ENTITY(AudioViewComponent)
public:
    static constexpr const char* RootName = "AudioRoot";

    Platform::Handle<Platform::Node> rootTransform;
    Platform::Handle<Platform::Node> bgmSceneObject;
    // The key the music object was fetched by: a request for another key replaces it.
    std::string bgmKey;
    // The last music key asked for, also while music is off, so music can resume it.
    std::string lastBgmKey;
    // Added on first play, never removed.
    std::map<std::string, Platform::Handle<Platform::AudioSource>> loopDict;
};

class AudioViewComponentSystem {
public:
    // A one-shot: finishes once the object is back in the pool (after its clip, on the scaled
    // clock); a template without a clip goes back at once.
    static KivTask<> PlaySound(Ref<AudioViewComponent> self, std::string key, bool loop);
    // A one-shot as PlaySound, when the key's pool holds an object: played at once, no key copied.
    // False (nothing done) when the pool is empty.
    static bool TryPlayPooled(AudioViewComponent& self, const std::string& key);
    // Stops the object's source and recycles it into the client scene's pool.
    static void StopSound(AudioViewComponent& self, Platform::Node* sceneObject);
    static KivTask<> PlayBGM(Ref<AudioViewComponent> self, std::string key);
    // Pauses the music, if there is any.
    static void StopBGM(AudioViewComponent& self);
    static KivTask<> PlayLoopSound(Ref<AudioViewComponent> self, std::string key);
    // Keys never played are ignored; a faded loop fades out (or falls silent), another pauses.
    static void StopLoopSound(AudioViewComponent& self, const std::string& key, bool fade);
    // Every loop: faded ones silent at once, the others paused.
    static void StopAllLoopSound(AudioViewComponent& self);

    class AudioViewComponentAwakeSystem final : public AwakeSystem<AudioViewComponent> {
    protected:
        void Awake(AudioViewComponent& self) override;
    };

private:
    static KivTask<Platform::Node*> Fetch(AudioViewComponent& self, std::string key);
    // The key's object from the pool; one without a clip goes back at once and gives null.
    static KivTask<Platform::AudioSource*> FetchWithClip(Ref<AudioViewComponent> self, std::string key);
    // Plays a fetched source; a one-shot goes back to the pool once its clip has played.
    static KivTask<> PlayFetched(Ref<AudioViewComponent> self, Platform::AudioSource* source, bool loop);
    static void StopLoop(Platform::AudioSource& source, bool fade);
};

} // namespace Quarvel

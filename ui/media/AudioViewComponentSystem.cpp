/*
 * Plays clips on objects drawn from the client scene's pool, in three ways. A one-shot is played,
 * held for its clip's length on a scaled timer and recycled. Music keeps a single object that is
 * paused and replayed until a different key is asked for, and loops keep one object per key.
 * One-shots that miss the pool and music are fetched through FetchWithClip, while loops use Fetch
 * directly and keep even an object without a clip. Awake creates the root node that fetches pass
 * as parent, so it belongs before the first play call.
 */
#include "ui/media/AudioViewComponent.h"

#include "core/EntitySceneHelper.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/Host.h"
#include "ui/media/AudioFader.h"
#include "ui/PlayerSettings.h"
#include "ui/assets/SceneObjectPoolContainer.h"

#include <stdexcept>

namespace Quarvel {

namespace {

// Looks the pool up on each call and throws when the scene has none, so callers use the reference
// unchecked.
SceneObjectPoolContainer& Pool(AudioViewComponent& self) {
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(self, "AudioViewComponent");
    auto* pool = scene.GetComponent<SceneObjectPoolContainer>();
    if (pool == nullptr) throw std::logic_error("AudioViewComponent: the client scene has no scene-object pool");
    return *pool;
}

// Accepts null, so the result of a handle's Get() can be passed in directly.
Platform::AudioSource* SourceOf(Platform::Node* object) {
    return object != nullptr ? object->GetComponent<Platform::AudioSource>() : nullptr;
}

bool HasClip(const Platform::AudioSource* source) { return source != nullptr && source->clip.Get() != nullptr; }

} // namespace

KivTask<Platform::Node*> AudioViewComponentSystem::Fetch(AudioViewComponent& self, std::string key) {
    // The resource back-end completes inside the call; the fetch activates the object.
    return SceneObjectPoolContainerSystem::FetchAsync(Ref<SceneObjectPoolContainer>(Pool(self)), std::move(key), self.rootTransform.Get(), false);
}

KivTask<Platform::AudioSource*> AudioViewComponentSystem::FetchWithClip(Ref<AudioViewComponent> self, std::string key) {
    // The key goes on (a long one would be copied otherwise).
    Platform::Node* object = co_await Fetch(*self, std::move(key));
    // An object without an audio source gives null here and is recycled just like one whose source
    // has no clip.
    Platform::AudioSource* source = SourceOf(object);
    if (HasClip(source)) co_return source;
    StopSound(*self, object);
    co_return nullptr;
}

KivTask<> AudioViewComponentSystem::PlaySound(Ref<AudioViewComponent> self, std::string key, bool loop) {
    if (key.empty()) co_return;
    Platform::AudioSource* source = co_await FetchWithClip(self, std::move(key));
    // Null means the object has already been handed back, so nothing is left to play or recycle.
    if (source == nullptr) co_return;
    co_await PlayFetched(self, source, loop);
}

bool AudioViewComponentSystem::TryPlayPooled(AudioViewComponent& self, const std::string& key) {
    // True tells the caller that nothing is left to do; PlaySound ignores an empty key as well.
    if (key.empty()) return true;
    Platform::Node* object = SceneObjectPoolContainerSystem::TryFetch(Pool(self), key, self.rootTransform.Get());
    if (object == nullptr) return false;
    Platform::AudioSource* source = SourceOf(object);
    if (!HasClip(source)) {
        // The object is already out of the pool at this point, so it has to be given back even
        // though nothing was played.
        StopSound(self, object);
        return true;
    }
    // Not awaited: the wait for the clip's end and the recycling go on after this method has
    // returned.
    PlayFetched(Ref<AudioViewComponent>(self), source, false).Coroutine();
    return true;
}

// The source must be non-null and hold a clip, which both callers make sure of, because the clip's
// length sets the wait.
KivTask<> AudioViewComponentSystem::PlayFetched(Ref<AudioViewComponent> self, Platform::AudioSource* source, bool loop) {
    Platform::Node* object = &source->GetNode();
    source->loop = loop;
    source->Play();
    // A looping one-shot stays (no caller asks for one).
    if (loop) co_return;
    // The node may be destroyed during the wait, so a handle is kept that can tell afterwards
    // whether it still exists.
    Platform::Handle<Platform::Node> handle(object);
    int64_t instanceId = self->InstanceId();
    // The length is in seconds: 1.5 gives 1500 ms, and a fraction of a millisecond is cut off.
    auto milliseconds = static_cast<int64_t>(source->clip.Get()->length * 1000);
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
    if (timeScale == nullptr) throw std::logic_error("AudioViewComponent.PlaySound: no time-scale component");
    co_await ScaleTimerComponentSystem::WaitAsync(timeScale->ScaleTimerComponent, milliseconds);
    // The scene may have gone while the clip played; the object went with it.
    if (self->InstanceId() != instanceId || !handle) co_return;
    StopSound(*self, handle.Get());
}

void AudioViewComponentSystem::StopSound(AudioViewComponent& self, Platform::Node* sceneObject) {
    if (Platform::AudioSource* source = SourceOf(sceneObject)) source->Stop();
    SceneObjectPoolContainerSystem::Recycle(Pool(self), sceneObject);
}

KivTask<> AudioViewComponentSystem::PlayBGM(Ref<AudioViewComponent> self, std::string key) {
    // Stored before the music setting is looked at, so a request made while music is off is
    // remembered too.
    if (!key.empty()) self->lastBgmKey = key;
    if (key.empty() || !PlayerSettings::MusicOn()) co_return;
    Platform::Node* bgm = self->bgmSceneObject.Get();
    // With A kept and B requested, A's object is recycled and both fields are cleared before the
    // fetch. If B then turns out to have no clip, no music object and no stale key remain.
    if (bgm != nullptr && self->bgmKey != key) {
        StopSound(*self, bgm);
        self->bgmSceneObject = nullptr;
        self->bgmKey.clear();
        bgm = nullptr;
    }
    if (bgm != nullptr) {
        // Kept: play again after a pause.
        Platform::AudioSource* source = SourceOf(bgm);
        // A request for the music that is already playing leaves it running instead of starting it
        // again.
        if (source != nullptr && !source->IsPlaying()) source->Play();
        co_return;
    }
    // The key is copied here, not moved, because bgmKey still needs it below.
    Platform::AudioSource* source = co_await FetchWithClip(self, key);
    if (source == nullptr) co_return;
    source->loop = true;
    source->Play();
    self->bgmSceneObject = &source->GetNode();
    self->bgmKey = key;
}

void AudioViewComponentSystem::StopBGM(AudioViewComponent& self) {
    // The object and its key stay in place, so PlayBGM with the same key finds them and only has
    // to call Play.
    if (Platform::AudioSource* source = SourceOf(self.bgmSceneObject.Get())) source->Pause();
}

KivTask<> AudioViewComponentSystem::PlayLoopSound(Ref<AudioViewComponent> self, std::string key) {
    if (key.empty() || !PlayerSettings::SoundOn()) co_return;
    auto it = self->loopDict.find(key);
    if (it == self->loopDict.end()) {
        Platform::Node* object = co_await Fetch(*self, key);
        Platform::AudioSource* source = SourceOf(object);
        if (HasClip(source)) source->loop = true;
        // Kept even without a clip, silent: the next request finds it.
        it = self->loopDict.emplace(key, source).first;
    }
    Platform::AudioSource* source = it->second.Get();
    // The handle is empty when the object had no audio source or has been destroyed. The entry
    // stays either way, so the key is not fetched again.
    if (source == nullptr) co_return;
    // A fader on the node takes over the start, in place of a plain Play.
    if (auto* fader = source->GetNode().GetComponent<AudioFader>()) fader->Start();
    else if (HasClip(source)) source->Play();
}

void AudioViewComponentSystem::StopLoop(Platform::AudioSource& source, bool fade) {
    if (auto* fader = source.GetNode().GetComponent<AudioFader>()) fader->Stop(fade);
    else source.Pause();
}

void AudioViewComponentSystem::StopLoopSound(AudioViewComponent& self, const std::string& key, bool fade) {
    auto it = self.loopDict.find(key);
    if (it == self.loopDict.end()) return;
    if (Platform::AudioSource* source = it->second.Get()) StopLoop(*source, fade);
}

void AudioViewComponentSystem::StopAllLoopSound(AudioViewComponent& self) {
    for (auto& [key, handle] : self.loopDict)
        if (Platform::AudioSource* source = handle.Get()) StopLoop(*source, false);
}

void AudioViewComponentSystem::AudioViewComponentAwakeSystem::Awake(AudioViewComponent& self) {
    Platform::Host* host = Platform::Host::Instance();
    // Without a host there is no root node, and rootTransform stays empty.
    if (host == nullptr) return;
    Platform::Node* root = host->CreateNode(AudioViewComponent::RootName);
    // Sounds go on across engine scene loads.
    host->DontDestroyOnLoad(root);
    self.rootTransform = root;
}

} // namespace Quarvel

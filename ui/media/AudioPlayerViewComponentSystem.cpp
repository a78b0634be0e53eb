/*
 * Filters sound requests by the player's settings and the mute flag, then forwards them to the
 * AudioViewComponent of the same scene. The back-end is looked up per request and not stored.
 * Awaitable calls finish with the back-end's task, while StartSound and PlaySceneBGM start a
 * coroutine and return without waiting for it.
 */
#include "ui/media/AudioPlayerViewComponent.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/EntitySceneHelper.h"
#include "ui/media/AudioViewComponent.h"
#include "ui/PlayerSettings.h"

#include <stdexcept>

namespace Quarvel {

// A missing scene component is treated as a setup error and throws; callers get a reference and
// need no null check.
AudioViewComponent& AudioPlayerViewComponentSystem::BackEnd(AudioPlayerViewComponent& self) {
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(self, "AudioPlayerViewComponent");
    auto* backEnd = scene.GetComponent<AudioViewComponent>();
    if (backEnd == nullptr) throw std::logic_error("AudioPlayerViewComponent: the scene has no AudioViewComponent");
    return *backEnd;
}

KivTask<> AudioPlayerViewComponentSystem::PlaySound(Ref<AudioPlayerViewComponent> self, std::string key) {
    if (!PlayerSettings::SoundOn() || self->isMute) co_return;
    co_await AudioViewComponentSystem::PlaySound(Ref<AudioViewComponent>(BackEnd(*self)), std::move(key), false);
}

void AudioPlayerViewComponentSystem::StartSound(AudioPlayerViewComponent& self, const std::string& key) {
    if (!PlayerSettings::SoundOn() || self.isMute) return;
    // The pooled path comes first because it needs no coroutine. Only when it declines is
    // PlaySound started, with its own copy of the key, and it checks the switches again.
    if (!AudioViewComponentSystem::TryPlayPooled(BackEnd(self), key)) PlaySound(Ref<AudioPlayerViewComponent>(self), key).Coroutine();
}

// Plays the given source directly, so this overload works without a back-end in the scene.
KivTask<> AudioPlayerViewComponentSystem::PlaySound(Ref<AudioPlayerViewComponent> self, Platform::AudioSource* source, bool loop) {
    if (!PlayerSettings::SoundOn() || source == nullptr || self->isMute) co_return;
    source->loop = loop;
    source->Play();
}

KivTask<> AudioPlayerViewComponentSystem::PlayLoopSound(Ref<AudioPlayerViewComponent> self, std::string key, bool isBgm) {
    // A muted request ends before the back-end is reached, so a music key asked for while muted is
    // not remembered there.
    if (self->isMute) co_return;
    Ref<AudioViewComponent> backEnd(BackEnd(*self));
    if (isBgm) {
        // The back-end checks music itself, after it has remembered the key.
        co_await AudioViewComponentSystem::PlayBGM(backEnd, std::move(key));
        co_return;
    }
    // Only loop sounds are checked here. With music off they end silently, although the back-end
    // has already been looked up and must exist.
    if (!PlayerSettings::MusicOn()) co_return;
    co_await AudioViewComponentSystem::PlayLoopSound(backEnd, std::move(key));
}

void AudioPlayerViewComponentSystem::StopLoopSound(AudioPlayerViewComponent& self, const std::string& key, bool fade) {
    if (self.isMute) return;
    // The empty key stands for the music, which has no fade choice here: the fade argument is used
    // for loop sounds alone.
    if (key.empty()) AudioViewComponentSystem::StopBGM(BackEnd(self));
    else AudioViewComponentSystem::StopLoopSound(BackEnd(self), key, fade);
}

void AudioPlayerViewComponentSystem::StopAllLoopSound(AudioPlayerViewComponent& self) {
    AudioViewComponentSystem::StopAllLoopSound(BackEnd(self));
}

void AudioPlayerViewComponentSystem::PlaySceneBGM(EntityScene& scene, const std::string& key) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(scene);
    auto* player = client != nullptr ? client->GetComponent<AudioPlayerViewComponent>() : nullptr;
    // A missing player throws straight to the caller, before the coroutine is started.
    if (player == nullptr) throw std::logic_error("no audio player on the client scene of " + scene.Name);
    PlayLoopSound(Ref<AudioPlayerViewComponent>(*player), key, true).Coroutine();
}

} // namespace Quarvel

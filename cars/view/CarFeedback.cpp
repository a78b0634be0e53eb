/*
 * Passes vibration and sound requests to shared services, looked up anew on each call so that no
 * reference is held in between.
 */
#include "cars/view/CarFeedback.h"

#include "core/Root.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/VibrationViewComponent.h"

namespace Quarvel {

void CarFeedback::Vibrate() {
    EntityScene* root = Root::Instance() == nullptr ? nullptr : Root::Instance()->EntityScene();
    VibrationViewComponentSystem::Play(root == nullptr ? nullptr : root->GetComponent<VibrationViewComponent>());
}

void CarFeedback::PlaySound(const std::string& key) {
    // Without a player the request is dropped, not queued.
    if (AudioPlayerViewComponent* audio = AudioPlayerViewComponent::Instance)
        AudioPlayerViewComponentSystem::PlaySound(Ref<AudioPlayerViewComponent>(*audio), key).Coroutine();
}

} // namespace Quarvel

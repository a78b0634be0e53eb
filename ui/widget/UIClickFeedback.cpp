/*
 * Gives taps their feedback and finds the window manager, looking up the global or scene objects
 * afresh on each call and caching none.
 */
#include "ui/widget/UIClickFeedback.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/Root.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/window/UIComponent.h"
#include "ui/VibrationViewComponent.h"

#include <stdexcept>

namespace Quarvel {

void UIClickFeedback::VibrateAndSound() {
    Root* root = Root::Instance();
    EntityScene* rootScene = root != nullptr ? root->EntityScene() : nullptr;
    // The vibration component lives on the root scene; if the root or its scene is absent, Play is
    // handed null.
    VibrationViewComponentSystem::Play(rootScene != nullptr ? rootScene->GetComponent<VibrationViewComponent>() : nullptr);
    ButtonSound();
}

void UIClickFeedback::ButtonSound() {
    // The player is checked before the tables, so without a player the tables are not required at
    // all.
    AudioPlayerViewComponent* audio = AudioPlayerViewComponent::Instance;
    if (audio == nullptr) return;
    const auto& tables = *TableConfigHelper::RequireLoaded<std::logic_error>("UIClickFeedback: no tables").tables;
    AudioPlayerViewComponentSystem::PlaySound(Ref<AudioPlayerViewComponent>(audio), tables.TbAudioConfig.ButtonSound).Coroutine();
}

// Null covers two cases: no client scene, or a client scene without the component.
UIComponent* UIClickFeedback::WindowManager(const Entity& entity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(entity);
    return client != nullptr ? client->GetComponent<UIComponent>() : nullptr;
}

} // namespace Quarvel

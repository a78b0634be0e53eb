/*
 * Carries the three switches between the toggles and the root scene's SettingComponent, and
 * applies music and sound changes to the audio player at once. Listeners are attached in
 * RegisterUIEvent; ShowWindowAsync later copies the stored values into the toggles. Settings, view
 * parts and audio player may each be absent, and the steps that need them are then skipped.
 */
#include "ui/window/UISetting.h"

#include "core/EntityScene.h"
#include "core/EntitySceneHelper.h"
#include "core/Root.h"
#include "core/SettingComponent.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/media/AudioViewComponent.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIListenerHelper.h"
#include "ui/window/UISwitchLanguage.h"
#include "ui/window/UIWindow.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

void SetToggle(Platform::Toggle* toggle, bool on) {
    if (toggle != nullptr) toggle->SetIsOnWithoutNotify(on);
}

} // namespace

// Walks from the root to its scene to the component, and gives null as soon as one of them is
// missing, so callers must check the result.
SettingComponent* UISettingSystem::Settings() {
    Root* root = Root::Instance();
    EntityScene* scene = root != nullptr ? root->EntityScene() : nullptr;
    return scene != nullptr ? scene->GetComponent<SettingComponent>() : nullptr;
}

void UISettingSystem::RegisterUIEvent(UISetting& self) {
    UISettingViewComponent* view = View(self);
    if (view == nullptr) return;
    UIListenerHelper::AddValueChanged(view->E_MusicSittingToggleToggle(), self, &OnMusic);
    UIListenerHelper::AddValueChanged(view->E_SoundSittingToggleToggle(), self, &OnSound);
    UIListenerHelper::AddValueChanged(view->E_VibrationSittingToggleToggle(), self, &OnVibration);
    if (ESCloseBtn* close = view->ESCloseBtn()) ESCloseBtnSystem::RegisterUIEvent(*close);
    // The language button takes a plain callback, so the disposed check that UIListenerHelper
    // builds in has to be written out here.
    Ref<UISetting> ref(&self);
    if (ESGetBtn* language = view->ESSwitchLanguageBtn())
        ESGetBtnSystem::AddListener(*language, [ref] {
            if (ref && !ref->IsDisposed()) OnSwitchLanguage(*ref);
        });
}

KivTask<> UISettingSystem::ShowWindowAsync(UISetting& self, Entity*) {
    UISettingViewComponent* view = View(self);
    if (view == nullptr) co_return;
    if (ESGetBtn* language = view->ESSwitchLanguageBtn()) ESGetBtnSystem::SetActive(*language, false);
    // The close button's own handler is used in this window, so the button is told which UIWindow
    // it belongs to; that is this entity's parent.
    if (ESCloseBtn* close = view->ESCloseBtn()) ESCloseBtnSystem::SetWindow(*close, self.GetParent<UIWindow>());
    const SettingComponent* settings = Settings();
    // Without stored switches the toggles keep the state they have.
    if (settings == nullptr) co_return;
    // Without notifying: showing must not replay the switches' actions.
    SetToggle(view->E_MusicSittingToggleToggle(), settings->musicOn);
    SetToggle(view->E_SoundSittingToggleToggle(), settings->soundOn);
    SetToggle(view->E_VibrationSittingToggleToggle(), settings->vibrationOn);
}

void UISettingSystem::OnMusic(UISetting&, bool on) {
    SettingComponent* settings = Settings();
    // Stored before the player is looked up, so the choice is kept even when there is no audio to
    // act on.
    if (settings != nullptr) settings->musicOn = on;
    AudioPlayerViewComponent* audio = AudioPlayerViewComponent::Instance;
    if (audio == nullptr) return;
    EntityScene* scene = EntitySceneHelper::DomainScene(*audio);
    auto* backEnd = scene != nullptr ? scene->GetComponent<AudioViewComponent>() : nullptr;
    if (on) {
        // The music last asked for (a race's, the idle world's), not always the idle music.
        std::string key = backEnd != nullptr ? backEnd->lastBgmKey : std::string();
        // Nothing has been asked for yet, or there is no audio component to remember it, so the
        // idle music from the audio table is played instead.
        if (key.empty()) key = TableConfigHelper::RequireLoaded<std::logic_error>("UISetting: no tables").tables->TbAudioConfig.IdleBGM;
        AudioPlayerViewComponentSystem::PlayLoopSound(Ref<AudioPlayerViewComponent>(audio), std::move(key), true).Coroutine();
    } else if (backEnd != nullptr && backEnd->bgmSceneObject) {
        // Reached only while a music object exists; otherwise there is nothing to stop.
        AudioPlayerViewComponentSystem::StopLoopSound(*audio, std::string(), false);
    }
}

void UISettingSystem::OnSound(UISetting&, bool on) {
    SettingComponent* settings = Settings();
    if (settings != nullptr) settings->soundOn = on;
    // Only switching off acts on the player. Loops stopped here are not started again when the
    // switch goes back on.
    if (!on && AudioPlayerViewComponent::Instance != nullptr) AudioPlayerViewComponentSystem::StopAllLoopSound(*AudioPlayerViewComponent::Instance);
}

void UISettingSystem::OnVibration(UISetting&, bool on) {
    if (SettingComponent* settings = Settings()) settings->vibrationOn = on;
}

void UISettingSystem::OnSwitchLanguage(UISetting& self) {
    if (UIComponent* ui = UIClickFeedback::WindowManager(self))
        UIComponentSystem::ShowWindowVoid(Ref<UIComponent>(ui), &UISwitchLanguage::StaticType(), nullptr).Coroutine();
}

} // namespace Quarvel

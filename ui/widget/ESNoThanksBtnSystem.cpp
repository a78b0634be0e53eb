/*
 * Handles presses of the no-thanks button in one of two ways. By default a press counts and hides
 * the window stored by ShowWindow; once a host calls AddListener, its callback takes that place
 * and the press is still counted. Both ways end in the one counter reached by CountPress.
 */
#include "ui/widget/ESNoThanksBtn.h"

#include "ads/AdInterstitialComponent.h"

namespace Quarvel {

void ESNoThanksBtnSystem::ShowWindow(ESNoThanksBtn& self, Entity* context) {
    ESWidgetHelper::KeepWindowId(context, self.windowId);
}

void ESNoThanksBtnSystem::RegisterUIEvent(ESNoThanksBtn& self) {
    auto* view = View(self);
    if (view == nullptr || view->E_NothanksButtonButton() == nullptr) return;
    Ref<ESNoThanksBtn> ref(&self);
    view->E_NothanksButtonButton()->onClick.AddListener([ref] {
        if (ref) OnClose(*ref);
    });
}

void ESNoThanksBtnSystem::OnClose(ESNoThanksBtn& self) {
    CountPress();
    ESWidgetHelper::HideWindow(self, self.windowId);
}

// This also removes the handler set by RegisterUIEvent, so the stored window is no longer hidden
// by a press and the callback must close it itself.
void ESNoThanksBtnSystem::AddListener(ESNoThanksBtn& self, ESWidgetHelper::Callback callback) {
    // Replacing, not adding: a host binding at every show would count several presses per tap.
    if (auto* view = View(self))
        ESWidgetHelper::ReplaceListener(view->E_NothanksButtonButton(), [callback = std::move(callback)] {
            if (callback) callback();
            CountPress();
        });
}

void ESNoThanksBtnSystem::CountPress() {
    AdComponent* ads = AdComponent::Instance;
    auto* interstitial = ads != nullptr ? ads->GetComponent<AdInterstitialComponent>() : nullptr;
    // Without the advert component, its interstitial part or the counter, the press goes uncounted
    // and the button still works.
    if (interstitial == nullptr || !interstitial->noThanksAdInterCounterComponent) return;
    AdInterstitialCounterComponentSystem::Add(*interstitial->noThanksAdInterCounterComponent);
}

} // namespace Quarvel

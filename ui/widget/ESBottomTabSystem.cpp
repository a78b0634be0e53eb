/*
 * Makes the tab's look follow its toggle: Refresh reads the toggle and switches both looks and the
 * clickability to match, while the lock overlay is switched apart from it by SetLockActive.
 */
#include "ui/widget/ESBottomTab.h"

namespace Quarvel {

void ESBottomTabSystem::AddListener(ESBottomTab& self, ESWidgetHelper::ToggleCallback callback) {
    auto* view = View(self);
    if (view != nullptr && view->RootToggle() != nullptr) view->RootToggle()->onValueChanged.AddListener(std::move(callback));
}

void ESBottomTabSystem::SetLockActive(ESBottomTab& self, bool active) {
    auto* view = View(self);
    if (view == nullptr) return;
    if (auto* lock = view->EG_LockGroup()) lock->GetNode().SetActive(active);
}

void ESBottomTabSystem::Refresh(ESBottomTab& self, bool interactable) {
    auto* view = View(self);
    if (view == nullptr) return;
    Platform::Toggle* toggle = view->RootToggle();
    if (toggle == nullptr) return;
    const bool on = toggle->IsOn();
    if (auto* noSelect = view->E_NoSelectImage()) noSelect->GetNode().SetActive(!on);
    if (auto* select = view->E_SelectImage()) select->GetNode().SetActive(on);
    // A selected tab cannot be clicked off: with the toggle on, true && !true gives false; with it
    // off, the caller's flag decides.
    toggle->interactable = interactable && !on;
}

KivTask<> ESBottomTabSystem::ShowWindowAsync(ESBottomTab& self, Entity*) {
    // Passes true whatever an earlier Refresh was given, since that flag is not stored.
    Refresh(self, true);
    return ESWidgetHelper::Done();
}

} // namespace Quarvel

/*
 * Runs the language window by looping over the view's fifteen items: one pass registers their
 * listeners, one gives them their languages, one refreshes them. Missing items are passed over.
 * The close button gets a handler that hides this window directly.
 */
#include "ui/window/UISwitchLanguage.h"

#include "ui/window/UIListenerHelper.h"
#include "ui/window/UIWindowClose.h"

namespace Quarvel {

// The order matters: position 0 is item 1, and ShowWindowAsync uses the position to pick the
// language.
std::array<ESSwitchLanguageItem*, 15> UISwitchLanguageViewComponent::Items() {
    return {ESSwitchLanguageItem1(), ESSwitchLanguageItem2(), ESSwitchLanguageItem3(), ESSwitchLanguageItem4(), ESSwitchLanguageItem5(), ESSwitchLanguageItem6(), ESSwitchLanguageItem7(), ESSwitchLanguageItem8(), ESSwitchLanguageItem9(), ESSwitchLanguageItem10(), ESSwitchLanguageItem11(), ESSwitchLanguageItem12(), ESSwitchLanguageItem13(), ESSwitchLanguageItem14(), ESSwitchLanguageItem15()};
}

void UISwitchLanguageSystem::RegisterUIEvent(UISwitchLanguage& self) {
    UISwitchLanguageViewComponent* view = View(self);
    if (view == nullptr) return;
    for (ESSwitchLanguageItem* item : view->Items())
        if (item != nullptr) ESSwitchLanguageItemSystem::RegisterUIEvent(*item);
    ESCloseBtn* close = view->ESCloseBtn();
    ESCloseBtnViewComponent* closeView = close != nullptr ? ESCloseBtnSystem::View(*close) : nullptr;
    // Replaces rather than adds, so that one click runs only OnClose. A listener attached to this
    // button earlier is lost.
    UIListenerHelper::ReplaceClick(closeView != nullptr ? closeView->E_CloseButtonButton() : nullptr, self, &OnClose);
}

KivTask<> UISwitchLanguageSystem::ShowWindowAsync(UISwitchLanguage& self, Entity*) {
    UISwitchLanguageViewComponent* view = View(self);
    if (view == nullptr) co_return;
    std::array<ESSwitchLanguageItem*, 15> items = view->Items();
    // Skipping a null item does not shift the rest: with item 3 missing, item 4 still gets
    // Languages[3], which is 15.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] != nullptr) ESSwitchLanguageItemSystem::ShowWindow(*items[i], Languages[i]);
}

void UISwitchLanguageSystem::Refresh(UISwitchLanguage& self) {
    UISwitchLanguageViewComponent* view = View(self);
    if (view == nullptr) return;
    for (ESSwitchLanguageItem* item : view->Items())
        if (item != nullptr) ESSwitchLanguageItemSystem::Refresh(*item);
}

void UISwitchLanguageSystem::OnClose(UISwitchLanguage& self) {
    HideOwnWindow(self);
}

} // namespace Quarvel

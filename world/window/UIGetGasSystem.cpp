/*
 * Connects the close button and the advert offer to the window, and passes each showing on to the
 * offer.
 */
#include "world/window/UIGetGas.h"

#include "core/EntityScene.h"
#include "ui/window/UIWindowClose.h"

namespace Quarvel {

void UIGetGasSystem::RegisterUIEvent(UIGetGas& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    Ref<UIGetGas> window(self);
    if (ESCloseBtn* close = view->ESCloseBtn())
        ESCloseBtnSystem::AddListener(*close, [window] {
            // A click can outlive the window, so disposal is tested before closing.
            if (!window->IsDisposed()) OnClose(*window);
        });
    if (ESGetGasItemAd* offer = view->ESGetGasItemAd()) ESGetGasItemAdSystem::RegisterUIEvent(*offer);
}

// The offer is refreshed on every call, whereas its listeners are set in RegisterUIEvent.
KivTask<> UIGetGasSystem::ShowWindowAsync(Ref<UIGetGas> self) {
    if (auto* view = View(*self))
        if (ESGetGasItemAd* offer = view->ESGetGasItemAd()) ESGetGasItemAdSystem::ShowWindow(*offer);
    co_return;
}

void UIGetGasSystem::OnClose(UIGetGas& self) {
    HideOwnWindow(self);
}

} // namespace Quarvel

/*
 * Connects the notice's close button to a handler that hides the window. Each step down to the
 * button passes null on, and AddClick ignores a null button, so an incomplete view simply gets no
 * listener.
 */
#include "ui/window/UINoSpace.h"

#include "ui/window/UIListenerHelper.h"
#include "ui/window/UIWindowClose.h"

namespace Quarvel {

void UINoSpaceSystem::RegisterUIEvent(UINoSpace& self) {
    UINoSpaceViewComponent* view = View(self);
    ESCloseBtn* close = view != nullptr ? view->ESCloseBtn() : nullptr;
    ESCloseBtnViewComponent* closeView = close != nullptr ? ESCloseBtnSystem::View(*close) : nullptr;
    UIListenerHelper::AddClick(closeView != nullptr ? closeView->E_CloseButtonButton() : nullptr, self, &OnClose);
}

void UINoSpaceSystem::OnClose(UINoSpace& self) {
    HideOwnWindow(self);
}

} // namespace Quarvel

/*
 * Connects the window's close button to hiding the window. The event handler finds the logic
 * component on the window, and registration then walks from its view to the close button, where
 * each step may be null and passes null on.
 */
#include "ui/UINoSpace.h"

#include "ui/UIClickFeedback.h"
#include "ui/UIComponent.h"
#include "ui/UIListenerHelper.h"

namespace Quarvel {

void UINoSpaceEventHandler::OnRegisterUIEvent(UIWindow& window) {
    if (auto* self = window.GetComponent<UINoSpace>()) UINoSpaceSystem::RegisterUIEvent(*self);
}

void UINoSpaceSystem::RegisterUIEvent(UINoSpace& self) {
    UINoSpaceViewComponent* view = View(self);
    ESCloseBtn* close = view != nullptr ? view->ESCloseBtn() : nullptr;
    ESCloseBtnViewComponent* closeView = close != nullptr ? ESCloseBtnSystem::View(*close) : nullptr;
    UIListenerHelper::AddClick(closeView != nullptr ? closeView->E_CloseButtonButton() : nullptr, self, &OnClose);
}

void UINoSpaceSystem::OnClose(UINoSpace& self) {
    // The window is named by its static type, and nothing happens when no window manager is found.
    if (UIComponent* ui = UIClickFeedback::WindowManager(self)) UIComponentSystem::HideWindow(*ui, &UINoSpace::StaticType());
}

} // namespace Quarvel

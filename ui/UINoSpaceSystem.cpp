#include "ui/UINoSpace.h"

#include "ui/UIClickFeedback.h"
#include "ui/UIComponent.h"
#include "ui/UIListenerHelper.h"

namespace Quarvel {

void UINoSpaceEventHandler::OnRegisterUIEvent(UIWindow& window) {
    if (auto* self = window.GetComponent<UINoSpace>()) UINoSpaceSystem::RegisterUIEvent(*self);
}

void UINoSpaceSystem::RegisterUIEvent(UINoSpace& self) {
    if (UINoSpaceViewComponent* view = View(self)) UIListenerHelper::AddClick(view->E_CloseButtonButton(), self, &OnClose);
}

void UINoSpaceSystem::OnClose(UINoSpace& self) {
    if (UIComponent* ui = UIClickFeedback::WindowManager(self)) UIComponentSystem::HideWindow(*ui, &UINoSpace::StaticType());
}

} // namespace Quarvel

#include "ui/UINoSpace.h"

#include "ui/UIClickFeedback.h"
#include "ui/UIComponent.h"

namespace Quarvel {

void UINoSpaceEventHandler::OnRegisterUIEvent(UIWindow& window) {
    if (auto* self = window.GetComponent<UINoSpace>()) UINoSpaceSystem::RegisterUIEvent(*self);
}

void UINoSpaceSystem::RegisterUIEvent(UINoSpace& self) {
    UINoSpaceViewComponent* view = View(self);
    Platform::Button* close = view != nullptr ? view->E_CloseButtonButton() : nullptr;
    if (close == nullptr) return;
    Ref<UINoSpace> ref(&self);
    close->onClick.AddListener([ref] {
        if (ref && !ref->IsDisposed()) OnClose(*ref);
    });
}

void UINoSpaceSystem::OnClose(UINoSpace& self) {
    if (UIComponent* ui = UIClickFeedback::WindowManager(self)) UIComponentSystem::HideWindow(*ui, &UINoSpace::StaticType());
}

} // namespace Quarvel

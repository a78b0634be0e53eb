/*
 * Hides the window a close button belongs to when it is clicked. SetWindow has to record the
 * window id beforehand; until then a click only plays the sound.
 */
#include "ui/ESCloseBtn.h"

#include "core/EntityScene.h"
#include "core/EntitySceneHelper.h"
#include "ui/UIComponent.h"
#include "ui/UIWindow.h"

namespace Quarvel {

void ESCloseBtnSystem::RegisterUIEvent(ESCloseBtn& self) {
    Ref<ESCloseBtn> ref(&self);
    // The click can arrive after the button was disposed, so the reference is checked first.
    AddListener(self, [ref] {
        if (ref && !ref->IsDisposed()) OnClose(*ref);
    });
}

void ESCloseBtnSystem::OnClose(ESCloseBtn& self) {
    ESWidgetHelper::PlayButtonSound();
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    auto* ui = scene != nullptr ? scene->GetComponent<UIComponent>() : nullptr;
    if (ui != nullptr && self.windowId != nullptr) UIComponentSystem::HideWindow(*ui, self.windowId);
}

void ESCloseBtnSystem::SetWindow(ESCloseBtn& self, Entity* context) {
    // A context that is not a window leaves the earlier id in place.
    if (auto* window = dynamic_cast<UIWindow*>(context)) self.windowId = window->WindowId;
}

} // namespace Quarvel

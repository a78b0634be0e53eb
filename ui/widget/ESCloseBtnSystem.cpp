/*
 * Ties a press to hiding the window type that SetWindow stored beforehand.
 */
#include "ui/widget/ESCloseBtn.h"

namespace Quarvel {

void ESCloseBtnSystem::RegisterUIEvent(ESCloseBtn& self) {
    Ref<ESCloseBtn> ref(&self);
    AddListener(self, [ref] {
        // The handler can outlive the entity, so the reference is checked at each press, not when
        // it is bound.
        if (ref && !ref->IsDisposed()) OnClose(*ref);
    });
}

void ESCloseBtnSystem::OnClose(ESCloseBtn& self) {
    ESWidgetHelper::PlayButtonSound();
    ESWidgetHelper::HideWindow(self, self.windowId);
}

void ESCloseBtnSystem::SetWindow(ESCloseBtn& self, Entity* context) { ESWidgetHelper::KeepWindowId(context, self.windowId); }

} // namespace Quarvel

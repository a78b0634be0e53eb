#pragma once
// The close button of pop-ups: sounds, then hides the window it was given.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESCloseBtnViewComponent;

class ESCloseBtn final : public Entity {
    KIV_ENTITY(ESCloseBtn)
public:
    using ViewComponent = ESCloseBtnViewComponent;
    const EntityType* windowId = nullptr;
};

#define ESCloseBtnViewComponent_ELEMENTS(X) \
    X(E, Platform::Button, E_CloseButtonButton, "E_CloseButton") \
    X(E, Platform::TextLabel, E_TextText, "E_CloseButton/E_Text")
class ESCloseBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESCloseBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESCloseBtnViewComponent_ELEMENTS)
};

class ESCloseBtnSystem {
public:
    static ESCloseBtnViewComponent* View(ESCloseBtn& self) { return self.GetComponent<ESCloseBtnViewComponent>(); }
    static void RegisterUIEvent(ESCloseBtn& self);
    // The button sound (no vibration), then the stored window is hidden.
    static void OnClose(ESCloseBtn& self);
    // Keeps the window type of a UIWindow context; anything else leaves it.
    static void SetWindow(ESCloseBtn& self, Entity* context);
    static void AddListener(ESCloseBtn& self, ESWidgetHelper::Callback callback) {
        if (auto* view = View(self)) ESWidgetHelper::AddListener(view->E_CloseButtonButton(), std::move(callback));
    }
    KIV_WIDGET_IDLE_SHOW(ESCloseBtn)
};

} // namespace Quarvel

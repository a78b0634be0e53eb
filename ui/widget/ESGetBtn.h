/*
 * Lets a host bind its claim handler to a button and switch the widget on and off as a whole; the
 * claim itself happens in the host's callback, not here.
 */
#pragma once
// The plain claim button; hosts write its label through the view.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESGetBtnViewComponent;

class ESGetBtn final : public Entity {
    KIV_ENTITY(ESGetBtn)
public:
    using ViewComponent = ESGetBtnViewComponent;
};

#define ESGetBtnViewComponent_ELEMENTS(X) \
    X(E, Platform::Button, E_GetButtonButton, "E_GetButton") \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "ES_TextWithShadow")
class ESGetBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESGetBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESGetBtnViewComponent_ELEMENTS)
};

class ESGetBtnSystem {
public:
    static ESGetBtnViewComponent* View(ESGetBtn& self) { return self.GetComponent<ESGetBtnViewComponent>(); }
    static void SetActive(ESGetBtn& self, bool active) { ESWidgetHelper::SetRootActive(View(self), active); }
    // Replaces the button's listeners, so a host may bind at every show and a tap still runs one
    // callback, the latest. Without a view the callback is dropped, so bind once the view exists.
    static void AddListener(ESGetBtn& self, ESWidgetHelper::Callback callback) {
        if (auto* view = View(self)) ESWidgetHelper::ReplaceListener(view->E_GetButtonButton(), std::move(callback));
    }
    KIV_WIDGET_IDLE_EVENTS(ESGetBtn)
};

} // namespace Quarvel

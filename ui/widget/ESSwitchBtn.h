/*
 * Wraps one button and its label as a widget that keeps no switch state. A host registers a
 * callback for the click and has to track by itself what is switched; the view component supplies
 * the button.
 */
#pragma once
// A plain switch button; no window embeds it.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

// The entity's alias needs this name before the class is defined.
class ESSwitchBtnViewComponent;

class ESSwitchBtn final : public Entity {
    KIV_ENTITY(ESSwitchBtn)
public:
    using ViewComponent = ESSwitchBtnViewComponent;
};

// The label sits below the button's node, so a renamed button node breaks both paths.
#define ESSwitchBtnViewComponent_ELEMENTS(X) \
    X(E, Platform::Button, E_SwitchButtonButton, "E_SwitchButton") \
    X(E, Platform::TextLabel, E_TextText, "E_SwitchButton/E_Text")
class ESSwitchBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESSwitchBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESSwitchBtnViewComponent_ELEMENTS)
};

class ESSwitchBtnSystem {
public:
    static ESSwitchBtnViewComponent* View(ESSwitchBtn& self) { return self.GetComponent<ESSwitchBtnViewComponent>(); }
    static void AddListener(ESSwitchBtn& self, ESWidgetHelper::Callback callback) {
        // Without a view component the callback is not kept for later.
        if (auto* view = View(self)) ESWidgetHelper::AddListener(view->E_SwitchButtonButton(), std::move(callback));
    }
    KIV_WIDGET_IDLE_EVENTS(ESSwitchBtn)
};

} // namespace Quarvel

/*
 * Wraps one button and its label as a stateless widget. A host supplies the click callback and
 * switches the whole widget on or off; both calls reach the nodes through the view component found
 * on the entity.
 */
#pragma once
// A plain select button; no window embeds it.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

// Declared ahead because the entity names its view type before that class is defined.
class ESSelectBtnViewComponent;

class ESSelectBtn final : public Entity {
    KIV_ENTITY(ESSelectBtn)
public:
    using ViewComponent = ESSelectBtnViewComponent;
};

// The label's path runs through the button's node, so moving or renaming that node in the layout
// affects both bindings.
#define ESSelectBtnViewComponent_ELEMENTS(X) \
    X(E, Platform::Button, E_SelectButtonButton, "E_SelectButton") \
    X(E, Platform::TextLabel, E_SelectTextText, "E_SelectButton/E_SelectText")
class ESSelectBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESSelectBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESSelectBtnViewComponent_ELEMENTS)
};

class ESSelectBtnSystem {
public:
    static ESSelectBtnViewComponent* View(ESSelectBtn& self) { return self.GetComponent<ESSelectBtnViewComponent>(); }
    static void AddListener(ESSelectBtn& self, ESWidgetHelper::Callback callback) {
        // With no view component the callback is discarded, so the view has to exist before a host
        // registers.
        if (auto* view = View(self)) ESWidgetHelper::AddListener(view->E_SelectButtonButton(), std::move(callback));
    }
    static void SetActive(ESSelectBtn& self, bool active) { ESWidgetHelper::SetRootActive(View(self), active); }
    KIV_WIDGET_IDLE_EVENTS(ESSelectBtn)
};

} // namespace Quarvel

/*
 * Gives hosts the view of the greyed look and a switch for its root, and binds no handler to the
 * button it contains.
 */
#pragma once
// The greyed claim button: it only shows, it has no click.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESGetGrayBtnViewComponent;

class ESGetGrayBtn final : public Entity {
    KIV_ENTITY(ESGetGrayBtn)
public:
    using ViewComponent = ESGetGrayBtnViewComponent;
};

// The label is a plain TextLabel under the button, not the ESTextWithShadow that the claim button
// uses, so label code written for one view does not fit the other.
#define ESGetGrayBtnViewComponent_ELEMENTS(X) \
    X(E, Platform::Button, E_GetButtonButton, "E_GetButton") \
    X(E, Platform::TextLabel, E_GetTextText, "E_GetButton/E_GetText")
class ESGetGrayBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESGetGrayBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESGetGrayBtnViewComponent_ELEMENTS)
};

class ESGetGrayBtnSystem {
public:
    static ESGetGrayBtnViewComponent* View(ESGetGrayBtn& self) { return self.GetComponent<ESGetGrayBtnViewComponent>(); }
    static void SetActive(ESGetGrayBtn& self, bool active) { ESWidgetHelper::SetRootActive(View(self), active); }
    KIV_WIDGET_IDLE_EVENTS(ESGetGrayBtn)
};

} // namespace Quarvel

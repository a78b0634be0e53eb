#pragma once
// The pay-with-money button; its host pays in its own click handler.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

#include <limits>

namespace Quarvel {

class ESMoneyBtnViewComponent;

class ESMoneyBtn final : public Entity {
    KIV_ENTITY(ESMoneyBtn)
public:
    using ViewComponent = ESMoneyBtnViewComponent;
    // The cost its text shows: a refresh with the same cost writes nothing (the text's binding
    // follows language changes by itself).
    double shownCost = std::numeric_limits<double>::quiet_NaN();
};

#define ESMoneyBtnViewComponent_ELEMENTS(X) \
    X(E, Platform::Button, E_BuyButtonButton, "E_BuyButton") \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "ES_TextWithShadow")
class ESMoneyBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESMoneyBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESMoneyBtnViewComponent_ELEMENTS)
};

class ESMoneyBtnSystem {
public:
    static ESMoneyBtnViewComponent* View(ESMoneyBtn& self) { return self.GetComponent<ESMoneyBtnViewComponent>(); }
    static void SetActive(ESMoneyBtn& self, bool active) { ESWidgetHelper::SetRootActive(View(self), active); }
    static void AddListener(ESMoneyBtn& self, ESWidgetHelper::Callback callback) {
        if (auto* view = View(self)) ESWidgetHelper::ReplaceListener(view->E_BuyButtonButton(), std::move(callback));
    }
    // Nothing to pay shows the free label.
    static void SetText(ESMoneyBtn& self, double cost);
    KIV_WIDGET_IDLE_EVENTS(ESMoneyBtn)
};

} // namespace Quarvel

#pragma once
// The pay-with-gems button; its host pays in its own click handler.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

#include <limits>

namespace Quarvel {

class ESGemBtnViewComponent;

class ESGemBtn final : public Entity {
    KIV_ENTITY(ESGemBtn)
public:
    using ViewComponent = ESGemBtnViewComponent;
    // The cost its text shows: a refresh with the same cost writes nothing (the text's binding
    // follows language changes by itself).
    double shownCost = std::numeric_limits<double>::quiet_NaN();
};

#define ESGemBtnViewComponent_ELEMENTS(X) \
    X(E, Platform::Button, E_GemButtonButton, "E_GemButton") \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "ES_TextWithShadow")
class ESGemBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESGemBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESGemBtnViewComponent_ELEMENTS)
};

class ESGemBtnSystem {
public:
    static ESGemBtnViewComponent* View(ESGemBtn& self) { return self.GetComponent<ESGemBtnViewComponent>(); }
    static void SetActive(ESGemBtn& self, bool active) { ESWidgetHelper::SetRootActive(View(self), active); }
    static void AddListener(ESGemBtn& self, ESWidgetHelper::Callback callback) {
        if (auto* view = View(self)) ESWidgetHelper::ReplaceListener(view->E_GemButtonButton(), std::move(callback));
    }
    static void SetText(ESGemBtn& self, double cost);
    KIV_WIDGET_IDLE_EVENTS(ESGemBtn)
};

} // namespace Quarvel

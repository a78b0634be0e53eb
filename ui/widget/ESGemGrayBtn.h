#pragma once
// The greyed twin of the gem button: it shows the cost and never pays.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

#include <limits>

namespace Quarvel {

class ESGemGrayBtnViewComponent;

class ESGemGrayBtn final : public Entity {
    KIV_ENTITY(ESGemGrayBtn)
public:
    using ViewComponent = ESGemGrayBtnViewComponent;
    // The cost its text shows: a refresh with the same cost writes nothing (the text's binding
    // follows language changes by itself).
    double shownCost = std::numeric_limits<double>::quiet_NaN();
};

#define ESGemGrayBtnViewComponent_ELEMENTS(X) \
    X(E, Platform::Button, E_GemGrayButtonButton, "E_GemGrayButton") \
    X(E, Platform::TextLabel, E_GemTextText, "E_GemGrayButton/E_GemText")
class ESGemGrayBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESGemGrayBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESGemGrayBtnViewComponent_ELEMENTS)
};

class ESGemGrayBtnSystem {
public:
    static ESGemGrayBtnViewComponent* View(ESGemGrayBtn& self) { return self.GetComponent<ESGemGrayBtnViewComponent>(); }
    static void SetActive(ESGemGrayBtn& self, bool active) { ESWidgetHelper::SetRootActive(View(self), active); }
    static void AddListener(ESGemGrayBtn& self, ESWidgetHelper::Callback callback) {
        if (auto* view = View(self)) ESWidgetHelper::ReplaceListener(view->E_GemGrayButtonButton(), std::move(callback));
    }
    static void SetText(ESGemGrayBtn& self, double cost);
    KIV_WIDGET_IDLE_EVENTS(ESGemGrayBtn)
};

} // namespace Quarvel

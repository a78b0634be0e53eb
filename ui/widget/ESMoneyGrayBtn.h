#pragma once
// The greyed twin of the money button: it shows the cost and never pays.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

#include <limits>

namespace Quarvel {

class ESMoneyGrayBtnViewComponent;

class ESMoneyGrayBtn final : public Entity {
    KIV_ENTITY(ESMoneyGrayBtn)
public:
    using ViewComponent = ESMoneyGrayBtnViewComponent;
    // The cost its text shows: a refresh with the same cost writes nothing (the text's binding
    // follows language changes by itself).
    double shownCost = std::numeric_limits<double>::quiet_NaN();
};

#define ESMoneyGrayBtnViewComponent_ELEMENTS(X) \
    X(E, Platform::Button, E_MoneyGrayButtonButton, "E_MoneyGrayButton") \
    X(E, Platform::TextLabel, E_MoneyTextText, "E_MoneyGrayButton/E_MoneyText") \
    X(E, Platform::TextLabel, E_LevelText, "E_Level") \
    X(E, Platform::TextLabel, E_CarPartsTextText, "E_CarPartsText")
class ESMoneyGrayBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESMoneyGrayBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESMoneyGrayBtnViewComponent_ELEMENTS)
};

class ESMoneyGrayBtnSystem {
public:
    static ESMoneyGrayBtnViewComponent* View(ESMoneyGrayBtn& self) { return self.GetComponent<ESMoneyGrayBtnViewComponent>(); }
    static void SetActive(ESMoneyGrayBtn& self, bool active) { ESWidgetHelper::SetRootActive(View(self), active); }
    static void SetText(ESMoneyGrayBtn& self, double cost);
    KIV_WIDGET_IDLE_EVENTS(ESMoneyGrayBtn)
};

} // namespace Quarvel

/*
 * Shows the player's money in one label, read anew from the scene at each Refresh. The bar keeps
 * no amount and does not watch for changes, so code that changes the money must have Refresh
 * called to show it. Showing the bar does this once.
 */
#pragma once
// The money counter of the currency bar; flying money aims at its icon.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESMoneyBarViewComponent;

class ESMoneyBar final : public Entity {
    KIV_ENTITY(ESMoneyBar)
public:
    using ViewComponent = ESMoneyBarViewComponent;
};

#define ESMoneyBarViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_MoneyIconImage, "E_MoneyIcon") \
    X(E, Platform::TextLabel, E_MoneyTextText, "E_MoneyText")
class ESMoneyBarViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESMoneyBarViewComponent)
    KIV_VIEW_ELEMENTS(ESMoneyBarViewComponent_ELEMENTS)
};

class ESMoneyBarSystem {
public:
    static ESMoneyBarViewComponent* View(ESMoneyBar& self) { return self.GetComponent<ESMoneyBarViewComponent>(); }
    static void SetActive(ESMoneyBar& self, bool active) { ESWidgetHelper::SetRootActive(View(self), active); }
    // Writes the player's money, abbreviated, in the money format.
    static void Refresh(ESMoneyBar& self);
    // Only refreshes; the context is not used, since the amount comes from the bar's own scene.
    static KivTask<> ShowWindowAsync(ESMoneyBar& self, Entity* context);
    KIV_WIDGET_IDLE_REGISTER(ESMoneyBar)
};

} // namespace Quarvel

/*
 * The entity carries no fields of its own: the three faces hang on its view component, which the
 * static functions of ESForgingBtnSystem fetch anew on each call. RegisterUIEvent wires the taps
 * to OnBuy and OnAd, whose successful paths both end in DrawItem. Refresh picks the face to show
 * from the board, the price and the advert state.
 */
#pragma once
// The draw button of the merge window: pays the draw cost in money, or watches an advert, and draws
// a part into the board's first empty cell.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESMoneyBtn.h"
#include "ui/widget/ESMoneyGrayBtn.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class MergeGrid;
class ESForgingBtnViewComponent;

class ESForgingBtn final : public Entity {
    KIV_ENTITY(ESForgingBtn)
public:
    using ViewComponent = ESForgingBtnViewComponent;
};

#define ESForgingBtnViewComponent_ELEMENTS(X)                                      \
    X(ES, ::Quarvel::ESMoneyBtn, ESMoneyBtn, "ES_MoneyBtn")                        \
    X(ES, ::Quarvel::ESAdGetBtn, ESAdGetBtn, "ES_AdGetBtn")                        \
    X(ES, ::Quarvel::ESMoneyGrayBtn, ESMoneyGrayBtn, "ES_MoneyGrayBtn")
class ESForgingBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESForgingBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESForgingBtnViewComponent_ELEMENTS)
};

class ESForgingBtnSystem {
public:
    // RegisterUIEvent and Refresh do nothing while this yields null.
    static ESForgingBtnViewComponent* View(ESForgingBtn& self) { return self.GetComponent<ESForgingBtnViewComponent>(); }
    static void RegisterUIEvent(ESForgingBtn& self);
    static KivTask<> ShowWindowAsync(ESForgingBtn& self, Entity* context);
    // Takes Refs because the draw is awaited: the button is tested for disposal before it is
    // touched again.
    static KivTask<> DrawItem(Ref<ESForgingBtn> self, Ref<MergeGrid> grid);
    static void OnBuy(ESForgingBtn& self);
    static void OnAd(ESForgingBtn& self);
    static void SetActive(ESForgingBtn& self, bool active);
    static void Refresh(ESForgingBtn& self);
};

} // namespace Quarvel

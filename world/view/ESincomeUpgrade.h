/*
 * Offers one income level-up through several buttons and a locked panel. Refresh reads the cost
 * and the conditions afresh and decides which button shows; RegisterUIEvent ties the money and
 * advert buttons to OnMoney and OnAd. Neither click handler calls Refresh, so the buttons follow a
 * new level only when Refresh is called again.
 */
#pragma once
// The income level-up control: paid with money, or with a rewarded advert when money is short.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESMoneyBtn.h"
#include "ui/widget/ESMoneyGrayBtn.h"
#include "ui/window/UIViewComponent.h"

#include <limits>

namespace Quarvel {

class ESincomeUpgradeViewComponent;

// The remembered cost starts as NaN, which compares unequal to every number, so no real cost, not
// even 0, can pass for one already shown.
class ESincomeUpgrade final : public Entity {
    KIV_ENTITY(ESincomeUpgrade)
public:
    using ViewComponent = ESincomeUpgradeViewComponent;
    // The level-up cost its locked text shows; refreshed on every money change, rewritten only
    // when the cost changes.
    double shownCost = std::numeric_limits<double>::quiet_NaN();
};

// The cost text lies inside the locked panel, so hiding EG_LockedGray hides the gray image and the
// text with it.
#define ESincomeUpgradeViewComponent_ELEMENTS(X)                                   \
    X(ES, ::Quarvel::ESMoneyBtn, ESMoneyBtn, "ES_MoneyBtn")                        \
    X(ES, ::Quarvel::ESMoneyGrayBtn, ESMoneyGrayBtn, "ES_MoneyGrayBtn")            \
    X(ES, ::Quarvel::ESAdGetBtn, ESAdGetBtn, "ES_AdGetBtn")                        \
    X(EG, Platform::RectTransform, EG_LockedGray, "EG_LockedGray")                 \
    X(E, Platform::Image, E_GrayImage, "EG_LockedGray/E_Gray")                     \
    X(E, Platform::TextLabel, E_MoneyTextText, "EG_LockedGray/E_Gray/E_MoneyText")
class ESincomeUpgradeViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESincomeUpgradeViewComponent)
    KIV_VIEW_ELEMENTS(ESincomeUpgradeViewComponent_ELEMENTS)
};

class ESincomeUpgradeSystem {
public:
    static ESincomeUpgradeViewComponent* View(ESincomeUpgrade& self) { return self.GetComponent<ESincomeUpgradeViewComponent>(); }
    static void RegisterUIEvent(ESincomeUpgrade& self);
    static KivTask<> ShowWindowAsync(ESincomeUpgrade& self, Entity* context);
    static void Refresh(ESincomeUpgrade& self);
    static void OnMoney(ESincomeUpgrade& self);
    static void OnAd(ESincomeUpgrade& self);
};

} // namespace Quarvel

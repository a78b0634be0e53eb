/*
 * Declares the window entity, its view elements and the static system that drives them; the
 * handler at the end hands registration and showing to the window framework as template arguments.
 * The entity keeps only what was last drawn, which each show compares with the current values.
 */
#pragma once
// The offline-revenue notice: the amount earned away, taken plainly or multiplied by an advert.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

namespace Quarvel {

class UIOfflineRevenueViewComponent;

class UIOfflineRevenue final : public Entity {
    KIV_ENTITY(UIOfflineRevenue)
public:
    using ViewComponent = UIOfflineRevenueViewComponent;
    // What the texts show, so a show with nothing changed rewrites nothing.
    double shownReward = -1;
    // Bit 1 is set when adverts are enabled and bit 2 when a ticket is held, so real values run
    // from 0 to 3. The starting -1 matches none of them and forces the first draw.
    int shownAdState = -1;
};

// Each row gives kind, type, accessor name and node path. The widget types are fully qualified
// because their accessors bear the same names and would hide them inside the class.
#define UIOfflineRevenueViewComponent_ELEMENTS(X) \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg") \
    X(E, Platform::Image, E_BottonBgImage, "Panel/E_Bg/E_BottonBg") \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "Panel/E_Bg/ES_TextWithShadow") \
    X(E, Platform::Image, E_BigImageImage, "Panel/MiddleArea/E_BigImage") \
    X(E, Platform::TextLabel, E_DescText, "Panel/MiddleArea/E_Desc") \
    X(E, Platform::TextLabel, E_MoneyTextText, "Panel/MiddleArea/E_MoneyText") \
    X(E, Platform::Image, E_BrightImage, "Panel/MiddleArea/E_Bright") \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "Panel/Btn/ES_GetBtn") \
    X(ES, ::Quarvel::ESAdGetBtn, ESAdGetBtn, "Panel/Btn/ES_AdGetBtn")
class UIOfflineRevenueViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIOfflineRevenueViewComponent)
    KIV_VIEW_ELEMENTS(UIOfflineRevenueViewComponent_ELEMENTS)
};

class UIOfflineRevenueSystem {
public:
    // Null while the view component is absent, so callers test it before use.
    static UIOfflineRevenueViewComponent* View(UIOfflineRevenue& self) { return self.GetComponent<UIOfflineRevenueViewComponent>(); }
    static void RegisterUIEvent(UIOfflineRevenue& self);
    static KivTask<> ShowWindowAsync(Ref<UIOfflineRevenue> self);
    static void OnGetReward(UIOfflineRevenue& self);
    static void OnGetAdReward(UIOfflineRevenue& self);
    // Pays the multiplied amount, so it belongs in the advert's callback and not in a click
    // handler.
    static void ShowRewardSuccess(UIOfflineRevenue& self);
    static void FlyParticle(UIOfflineRevenue& self);
    static void OnClose(UIOfflineRevenue& self);
    static void OnHide(UIOfflineRevenue&) {}
};

class UIOfflineRevenueEventHandler final
    : public UIWindowEventHandler<UIOfflineRevenue, UIOfflineRevenueViewComponent, UIWindowType::Other,
                                  &UIOfflineRevenueSystem::RegisterUIEvent, &UIOfflineRevenueSystem::ShowWindowAsync> {};

} // namespace Quarvel

#pragma once
// The strip at the top of the screen: money, gems, fuel and ad tickets, and the settings button.
// It keeps no state: each currency change refreshes its counter.
#include "ads/view/ESAdTicketBar.h"
#include "blocks/values/CurrencyComponent.h"
#include "blocks/values/NumericWatcherComponent.h"
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "stages/StageEvents.h"
#include "ui/widget/ESDiamondBar.h"
#include "ui/widget/ESMoneyBar.h"
#include "ui/widget/ESSettingBtn.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"
#include "world/view/ESPhysicalStrengthBar.h"
#include "world/PetrolComponent.h"

namespace Quarvel {

class UICurrencyBarViewComponent;

class UICurrencyBar final : public Entity {
    KIV_ENTITY(UICurrencyBar)
public:
    UICurrencyBarViewComponent* View() { return GetComponent<UICurrencyBarViewComponent>(); }
};

#define UICurrencyBarViewComponent_ELEMENTS(X)                                                  \
    X(ES, ::Quarvel::ESMoneyBar, ESMoneyBar, "Panel/EG_Content/ES_MoneyBar")                    \
    X(ES, ::Quarvel::ESDiamondBar, ESDiamondBar, "Panel/EG_Content/ES_DiamondBar")              \
    X(ES, ::Quarvel::ESPhysicalStrengthBar, ESPhysicalStrengthBar, "Panel/EG_Content/ES_PhysicalStrengthBar") \
    X(ES, ::Quarvel::ESAdTicketBar, ESAdTicketBar, "Panel/ES_AdTicketBar")                      \
    X(ES, ::Quarvel::ESSettingBtn, ESSettingBtn, "Panel/ES_SettingBtn")                         \
    X(EG, Platform::RectTransform, EG_Content, "Panel/EG_Content")                              \
    X(E, Platform::Image, E_CurrencyBarBgImage, "Panel/E_CurrencyBarBg")
class UICurrencyBarViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UICurrencyBarViewComponent)
    KIV_VIEW_ELEMENTS(UICurrencyBarViewComponent_ELEMENTS)
};

class UICurrencyBarSystem {
public:
    static constexpr int64_t LayoutDelayMilliseconds = 30;

    static void RegisterUIEvent(UICurrencyBar& self);
    static KivTask<> ShowWindowAsync(UICurrencyBar& self, Entity* context);
    static void Refresh(UICurrencyBar& self);
    // Gems, money and tickets: the bar's refresh without its fuel.
    static void RefreshCounters(UICurrencyBar& self);
    static void RefreshMoney(UICurrencyBar& self);
    // Then the layout, 30 ms later: the gem text's width can change it.
    static void RefreshGem(UICurrencyBar& self);
    static void RefreshPhysicalStrength(UICurrencyBar& self);
    static void RefreshAdTicket(UICurrencyBar& self);
    // The gem bar's rectangle, then the content group's.
    static KivTask<> RefreshContentSize(Ref<UICurrencyBar> self);
    // 30 ms on the unscaled clock, then a layout rebuild of the rectangle; nothing when the
    // window or the rectangle is gone by then.
    static KivTask<> RefreshContentSize(Ref<UICurrencyBar> self, Platform::Handle<Platform::Node> rect);
    // Ignored during a drag; else a vibration, the button sound and the settings window.
    static void OnSetting(UICurrencyBar& self);
    // The currency bar of the client scene of `entity`, when it exists.
    static UICurrencyBar* Find(const Entity& entity);
};

class UICurrencyBarEventHandler final
    : public UIWindowEventHandler<UICurrencyBar, UICurrencyBarViewComponent, UIWindowType::Fixed,
                                  &UICurrencyBarSystem::RegisterUIEvent, &UICurrencyBarSystem::ShowWindowAsync> {};

class MoneyRefreshEventUICurrencyBarRefresh final : public AEvent<MoneyRefreshEvent> {
protected:
    KivTask<> Run(EntityScene& scene, MoneyRefreshEvent a) override;
};

class NumericWatcherCurrencyBarGemViewRefresh final : public INumericWatcher {
public:
    void Run(const NumericChange& change) override;
};

class PetrolChangeEventUICurrencyRefresh final : public AEvent<PetrolChangeEvent> {
protected:
    KivTask<> Run(EntityScene& scene, PetrolChangeEvent a) override;
};

class ActiveChapterComponentEventUICurrencyRefresh final : public AEvent<ActiveChapterComponentEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ActiveChapterComponentEvent a) override;
};

} // namespace Quarvel

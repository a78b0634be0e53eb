#pragma once
// The rest break before an interstitial: it shows a reward worth some seconds of income, and when
// its countdown of game time ends or the player claims, it asks for the interstitial, pays the
// reward whatever the advert does, and closes.
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "tables/CurrencyInfo.h"
#include "ui/widget/ESGetBtn.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"
#include "ui/window/UIWindowEventHandler.h"

#include <memory>

namespace Quarvel {

class UIRestViewComponent;
struct DocCurrency;

class UIRest final : public Entity, public IUpdate, public IDestroy {
    KIV_ENTITY(UIRest)
public:
    using ViewComponent = UIRestViewComponent;
    std::shared_ptr<KivCancellationToken> cancellationToken; // renewed at each opening
    float duration = 0;  // s
    float countTime = 0; // s
    bool isStart = false;
    CurrencyInfo shownReward;   // the amount its text shows, so an unchanged one is not formatted again
    bool hasShownReward = false;
};

#define UIRestViewComponent_ELEMENTS(X)                                           \
    X(E, Platform::Image, E_BlackBgImage, "E_BlackBg")                            \
    X(E, Platform::Image, E_BottonBgImage, "Panel/E_Bg/E_BottonBg")               \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "Panel/E_Bg/ES_TextWithShadow") \
    X(E, Platform::Image, E_RewardIconImage, "Panel/MiddleArea/E_RewardIcon")     \
    X(E, Platform::TextLabel, E_MoneyTextText, "Panel/MiddleArea/E_MoneyText")    \
    X(ES, ::Quarvel::ESGetBtn, ESGetBtn, "Panel/ES_GetBtn")
class UIRestViewComponent final : public UIViewComponent, public IAwake<>, public IDestroy {
    KIV_ENTITY(UIRestViewComponent)
    KIV_VIEW_ELEMENTS(UIRestViewComponent_ELEMENTS)
};

class UIRestSystem {
public:
    static constexpr int FlyIcons = 5;

    static UIRestViewComponent* View(UIRest& self) { return self.GetComponent<UIRestViewComponent>(); }
    static void RegisterUIEvent(UIRest& self);
    static KivTask<> ShowWindowAsync(Ref<UIRest> self);
    // Fills the window and starts the countdown.
    static void Refresh(UIRest& self);
    // Ends the break: asks for the interstitial when one can show, then pays.
    static void OnOpenAd(UIRest& self);
    static bool CanShowInterstitialAD();
    static KivTask<> OnGet(Ref<UIRest> self);
    static void OnClose(UIRest& self);
    // What the break pays for `income` per second: money is the row's amount of seconds of income,
    // a gem row its own amount; saturated, never wrapped. Nothing for another kind.
    static CurrencyInfo Reward(const DocCurrency& row, double income);

    class UIRestUpdateSystem final : public UpdateSystem<UIRest> {
    protected:
        void Update(UIRest& self) override;
    };
    class UIRestDestroySystem final : public DestroySystem<UIRest> {
    protected:
        void Destroy(UIRest& self) override;
    };
};

class UIRestEventHandler final : public UIWindowEventHandler<UIRest, UIRestViewComponent, UIWindowType::Other,
                                                             &UIRestSystem::RegisterUIEvent, &UIRestSystem::ShowWindowAsync> {};

} // namespace Quarvel

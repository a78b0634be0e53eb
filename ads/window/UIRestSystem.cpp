/*
 * Runs a rest window that offers a currency reward and claims it on a button press or when its
 * count-down ends. Showing the window renews its cancellation token, then Refresh prices the
 * reward, writes its text and arms the timer. Update adds time until the duration is reached, and
 * both it and the button lead to OnOpenAd, which asks for an interstitial where one may show and
 * then starts OnGet. OnGet pays the currency and finishes in OnClose, which cancels the token and
 * hides the window.
 */
#include "ads/window/UIRest.h"

#include "ads/ADSdkWrapper.h"
#include "ads/AdComponent.h"
#include "ads/AdInterstitialLoopComponent.h"
#include "ads/view/AdInterstitialViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/TimeScaleComponent.h"
#include "tables/NumberUnitConversion.h"
#include "tables/Tables.h"
#include "ui/RichTextHelper.h"
#include "ui/media/ParticleHelper.h"
#include "ui/window/UIComponent.h"
#include "world/view/CurrencyBarFlyTarget.h"

#include <cmath>
#include <limits>

namespace Quarvel {

namespace {

const DocAdConfig& Config() { return ItemHelper::LoadedTables().TbAdConfig; }

int32_t SaturatedInt(double value) {
    if (!(value > 0)) return 0; // NaN and negatives pay nothing
    // The bound is tested before the cast, because converting a double outside the int32_t range
    // is undefined: 3e9 gives 2147483647, while 2.9 is cut to 2.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

double Income(UIRest& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    return client == nullptr ? 0 : NumericHelper::GetPerSecondIncome(*client);
}

bool Running(const UIRest& self) {
    return self.isStart && self.cancellationToken && !self.cancellationToken->IsDispose();
}

void ShowReward(UIRestViewComponent& view, const CurrencyInfo& reward) {
    if (reward.type == CurrencyType::Gem)
        RichTextHelper::SetTextL10N(view.E_MoneyTextText(), "字体格式/赛币", {std::to_string(reward.value)});
    else
        RichTextHelper::SetTextL10N(view.E_MoneyTextText(), "字体格式/金币2",
                                    {NumberUnitConversion::ToUnit(reward.doubleValue, 1000, 3)});
}

} // namespace

// Money scales with income: a row value of 600 at an income of 50 pays 30000. Gems ignore income
// and pay the row's own count, and any other row type gives a default CurrencyInfo.
CurrencyInfo UIRestSystem::Reward(const DocCurrency& row, double income) {
    if (row.Type == CurrencyType::Money) {
        double amount = row.Info.doubleValue * income;
        // An overflow to infinity becomes the largest double. NaN and negative products become 0,
        // since NaN fails the comparison with 0.
        if (!std::isfinite(amount) || amount < 0) amount = amount > 0 ? std::numeric_limits<double>::max() : 0;
        return CurrencyInfo{CurrencyType::Money, amount, 0};
    }
    if (row.Type == CurrencyType::Gem) return CurrencyInfo{CurrencyType::Gem, 0, SaturatedInt(row.Info.value)};
    return CurrencyInfo{};
}

void UIRestSystem::RegisterUIEvent(UIRest& self) {
    UIRestViewComponent* view = View(self);
    ESGetBtn* claim = view == nullptr ? nullptr : view->ESGetBtn();
    if (claim == nullptr) return;
    // The listener can run long after this call returns, so it captures a Ref and asks IsDisposed
    // before using the window.
    Ref<UIRest> window(self);
    ESGetBtnSystem::AddListener(*claim, [window] {
        if (!window->IsDisposed()) OnOpenAd(*window);
    });
}

KivTask<> UIRestSystem::ShowWindowAsync(Ref<UIRest> self) {
    // Renewed before Refresh sets isStart: OnClose cancelled the token of the last showing, and
    // Running needs one that is not disposed.
    KivCancellationToken::Renew(self->cancellationToken);
    Refresh(*self);
    co_return;
}

void UIRestSystem::Refresh(UIRest& self) {
    const DocCurrency& row = Config().HaveARestRewardValue;
    const CurrencyInfo reward = Reward(row, Income(self));
    if (UIRestViewComponent* view = View(self)) {
        if (ESGetBtn* claim = view->ESGetBtn()) ESGetBtnSystem::SetActive(*claim, true);
        // Formatting makes new texts: an amount already shown is left as it stands.
        if (!self.hasShownReward || !(self.shownReward == reward)) ShowReward(*view, reward);
        // Recorded only when a view took the text, so a reward priced without a view is still
        // written once there is one.
        self.shownReward = reward;
        self.hasShownReward = true;
    }
    // Dividing as a float keeps the fraction: 2500 gives 2.5.
    self.duration = static_cast<float>(Config().HaveARestDuration) / 1000.0f;
    self.countTime = 0;
    self.isStart = true;
}

void UIRestSystem::OnOpenAd(UIRest& self) {
    // Cleared first, so Update cannot reach its timeout again while this claim is under way.
    self.isStart = false;
    AdInterstitialViewComponent* view = AdInterstitialViewComponentSystem::Current();
    if (CanShowInterstitialAD() && view != nullptr) {
        AdInterstitialViewComponentSystem::RealShowInterstitial(*view);
    } else if (AdInterstitialLoopComponent* loop = AdInterstitialLoopComponentSystem::Current()) {
        // No advert follows: the count-down starts again in full, as after a closed advert,
        // or the pacing would stall until some other advert ended.
        AdInterstitialLoopComponentSystem::ReStart(*loop);
    }
    // Payment does not wait for the advert or depend on it: OnGet starts after either branch, and
    // also when neither applies.
    OnGet(Ref<UIRest>(self)).Coroutine();
}

bool UIRestSystem::CanShowInterstitialAD() {
    const AdComponent* ad = AdComponent::Instance;
    return ADSdkWrapper::IsInterstitialADReady() && ad != nullptr && AdComponentSystem::IsInterstitialAdEnable(*ad);
}

KivTask<> UIRestSystem::OnGet(Ref<UIRest> self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
    // Priced afresh from the income at claim time; shownReward serves only the text.
    const CurrencyInfo reward = Reward(Config().HaveARestRewardValue, Income(*self));
    UIRestViewComponent* view = View(*self);
    ESGetBtn* claim = view == nullptr ? nullptr : view->ESGetBtn();
    auto* claimView = claim == nullptr ? nullptr : ESGetBtnSystem::View(*claim);
    // The flying icons are decoration: a missing button view skips them, and the payment below
    // needs only the client scene.
    if (client != nullptr && claimView != nullptr && claimView->uiTransform) {
        const Platform::Vec3 start = claimView->uiTransform->Position();
        const Platform::Vec3 end = CurrencyBarFlyTarget::Money(*client, start);
        ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), start, end, FlyIcons,
                                        reward.type == CurrencyType::Gem ? CurrencyType::Gem : CurrencyType::Money)
            .Coroutine();
    }
    if (client != nullptr && reward.type != CurrencyType::None) NumericHelper::AddCurrency(*client, reward);
    OnClose(*self);
    co_return;
}

void UIRestSystem::OnClose(UIRest& self) {
    if (self.cancellationToken) self.cancellationToken->Cancel();
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    if (auto* windows = client == nullptr ? nullptr : client->GetComponent<UIComponent>())
        UIComponentSystem::HideWindow(*windows, &UIRest::StaticType());
}

void UIRestSystem::UIRestUpdateSystem::Update(UIRest& self) {
    if (!Running(self)) return;
    const TimeScaleComponent* time = TimeScaleComponent::Instance;
    // Without a time component nothing is added, so a positive duration is not reached and the
    // button remains the way to claim.
    if (time != nullptr) self.countTime += TimeScaleComponentSystem::GetDeltaTime(*time);
    if (self.countTime < self.duration) return;
    self.countTime = 0;
    OnOpenAd(self);
}

void UIRestSystem::UIRestDestroySystem::Destroy(UIRest& self) {
    if (self.cancellationToken) self.cancellationToken->Cancel();
    // Dropping the token as well as clearing isStart makes Running false on both counts.
    self.cancellationToken.reset();
    self.isStart = false;
}

} // namespace Quarvel

/*
 * Shows the pending offline reward and pays it out. The plain button claims at once, the advert
 * button only in the callback passed to the advert view; both then send money icons flying and
 * close the window. The amounts come from OfflineRevenueComponent, and this code only formats
 * them.
 */
#include "world/window/UIOfflineRevenue.h"

#include "ads/AdComponent.h"
#include "ads/AdTicketComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/EntitySceneHelper.h"
#include "tables/NumberUnitConversion.h"
#include "tables/Tables.h"
#include "ui/media/ParticleHelper.h"
#include "ui/RichTextHelper.h"
#include "ui/window/UIWindowClose.h"
#include "world/view/CurrencyBarFlyTarget.h"
#include "world/OfflineRevenueComponent.h"

namespace Quarvel {

namespace {

// The number of icons is the same for any reward, large or small.
constexpr int FlyMoneyCount = 10;

// Shared by the plain and the advert amount, so both are written in the same style.
std::string Amount(double value) { return NumberUnitConversion::ToUnit(value, 1000, 3); }

} // namespace

void UIOfflineRevenueSystem::RegisterUIEvent(UIOfflineRevenue& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    // The listeners hold a Ref and test it, because a button may still fire after the window has
    // been disposed.
    Ref<UIOfflineRevenue> window(self);
    if (ESGetBtn* plain = view->ESGetBtn()) ESGetBtnSystem::AddListener(*plain, [window] {
        if (!window->IsDisposed()) OnGetReward(*window);
    });
    if (ESAdGetBtn* ad = view->ESAdGetBtn()) ESAdGetBtnSystem::AddListener(*ad, [window] {
        if (!window->IsDisposed()) OnGetAdReward(*window);
    });
}

KivTask<> UIOfflineRevenueSystem::ShowWindowAsync(Ref<UIOfflineRevenue> self) {
    auto* view = View(*self);
    OfflineRevenueComponent* offline = OfflineRevenueComponentSystem::Current();
    if (view == nullptr || offline == nullptr) co_return;
    const double reward = OfflineRevenueComponentSystem::GetRewardValue(*offline);
    // Packed into one number so a single comparison notices a change in either flag: adverts with
    // a ticket give 3, adverts without one give 1. The advert button below looks at the first bit
    // only.
    const int adState = (AdComponentSystem::IsAdEnable() ? 1 : 0) + (AdTicketComponentSystem::HasAdTicket() ? 2 : 0);
    if (reward == self->shownReward && adState == self->shownAdState) co_return;
    self->shownReward = reward;
    self->shownAdState = adState;
    if (auto* money = view->E_MoneyTextText()) money->SetText(Amount(reward));
    if (ESAdGetBtn* ad = view->ESAdGetBtn()) {
        ESAdGetBtnSystem::SetActive(*ad, (adState & 1) != 0);
        ESAdGetBtnSystem::SetText(*ad, Amount(OfflineRevenueComponentSystem::GetAdRewardValue(*offline)));
        if (auto* adView = ESAdGetBtnSystem::View(*ad))
            RichTextHelper::SetTextL10N(adView->E_x3TextText(), "字体格式/倍数", {OfflineRevenueComponentSystem::GetOfflineAdMul()});
    }
}

void UIOfflineRevenueSystem::OnGetReward(UIOfflineRevenue& self) {
    if (OfflineRevenueComponent* offline = OfflineRevenueComponentSystem::Current()) {
        // With adverts removed there is no advert button: the plain claim pays the multiplied amount.
        if (AdComponentSystem::IsAdEnable()) OfflineRevenueComponentSystem::ClaimReward(*offline);
        else OfflineRevenueComponentSystem::ClaimAdReward(*offline);
    }
    // Must come before OnClose, since the flight starts from the position of the money text in
    // this window.
    FlyParticle(self);
    OnClose(self);
}

void UIOfflineRevenueSystem::OnGetAdReward(UIOfflineRevenue& self) {
    AdViewComponent* ads = AdViewComponentSystem::Current();
    // Leaves the window open, so the reward can still be claimed with the plain button.
    if (ads == nullptr) return;
    Ref<UIOfflineRevenue> window(self);
    const std::string& eventName = ItemHelper::LoadedTables().TbAdEventConfig.OfflineRevenueReward;
    // The callback can run long after the click, so it captures the Ref and not the reference
    // passed in.
    AdViewComponentSystem::ShowRewarded(*ads, eventName, [window] {
        if (!window->IsDisposed()) ShowRewardSuccess(*window);
    }, nullptr, true);
}

void UIOfflineRevenueSystem::ShowRewardSuccess(UIOfflineRevenue& self) {
    if (OfflineRevenueComponent* offline = OfflineRevenueComponentSystem::Current())
        OfflineRevenueComponentSystem::ClaimAdReward(*offline);
    FlyParticle(self);
    OnClose(self);
}

void UIOfflineRevenueSystem::FlyParticle(UIOfflineRevenue& self) {
    auto* view = View(self);
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    auto* money = view != nullptr ? view->E_MoneyTextText() : nullptr;
    if (client == nullptr || money == nullptr) return;
    const Platform::Vec3 start = money->GetNode().Position();
    const Platform::Vec3 end = CurrencyBarFlyTarget::Money(*client, start);
    // Not awaited, and tied to the client scene instead of the window, so the flight does not
    // depend on the window that closes right after.
    ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), start, end, FlyMoneyCount, CurrencyType::Money).Coroutine();
}

void UIOfflineRevenueSystem::OnClose(UIOfflineRevenue& self) {
    HideOwnWindow(self);
}

} // namespace Quarvel

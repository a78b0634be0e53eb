/*
 * Runs the petrol offer widget from display to payment. ShowWindow binds the store's offer and
 * Refresh draws it; the per-frame RefreshText then compares a packed state number with the one on
 * screen and redraws only on a difference. A tap on either button goes through OnPetrolTradeAdItem
 * to a rewarded advert, whose success starts ClaimReward. Because time passes during the advert
 * and the pop-up, the callbacks hold Refs and the offer is checked again before it pays.
 */
#include "world/view/ESGetGasItemAd.h"

#include "ads/AdComponent.h"
#include "ads/AdTicketComponent.h"
#include "ads/view/AdViewComponent.h"
#include "ads/PetrolTradeComponent.h"
#include "blocks/items/ItemHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "tables/L10NHelper.h"
#include "tables/Tables.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIComponent.h"
#include "world/view/ESPhysicalStrengthBar.h"
#include "world/window/UIGetGasItem.h"
#include "ui/window/UIShown.h"

namespace Quarvel {

namespace {

std::string ClaimsText(const PetrolTradeAdItem& offer) {
    return std::to_string(offer.claimedRewardTimes) + "/" + std::to_string(PetrolTradeAdItemSystem::GetMaxTimes(offer));
}

// The conditions leave exactly one of four parts active: sold out when no claim is left, the timer
// while a cool-down runs, otherwise the advert button if adverts are enabled or the free button if
// not.
void RefreshButtons(ESGetGasItemAdViewComponent& view, const PetrolTradeAdItem& offer) {
    const bool ads = AdComponentSystem::IsAdEnable();
    const bool left = PetrolTradeAdItemSystem::CanClaimReward(offer);
    const bool coolDown = PetrolTradeAdItemSystem::HasTimer(offer);
    if (ESAdGetBtn* ad = view.ESAdGetBtn()) {
        ESAdGetBtnSystem::SetActive(*ad, ads && left && !coolDown);
        ESAdGetBtnSystem::SetText(*ad, ClaimsText(offer));
    }
    if (ESGetBtn* free = view.ESGetBtn()) {
        ESGetBtnSystem::SetActive(*free, left && !coolDown && !ads);
        auto* freeView = ESGetBtnSystem::View(*free);
        if (ESTextWithShadow* label = freeView != nullptr ? freeView->ESTextWithShadow() : nullptr)
            ESTextWithShadowSystem::SetText(*label, L10NHelper::GetValue("免费按钮/描述") + " (" + ClaimsText(offer) + ")");
    }
    SetShown(view.EG_SoldOutRect(), !left);
    SetShown(view.EG_Time_BgRect(), left && coolDown);
}

void RefreshAmounts(ESGetGasItemAdViewComponent& view, const PetrolTradeAdItem& offer) {
    ESDiscountDoubleText* amounts = view.ESDiscountDoubleText();
    auto* amountView = amounts != nullptr ? ESDiscountDoubleTextSystem::View(*amounts) : nullptr;
    if (amountView == nullptr) return;
    // The original amount is hidden up front because the widget is reused: only a first claim
    // writes it again, and a later claim must not leave the old one on screen.
    if (auto* origin = amountView->E_OriginTextText(); origin != nullptr && origin->GetNode().ActiveSelf())
        origin->GetNode().SetActive(false);
    if (PetrolTradeAdItemSystem::IsFirst(offer)) {
        ESDiscountDoubleTextSystem::SetDoubleText(*amounts, PetrolTradeAdItemSystem::GetFirstTimeRewardValue(offer));
        ESDiscountDoubleTextSystem::SetOriginText(*amounts, PetrolTradeAdItemSystem::GetOriginRewardValue(offer));
    } else {
        ESDiscountDoubleTextSystem::SetDoubleText(*amounts, PetrolTradeAdItemSystem::GetOriginRewardValue(offer));
    }
}

// Everything the buttons and amounts are drawn from, in one number.
int64_t State(const PetrolTradeAdItem& offer) {
    // The fields take 16 + 16 + 24 + 3 = 59 bits, so the result is never negative and cannot equal
    // the -1 that means nothing is shown yet.
    int64_t state = offer.claimedRewardTimes & 0xFFFF;
    state = state << 16 | (PetrolTradeAdItemSystem::GetMaxTimes(offer) & 0xFFFF);
    state = state << 24 | (PetrolTradeAdItemSystem::GetOriginRewardValue(offer) & 0xFFFFFF);
    // The low three bits are flags: a running timer with adverts enabled and no ticket gives 4 + 2
    // + 0 = 6.
    state = state << 3 | (PetrolTradeAdItemSystem::HasTimer(offer) ? 4 : 0) | (AdComponentSystem::IsAdEnable() ? 2 : 0) |
            (AdTicketComponentSystem::HasAdTicket() ? 1 : 0);
    return state;
}

} // namespace

// A disposed offer counts as absent, so callers need only a null check.
PetrolTradeAdItem* ESGetGasItemAdSystem::StoreOffer(const Entity& anyEntity) {
    PetrolTradeAdItem* offer = PetrolTradeComponentSystem::Offer(ClientSceneManagerComponentSystem::ClientScene(anyEntity));
    return offer != nullptr && !offer->IsDisposed() ? offer : nullptr;
}

void ESGetGasItemAdSystem::ShowWindow(ESGetGasItemAd& self) {
    PetrolTradeAdItem* offer = StoreOffer(self);
    // Two offers could pack to the same state number, so a change of offer forces a redraw.
    if (offer != self.data.get()) self.shownState = -1;
    self.data = offer != nullptr ? Ref<PetrolTradeAdItem>(*offer) : nullptr;
    Refresh(self);
}

void ESGetGasItemAdSystem::RegisterUIEvent(ESGetGasItemAd& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    Ref<ESGetGasItemAd> widget(self);
    // The listener can outlive the widget's use, so it holds a Ref and checks for disposal before
    // acting.
    auto onTap = [widget] {
        if (!widget->IsDisposed()) OnPetrolTradeAdItem(*widget);
    };
    if (ESAdGetBtn* ad = view->ESAdGetBtn()) ESAdGetBtnSystem::AddListener(*ad, onTap);
    if (ESGetBtn* free = view->ESGetBtn()) ESGetBtnSystem::AddListener(*free, onTap);
}

// Both buttons arrive here, so the free one also goes through ShowRewarded and does nothing
// without an AdViewComponent.
void ESGetGasItemAdSystem::OnPetrolTradeAdItem(ESGetGasItemAd& self) {
    if (!self.data || !PetrolTradeAdItemSystem::CanClaimReward(*self.data)) return;
    AdViewComponent* ads = AdViewComponentSystem::Current();
    if (ads == nullptr) return;
    Ref<ESGetGasItemAd> widget(self);
    const std::string& eventName = ItemHelper::LoadedTables().TbAdEventConfig.PetrolTradeAdItemReward;
    AdViewComponentSystem::ShowRewarded(*ads, eventName, [widget] {
        if (!widget->IsDisposed()) ClaimReward(widget).Coroutine();
    }, nullptr, true);
}

KivTask<> ESGetGasItemAdSystem::ClaimReward(Ref<ESGetGasItemAd> self) {
    Ref<PetrolTradeAdItem> offer = self->data;
    // Checked again because the offer may have changed while the advert played.
    if (!offer || !PetrolTradeAdItemSystem::CanClaimReward(*offer)) co_return;
    // Read before the claim, so the pop-up shows what this claim pays and not what the offer would
    // pay after it.
    const int32_t amount = PetrolTradeAdItemSystem::GetRewardValue(*offer);
    // Paid on the advert's success, so a game closed on the pop-up keeps what the advert earned.
    if (!PetrolTradeAdItemSystem::ClaimReward(*offer)) co_return;
    Refresh(*self);
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
    auto* windows = client != nullptr ? client->GetComponent<UIComponent>() : nullptr;
    if (windows == nullptr) co_return;
    // After this wait only the window and the local amount are used, since the widget may be gone
    // by then. If no window comes back, the claim still stands.
    UIWindow* window = co_await UIComponentSystem::ShowWindow<UIGetGasItem>(Ref<UIComponent>(*windows));
    if (auto* popUp = window != nullptr ? window->GetComponent<UIGetGasItem>() : nullptr)
        UIGetGasItemSystem::Load(*popUp, amount, nullptr);
}

void ESGetGasItemAdSystem::Refresh(ESGetGasItemAd& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    ESWidgetHelper::SetRootActive(view, static_cast<bool>(self.data));
    if (!self.data) return;
    const int64_t state = State(*self.data);
    if (state != self.shownState) {
        // Stored before RefreshText runs below; that method calls Refresh on a mismatch, so the
        // two would otherwise keep calling each other.
        self.shownState = state;
        RefreshButtons(*view, *self.data);
        RefreshAmounts(*view, *self.data);
    }
    // Forces the countdown to be written again even if the second has not changed.
    self.shownSeconds = -1;
    RefreshText(self);
}

void ESGetGasItemAdSystem::RefreshText(ESGetGasItemAd& self) {
    // The cool-down's end (or a midnight refill) changes the buttons while the window stays open.
    if (self.data && !self.data->IsDisposed() && State(*self.data) != self.shownState) return Refresh(self);
    // Also guarantees that data is set and not disposed for the GetRestTime call below.
    if (!HasReappearTimer(self)) return;
    auto* view = View(self);
    Platform::TextLabel* time = view != nullptr ? view->E_TimeTextText() : nullptr;
    // Milliseconds are cut down to whole seconds, so 59999 gives 59 and the label is rewritten
    // about once a second, not every frame.
    const int64_t seconds = PetrolTradeAdItemSystem::GetRestTime(*self.data) / 1000;
    if (time == nullptr || seconds == self.shownSeconds) return;
    self.shownSeconds = seconds;
    time->SetText(ESPhysicalStrengthSystem::CountDownText(seconds));
}

bool ESGetGasItemAdSystem::HasReappearTimer(const ESGetGasItemAd& self) {
    return self.data && !self.data->IsDisposed() && PetrolTradeAdItemSystem::HasTimer(*self.data);
}

} // namespace Quarvel

/*
 * Draws the petrol offer's row and pays it out after an advert. ShowWindow binds the client
 * scene's offer and calls Refresh, which redraws the amounts, marks and button when a packed state
 * number differs from the last one drawn, then hands the cool-down text to RefreshText. A press
 * runs OnPetrolTradeAdItem, whose advert callback starts ClaimReward; that claims through
 * OnClaimReward, which redraws the row, and then opens the pop-up. The two shown fields on the row
 * are caches of what is on screen, with -1 meaning that nothing valid is drawn.
 */
#include "ads/view/ESPetrolTradeAdItem.h"

#include "ads/ADSdkWrapper.h"
#include "ads/AdComponent.h"
#include "ads/AdTicketComponent.h"
#include "ads/PetrolTradeComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/LogPrinter.h"
#include "tables/Tables.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIShown.h"
#include "world/view/ESPhysicalStrengthBar.h"
#include "world/window/UIGetGasItem.h"

#include <string>

namespace Quarvel {

namespace {

// No ticket component means no ticket.
bool HasTicket() {
    AdTicketComponent* tickets = AdTicketComponentSystem::Current();
    return tickets != nullptr && AdTicketComponentSystem::HasAdTicket(*tickets);
}

// Packs what the row draws into one number, so a single comparison tells whether to redraw. From
// the top: 16 bits of claims made, 16 of the maximum, 24 of the base amount, then a timer bit and
// a ticket bit, 58 in all. The result is therefore never negative and cannot equal the -1 of an
// undrawn row. With 1 claim of 3, a base of 50, a timer and no ticket it is 1<<42 | 3<<26 | 50<<2
// | 2. A new input to the drawing needs a place here, or its change goes unnoticed.
int64_t State(const PetrolTradeAdItem& offer) {
    int64_t state = offer.claimedRewardTimes & 0xFFFF;
    state = state << 16 | (PetrolTradeAdItemSystem::GetMaxTimes(offer) & 0xFFFF);
    state = state << 24 | (PetrolTradeAdItemSystem::GetOriginRewardValue(offer) & 0xFFFFFF);
    // The low two bits read 0 for neither, 1 for a ticket, 2 for a timer and 3 for both.
    return state << 2 | (PetrolTradeAdItemSystem::HasTimer(offer) ? 2 : 0) | (HasTicket() ? 1 : 0);
}

// The pair of amounts and the single label exclude each other: the first claim shows base and
// doubled value, later ones the base alone. The hidden one keeps its old text.
void RefreshAmounts(ESPetrolTradeAdItemViewComponent& view, const PetrolTradeAdItem& offer) {
    const bool first = PetrolTradeAdItemSystem::IsFirst(offer);
    if (ESDiscountDoubleText* amounts = view.ESDiscountDoubleText()) {
        ESDiscountDoubleTextSystem::SetActive(*amounts, first);
        if (first) {
            ESDiscountDoubleTextSystem::SetDoubleText(*amounts, PetrolTradeAdItemSystem::GetFirstTimeRewardValue(offer));
            ESDiscountDoubleTextSystem::SetOriginText(*amounts, PetrolTradeAdItemSystem::GetOriginRewardValue(offer));
        }
    }
    Platform::TextLabel* reward = view.E_RewardText();
    SetShown(reward, !first);
    if (reward != nullptr && !first) reward->SetText(std::to_string(PetrolTradeAdItemSystem::GetOriginRewardValue(offer)));
}

} // namespace

void ESPetrolTradeAdItemSystem::RegisterUIEvent(ESPetrolTradeAdItem& self) {
    auto* view = View(self);
    ESAdGetBtn* button = view != nullptr ? view->ESAdGetBtn() : nullptr;
    if (button == nullptr) return;
    Ref<ESPetrolTradeAdItem> row(self);
    ESAdGetBtnSystem::AddListener(*button, [row] {
        // The listener can outlive the row, so a disposed row ignores the press.
        if (!row->IsDisposed()) OnPetrolTradeAdItem(*row);
    });
}

void ESPetrolTradeAdItemSystem::ShowWindow(ESPetrolTradeAdItem& self, Entity*) {
    PetrolTradeAdItem* offer = PetrolTradeComponentSystem::Offer(ClientSceneManagerComponentSystem::ClientScene(self));
    if (offer != nullptr && offer->IsDisposed()) offer = nullptr;
    // Another offer may pack to the same number as the last one, so the cache is dropped to force
    // a full redraw. The same offer keeps it, and an unchanged row is not redrawn.
    if (offer != self.data.get()) self.shownState = -1;
    self.data = offer != nullptr ? Ref<PetrolTradeAdItem>(*offer) : nullptr;
    Refresh(self);
}

void ESPetrolTradeAdItemSystem::Refresh(ESPetrolTradeAdItem& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    if (!AdComponentSystem::IsAdEnable()) return ESWidgetHelper::SetRootActive(view, false);
    // Without a live offer the row keeps what it last showed.
    if (!self.data || self.data->IsDisposed()) return;
    const PetrolTradeAdItem& offer = *self.data;
    const int64_t state = State(offer);
    if (state != self.shownState) {
        // Stored before the drawing; the steps below read the same offer, so number and picture
        // agree.
        self.shownState = state;
        RefreshAmounts(*view, offer);
        const bool left = PetrolTradeAdItemSystem::CanClaimReward(offer);
        SetShown(view->EG_SoldOutRect(), !left);
        SetShown(view->EG_TimeCountRect(), PetrolTradeAdItemSystem::HasTimer(offer));
        if (ESAdGetBtn* button = view->ESAdGetBtn()) {
            ESAdGetBtnSystem::SetActive(*button, left);
            // Claims made over the maximum: 1 of 3 reads "1/3".
            ESAdGetBtnSystem::SetText(*button, std::to_string(offer.claimedRewardTimes) + "/" +
                                                   std::to_string(PetrolTradeAdItemSystem::GetMaxTimes(offer)));
        }
    }
    // Forces the time to be written even if the second is unchanged. This runs outside the state
    // check because the remaining time is not part of the state.
    self.shownSeconds = -1;
    RefreshText(self);
}

void ESPetrolTradeAdItemSystem::RefreshText(ESPetrolTradeAdItem& self) {
    if (!self.data || self.data->IsDisposed()) return;
    auto* view = View(self);
    Platform::TextLabel* time = view != nullptr ? view->E_TimeTextText() : nullptr;
    // Milliseconds cut down to whole seconds: 61999 gives 61, and the label stays untouched until
    // 60999 gives 60.
    const int64_t seconds = PetrolTradeAdItemSystem::GetRestTime(*self.data) / 1000;
    if (time == nullptr || seconds == self.shownSeconds) return;
    self.shownSeconds = seconds;
    time->SetText(ESPhysicalStrengthSystem::CountDownText(seconds));
}

void ESPetrolTradeAdItemSystem::OnPetrolTradeAdItem(ESPetrolTradeAdItem& self) {
    // Checked before the advert so that nobody watches one for nothing; the claim itself checks
    // again afterwards, since the offer can change while the advert plays.
    if (!self.data || self.data->IsDisposed() || !PetrolTradeAdItemSystem::CanClaimReward(*self.data)) return;
    AdViewComponent* ads = AdViewComponentSystem::Current();
    if (ads == nullptr) return;
    Ref<ESPetrolTradeAdItem> row(self);
    AdViewComponentSystem::ShowRewarded(*ads, ItemHelper::LoadedTables().TbAdEventConfig.PetrolTradeAdItemReward, [row] {
        if (!row->IsDisposed()) ClaimReward(row).Coroutine();
    }, nullptr, true);
}

KivTask<> ESPetrolTradeAdItemSystem::ClaimReward(Ref<ESPetrolTradeAdItem> self) {
    Ref<PetrolTradeAdItem> offer = self->data;
    if (!offer || offer->IsDisposed()) co_return;
    // Read before the claim, because the claim uses up the first-of-the-day doubling; read
    // afterwards, the pop-up could show the base amount although the double was paid.
    const int32_t amount = PetrolTradeAdItemSystem::GetRewardValue(*offer);
    // A refused claim ends here, before the analytics event and the pop-up.
    if (!OnClaimReward(*self)) co_return;
    ADSdkWrapper::TrackCustomEvent(ItemHelper::LoadedTables().TbDesignEventConfig.PetrolTradeAd);
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
    auto* windows = client != nullptr ? client->GetComponent<UIComponent>() : nullptr;
    // The petrol is already paid, so a missing window manager costs just the pop-up.
    if (windows == nullptr) co_return;
    // The store may close during this await; what follows uses the new window and the local
    // amount, not the row.
    UIWindow* window = co_await UIComponentSystem::ShowWindow<UIGetGasItem>(Ref<UIComponent>(*windows));
    // Already paid: the pop-up's button only flies the icons and closes.
    if (auto* popUp = window != nullptr ? window->GetComponent<UIGetGasItem>() : nullptr) UIGetGasItemSystem::Load(*popUp, amount, nullptr);
}

bool ESPetrolTradeAdItemSystem::OnClaimReward(ESPetrolTradeAdItem& self) {
    if (!self.data || self.data->IsDisposed() || !PetrolTradeAdItemSystem::ClaimReward(*self.data)) {
        LogPrinter::Warning("ESPetrolTradeAdItem: the advert was watched but the petrol offer has no claim left; nothing paid");
        return false;
    }
    // Brings the claim count, sold-out mark and cool-down up to date before the pop-up opens.
    Refresh(self);
    return true;
}

bool ESPetrolTradeAdItemSystem::HasReappearTimer(const ESPetrolTradeAdItem& self) {
    return self.data && !self.data->IsDisposed() && PetrolTradeAdItemSystem::HasTimer(*self.data);
}

} // namespace Quarvel

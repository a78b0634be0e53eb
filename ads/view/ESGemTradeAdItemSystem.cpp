/*
 * Draws the gems-for-advert row and runs its claim. ShowWindow binds the client scene's offer and
 * calls Refresh, which packs the row's inputs into one number and rewrites the parts only when
 * that number changes. A press goes through OnGemTradeAdItem to the advert view, and its success
 * comes back to OnAdSuccess, which claims, tracks, flies the gems and redraws.
 */
#include "ads/view/ESGemTradeAdItem.h"

#include "ads/ADSdkWrapper.h"
#include "ads/AdComponent.h"
#include "ads/AdTicketComponent.h"
#include "ads/GemTradeComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/LogPrinter.h"
#include "tables/Tables.h"
#include "ui/media/ParticleHelper.h"
#include "ui/widget/ESDiamondBar.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UIShown.h"
#include "world/view/ESPhysicalStrengthBar.h"

#include <string>

namespace Quarvel {

namespace {

bool HasTicket() {
    AdTicketComponent* tickets = AdTicketComponentSystem::Current();
    return tickets != nullptr && AdTicketComponentSystem::HasAdTicket(*tickets);
}

// Everything the row's parts are drawn from, in one number.
int64_t State(const GemTradeAdItem& offer) {
    // The fields are packed side by side: the claims start at bit 42, the maximum at bit 26 and
    // the reward at bit 2, with the timer and ticket flags below. The result uses 58 bits and is
    // not negative, so it cannot equal the -1 that forces a redraw. A reward above 16777215 would
    // lose its high bits here, though the label is written from the full value.
    int64_t state = offer.claimedRewardTimes & 0xFFFF;
    state = state << 16 | (GemTradeAdItemSystem::DocData(offer).MaxTimes & 0xFFFF);
    state = state << 24 | (GemTradeAdItemSystem::GetRewardValue(offer) & 0xFFFFFF);
    return state << 2 | (GemTradeAdItemSystem::HasTimer(offer) ? 2 : 0) | (HasTicket() ? 1 : 0);
}

Platform::Vec3 GemIcon(EntityScene& client, Platform::Vec3 fallback) {
    auto* windows = client.GetComponent<UIComponent>();
    UICurrencyBar* bar = windows != nullptr ? UIComponentSystem::GetWindow<UICurrencyBar>(*windows) : nullptr;
    UICurrencyBarViewComponent* view = bar != nullptr ? bar->View() : nullptr;
    ESDiamondBar* gems = view != nullptr ? view->ESDiamondBar() : nullptr;
    ESDiamondBarViewComponent* gemView = gems != nullptr ? ESDiamondBarSystem::View(*gems) : nullptr;
    const Platform::Image* icon = gemView != nullptr ? gemView->E_DiamondIconImage() : nullptr;
    // Each missing link on the way to the icon leaves it null, and a hidden icon counts as missing
    // too; the gems then end where they started.
    return icon != nullptr && icon->GetNode().ActiveInHierarchy() ? icon->GetNode().Position() : fallback;
}

} // namespace

void ESGemTradeAdItemSystem::FlyGems(const Entity& anyEntity, const Platform::Node* start, int32_t icons) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(anyEntity);
    if (client == nullptr || start == nullptr) return;
    const Platform::Vec3 from = start->Position();
    // Started without waiting, so the caller goes on to its redraw while the icons are still
    // flying.
    ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), from, GemIcon(*client, from), icons, CurrencyType::Gem).Coroutine();
}

void ESGemTradeAdItemSystem::RegisterUIEvent(ESGemTradeAdItem& self) {
    auto* view = View(self);
    ESAdGetBtn* button = view != nullptr ? view->ESAdGetBtn() : nullptr;
    if (button == nullptr) return;
    // The listener holds a Ref and checks for disposal, since the button may call it after the row
    // is disposed.
    Ref<ESGemTradeAdItem> row(self);
    ESAdGetBtnSystem::AddListener(*button, [row] {
        if (!row->IsDisposed()) OnGemTradeAdItem(*row);
    });
}

void ESGemTradeAdItemSystem::ShowWindow(ESGemTradeAdItem& self, Entity*) {
    GemTradeAdItem* offer = GemTradeComponentSystem::Offer(ClientSceneManagerComponentSystem::ClientScene(self));
    if (offer != nullptr && offer->IsDisposed()) offer = nullptr;
    // A different offer may pack to the same number as the old one, so the remembered state is
    // dropped to force a full redraw.
    if (offer != self.data.get()) self.shownState = -1;
    self.data = offer != nullptr ? Ref<GemTradeAdItem>(*offer) : nullptr;
    Refresh(self);
}

void ESGemTradeAdItemSystem::Refresh(ESGemTradeAdItem& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    // All adverts removed: the row goes for good.
    if (!AdComponentSystem::IsAdEnable()) return ESWidgetHelper::SetRootActive(view, false);
    if (!self.data || self.data->IsDisposed()) return;
    const GemTradeAdItem& offer = *self.data;
    const int64_t state = State(offer);
    if (state != self.shownState) {
        self.shownState = state;
        if (Platform::TextLabel* reward = view->E_RewardText()) reward->SetText(std::to_string(GemTradeAdItemSystem::GetRewardValue(offer)));
        // One answer drives both parts: the button is active while a claim is left, and the
        // sold-out mark takes over when none is.
        const bool left = GemTradeAdItemSystem::CanClaimReward(offer);
        SetShown(view->EG_SoldOutRect(), !left);
        SetShown(view->EG_TimeCountRect(), GemTradeAdItemSystem::HasTimer(offer));
        if (ESAdGetBtn* button = view->ESAdGetBtn()) {
            ESAdGetBtnSystem::SetActive(*button, left);
            // Written as claims made over the maximum, so 2 claims of 5 read "2/5".
            ESAdGetBtnSystem::SetText(*button, std::to_string(offer.claimedRewardTimes) + "/" +
                                                   std::to_string(GemTradeAdItemSystem::DocData(offer).MaxTimes));
        }
    }
    // Makes RefreshText write the time even if the second is unchanged; without a timer the value
    // is 0, which also differs from -1.
    self.shownSeconds = -1;
    RefreshText(self);
}

void ESGemTradeAdItemSystem::RefreshText(ESGemTradeAdItem& self) {
    if (!self.data || self.data->IsDisposed()) return;
    auto* view = View(self);
    Platform::TextLabel* time = view != nullptr ? view->E_TimeTextText() : nullptr;
    // The last tick leaves 00:00 until the next redraw hides the group.
    const int64_t seconds = GemTradeAdItemSystem::HasTimer(*self.data) ? self.data->actionTimer->restTime / 1000 : 0;
    // With 65999 ms left the value is 65, and the label is not touched again until it becomes 64.
    if (time == nullptr || seconds == self.shownSeconds) return;
    self.shownSeconds = seconds;
    time->SetText(ESPhysicalStrengthSystem::CountDownText(seconds));
}

void ESGemTradeAdItemSystem::OnGemTradeAdItem(ESGemTradeAdItem& self) {
    // Asked before the advert starts, so a sold-out row does not make the player watch one for
    // nothing.
    if (!self.data || self.data->IsDisposed() || !GemTradeAdItemSystem::CanClaimReward(*self.data)) return;
    AdViewComponent* ads = AdViewComponentSystem::Current();
    if (ads == nullptr) return;
    Ref<ESGemTradeAdItem> row(self);
    // The last argument lets removed adverts or a held ticket pay at once, so OnAdSuccess may run
    // before this call returns. Otherwise it runs when the reward arrives, by which time the row
    // may be disposed.
    AdViewComponentSystem::ShowRewarded(*ads, ItemHelper::LoadedTables().TbAdEventConfig.GemTradeAdItemReward, [row] {
        if (!row->IsDisposed()) OnAdSuccess(*row);
    }, nullptr, true);
}

void ESGemTradeAdItemSystem::OnAdSuccess(ESGemTradeAdItem& self) {
    // ClaimReward decides again here, because the offer can change between the press and the
    // reward. The tracking, the flying gems and the redraw follow only a claim that succeeded.
    if (!self.data || self.data->IsDisposed() || !GemTradeAdItemSystem::ClaimReward(*self.data)) {
        LogPrinter::Warning("ESGemTradeAdItem: the advert was watched but the gem offer has no claim left; nothing paid");
        return;
    }
    ADSdkWrapper::TrackCustomEvent(ItemHelper::LoadedTables().TbDesignEventConfig.GemTradeAd);
    auto* view = View(self);
    const Platform::Image* image = view != nullptr ? view->E_ImageImage() : nullptr;
    // Without the image the start is null and FlyGems returns at once; the claim stands and the
    // row is still redrawn.
    FlyGems(self, image != nullptr ? &image->GetNode() : nullptr, FlyIcons);
    Refresh(self);
}

// False for a missing or disposed offer, so a caller can ask without checking the binding first.
bool ESGemTradeAdItemSystem::HasReappearTimer(const ESGemTradeAdItem& self) {
    return self.data && !self.data->IsDisposed() && GemTradeAdItemSystem::HasTimer(*self.data);
}

} // namespace Quarvel

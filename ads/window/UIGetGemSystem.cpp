/*
 * Draws the pop-up from the client scene's gem offer and turns its claim buttons into payouts.
 * Each press looks the offer up afresh and checks CanClaimReward, and ClaimReward's result then
 * decides whether icons fly and the window hides. On the advert button that second step waits for
 * the advert's callback.
 */
#include "ads/window/UIGetGem.h"

#include "ads/AdComponent.h"
#include "ads/GemTradeComponent.h"
#include "ads/view/AdViewComponent.h"
#include "ads/view/ESGemTradeAdItem.h"
#include "blocks/items/ItemHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/LogPrinter.h"
#include "tables/Tables.h"
#include "ui/RichTextHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIWindowClose.h"

#include <string>

namespace Quarvel {

// A disposed offer counts as none, so callers need only test for null.
GemTradeAdItem* UIGetGemSystem::Offer(const Entity& anyEntity) {
    GemTradeAdItem* offer = GemTradeComponentSystem::Offer(ClientSceneManagerComponentSystem::ClientScene(anyEntity));
    return offer != nullptr && !offer->IsDisposed() ? offer : nullptr;
}

void UIGetGemSystem::RegisterUIEvent(UIGetGem& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    Ref<UIGetGem> window(self);
    if (ESAdGetBtn* ad = view->ESAdGetBtn()) ESAdGetBtnSystem::AddListener(*ad, [window] {
        if (!window->IsDisposed()) OnAdGet(*window);
    });
    if (ESGetBtn* free = view->ESGetBtn()) ESGetBtnSystem::AddListener(*free, [window] {
        if (!window->IsDisposed()) OnGet(*window);
    });
    // The close widget's own listener goes: this window sounds and vibrates by itself.
    ESCloseBtn* close = view->ESCloseBtn();
    ESCloseBtnViewComponent* closeView = close != nullptr ? ESCloseBtnSystem::View(*close) : nullptr;
    if (closeView != nullptr) ESWidgetHelper::ReplaceListener(closeView->E_CloseButtonButton(), [window] {
        if (!window->IsDisposed()) OnClose(*window);
    });
}

KivTask<> UIGetGemSystem::ShowWindowAsync(Ref<UIGetGem> self) {
    Refresh(*self);
    co_return;
}

void UIGetGemSystem::Refresh(UIGetGem& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    GemTradeAdItem* offer = Offer(self);
    // Without an offer the amount is 0. The first pass formats even that, because shownReward
    // starts at -1.
    const int32_t reward = offer != nullptr ? GemTradeAdItemSystem::GetRewardValue(*offer) : 0;
    // The label keeps its key and amount across language switches: formatted again only for a new amount.
    if (reward != self.shownReward) {
        self.shownReward = reward;
        RichTextHelper::SetTextL10N(view->E_DescText(), DescKey, {reward});
    }
    // The two buttons take opposite states, so one way to claim is on show at a time.
    const bool ads = AdComponentSystem::IsAdEnable();
    if (ESAdGetBtn* ad = view->ESAdGetBtn()) ESAdGetBtnSystem::SetActive(*ad, ads);
    if (ESGetBtn* free = view->ESGetBtn()) ESGetBtnSystem::SetActive(*free, !ads);
}

void UIGetGemSystem::OnAdGet(UIGetGem& self) {
    GemTradeAdItem* offer = Offer(self);
    if (offer == nullptr || !GemTradeAdItemSystem::CanClaimReward(*offer)) return;
    // Comes after the claim check, so a press that cannot claim gives no feedback.
    UIClickFeedback::VibrateAndSound();
    AdViewComponent* ads = AdViewComponentSystem::Current();
    if (ads == nullptr) return;
    Ref<UIGetGem> window(self);
    AdViewComponentSystem::ShowRewarded(*ads, ItemHelper::LoadedTables().TbAdEventConfig.GemTradeAdItemReward, [window] {
        if (window->IsDisposed()) return;
        // Looked up again because the offer may have gone, or its claims run out, while the advert
        // played. The pointer from the press is not carried into the callback.
        GemTradeAdItem* gems = Offer(*window);
        if (gems == nullptr || !GemTradeAdItemSystem::ClaimReward(*gems)) {
            LogPrinter::Warning("UIGetGem: the advert was watched but the gem offer has no claim left; nothing paid");
            return;
        }
        FlyParticle(*window);
        OnClose(*window);
    }, nullptr, true);
}

void UIGetGemSystem::OnGet(UIGetGem& self) {
    GemTradeAdItem* offer = Offer(self);
    if (offer == nullptr || !GemTradeAdItemSystem::CanClaimReward(*offer)) return;
    UIClickFeedback::VibrateAndSound();
    // A refused claim leaves the window open and flies nothing.
    if (!GemTradeAdItemSystem::ClaimReward(*offer)) return;
    FlyParticle(self);
    OnClose(self);
}

// Changes no balance, so it must follow a successful ClaimReward. Without the view or its image,
// FlyGems gets a null start node.
void UIGetGemSystem::FlyParticle(UIGetGem& self) {
    auto* view = View(self);
    const Platform::Image* image = view != nullptr ? view->E_BigImageImage() : nullptr;
    ESGemTradeAdItemSystem::FlyGems(self, image != nullptr ? &image->GetNode() : nullptr, FlyIcons);
}

// Claims end here as well as the close button, so a claim gives feedback on the press and again on
// closing.
void UIGetGemSystem::OnClose(UIGetGem& self) {
    UIClickFeedback::VibrateAndSound();
    HideOwnWindow(self);
}

} // namespace Quarvel

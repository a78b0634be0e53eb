/*
 * Chooses between the money, advert and gray buttons and carries out their clicks. Income finds
 * the component that supplies the cost and the level-up conditions, and both Refresh and the click
 * handlers go through it on each call, so a change of scene needs no rebinding. A money click
 * levels up at once, while an advert click does so later, in the reward callback.
 */
#include "world/view/ESincomeUpgrade.h"

#include "ads/ADSdkWrapper.h"
#include "ads/AdComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "cars/view/CarFeedback.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntitySceneHelper.h"
#include "tables/Tables.h"
#include "ui/window/DragDropComponent.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/RichTextHelper.h"
#include "ui/window/UIShown.h"
#include "world/IdleInComeComponent.h"
#include "world/WorldComponent.h"

namespace Quarvel {

namespace {

constexpr const char* CostKey = "字体格式/金币2";

// The current scene's: the control lives in a window of the client scene.
IdleInComeComponent* Income(const Entity& self) {
    // A missing client scene, current scene or world yields null, which the callers treat as
    // nothing to level up.
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    const EntityScene* scene = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
    WorldComponent* worlds = scene == nullptr ? nullptr : WorldComponentSystem::Of(*scene);
    return worlds == nullptr ? nullptr : WorldComponentSystem::GetInCome(*worlds);
}

bool Dragging() {
    // No drag component means no drag, so clicks go through.
    const DragDropComponent* drag = DragDropComponent::Instance;
    return drag != nullptr && drag->OnDrag();
}

void Feedback() {
    CarFeedback::Vibrate();
    CarFeedback::PlaySound(ItemHelper::LoadedTables().TbAudioConfig.GetMoneySound);
}

} // namespace

void ESincomeUpgradeSystem::RegisterUIEvent(ESincomeUpgrade& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    // Both listeners capture a Ref and test it on each click, because a button may still fire
    // after this control is disposed.
    Ref<ESincomeUpgrade> widget(self);
    if (ESMoneyBtn* money = view->ESMoneyBtn())
        ESMoneyBtnSystem::AddListener(*money, [widget] {
            if (!widget->IsDisposed()) OnMoney(*widget);
        });
    if (ESAdGetBtn* ad = view->ESAdGetBtn())
        ESAdGetBtnSystem::AddListener(*ad, [widget] {
            if (!widget->IsDisposed()) OnAd(*widget);
        });
}

KivTask<> ESincomeUpgradeSystem::ShowWindowAsync(ESincomeUpgrade& self, Entity*) {
    Refresh(self);
    co_return;
}

void ESincomeUpgradeSystem::Refresh(ESincomeUpgrade& self) {
    auto* view = View(self);
    IdleInComeComponent* income = Income(self);
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    if (view == nullptr || income == nullptr || scene == nullptr) return;
    const CurrencyInfo cost = IdleInComeComponentSystem::GetLevelUpCost(*income);
    if (ESWidgetHelper::CostChanged(self.shownCost, cost.doubleValue))
        RichTextHelper::SetTextL10N(view->E_MoneyTextText(), CostKey, {ESWidgetHelper::CostAmount(cost.doubleValue)});
    ESMoneyBtn* money = view->ESMoneyBtn();
    ESMoneyGrayBtn* gray = view->ESMoneyGrayBtn();
    ESAdGetBtn* ad = view->ESAdGetBtn();
    if (money != nullptr) ESMoneyBtnSystem::SetText(*money, cost.doubleValue);
    if (gray != nullptr) ESMoneyGrayBtnSystem::SetText(*gray, cost.doubleValue);
    // Locked means that the income cannot level up at all, whatever the money. It rules out the
    // two usable buttons below.
    const bool locked = !IdleInComeComponentSystem::CanLevelUp(*income);
    SetShown(view->EG_LockedGray(), locked);
    // With both button conditions false when locked, just one of the three buttons is active:
    // money if affordable, the advert if not affordable but available, gray otherwise. With a cost
    // of 500, 300 in hand and an advert ready, the advert button shows; without the advert, the
    // gray one.
    const bool affordable = !locked && NumericHelper::CanCurrencyCost(*scene, cost);
    const bool advert = !locked && AdComponentSystem::IsAdEnable() && IdleInComeComponentSystem::IsAdActive(*income);
    if (money != nullptr) ESMoneyBtnSystem::SetActive(*money, affordable);
    // Money comes first: an available advert stays hidden while the cost can be paid.
    if (ad != nullptr) ESAdGetBtnSystem::SetActive(*ad, advert && !affordable);
    if (gray != nullptr) ESMoneyGrayBtnSystem::SetActive(*gray, locked || (!affordable && !advert));
}

void ESincomeUpgradeSystem::OnMoney(ESincomeUpgrade& self) {
    // A click during a drag is dropped before the feedback, so it neither buys nor makes a sound.
    if (Dragging()) return;
    IdleInComeComponent* income = Income(self);
    // Only a paid level-up is reported.
    if (income != nullptr && IdleInComeComponentSystem::LevelUp(*income))
        ADSdkWrapper::TrackCustomEvent(ItemHelper::LoadedTables().TbDesignEventConfig.IncomeUpgrade);
    // Plays whether or not the level-up went through; only a drag skips it.
    Feedback();
}

void ESincomeUpgradeSystem::OnAd(ESincomeUpgrade& self) {
    if (Dragging()) return;
    IdleInComeComponent* income = Income(self);
    AdViewComponent* ads = AdViewComponentSystem::Current();
    if (income != nullptr && ads != nullptr) {
        // The income component is fixed at the click, so the reward goes to the income the player
        // saw even if another scene is current by then. If it is disposed by that time, the
        // callback neither levels up nor reports.
        Ref<IdleInComeComponent> remembered(*income);
        AdViewComponentSystem::ShowRewarded(*ads, ItemHelper::LoadedTables().TbAdEventConfig.IdleIncomeUpgradeAdReward,
                                            [remembered] {
                                                if (remembered->IsDisposed()) return;
                                                // Unlike OnMoney this calls DoLevelUp, as the advert
                                                // has taken the place of the price.
                                                IdleInComeComponentSystem::DoLevelUp(*remembered);
                                                ADSdkWrapper::TrackCustomEvent(ItemHelper::LoadedTables().TbDesignEventConfig.IncomeUpgradeAd);
                                            },
                                            nullptr, true);
    }
    Feedback();
}

} // namespace Quarvel

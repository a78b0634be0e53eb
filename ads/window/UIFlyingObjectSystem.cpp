/*
 * Shows a flying gift's reward in a pop-up and turns a button press into a payout. Open records
 * the board cell holding the gift's box when the window already exists, and ShowWindowAsync sets
 * data, boxGrid and paid before SetUI and Refresh draw from them. Claims go through TakeBox, whose
 * paid flag lets one showing pay once, then start the icon flight, pay and close. The advert claim
 * gets there only from the rewarded advert's callback. OnHide clears this state and brings the
 * box's widget back if the box was left unclaimed.
 */
#include "ads/window/UIFlyingObject.h"

#include "ads/ADSdkWrapper.h"
#include "ads/AdComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/LogPrinter.h"
#include "merge/MergeGridComponent.h"
#include "merge/view/ESBoxBtn.h"
#include "tables/L10NHelper.h"
#include "tables/NumberUnitConversion.h"
#include "tables/Tables.h"
#include "ui/RichTextHelper.h"
#include "ui/media/ParticleHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UIWindowClose.h"
#include "world/view/CurrencyBarFlyTarget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Quarvel {

namespace {

// The kinds whose icons fly to the money bar. In FlyCurrency a kind that is neither listed here
// nor GemChest flies nothing.
bool IsMoneyKind(EFlyingObjectType type) {
    return type == EFlyingObjectType::NormalChest || type == EFlyingObjectType::NormalChestAd || type == EFlyingObjectType::HigherChest;
}

// Drops the fraction and clamps to 0..int32 maximum, because casting an out-of-range double to an
// integer is undefined. 12.9 gives 12 and 5e9 gives 2147483647.
int32_t Truncated(double amount) {
    // Negated so that NaN, which fails every ordered comparison, also gives 0.
    if (!(amount > 0)) return 0;
    if (amount >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(amount));
}

// A number as "{0}" writes it: whole numbers without a fraction.
std::string PlainNumber(double value) {
    // Whole doubles below 1e15 convert to int64_t exactly, so 250.0 is written "250".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<int64_t>(value));
    // std::to_string writes six decimals: 2.5 comes out as "2.500000", and dropping the zeros
    // leaves "2.5".
    std::string text = std::to_string(value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    return text;
}

// The gift on show, or null when unset or disposed. Asking again at each step makes claims do
// nothing once the gift is gone, while OnClose still hides the window.
FlyingObject* Shown(const UIFlyingObject& self) { return self.data && !self.data->IsDisposed() ? self.data.get() : nullptr; }

// Any missing link on the way to the icon, or an icon not active in the hierarchy, gives the
// fallback. FlyCurrency passes its start point, so the icons then end where they began.
Platform::Vec3 GemIcon(EntityScene& client, Platform::Vec3 fallback) {
    auto* windows = client.GetComponent<UIComponent>();
    UICurrencyBar* bar = windows != nullptr ? UIComponentSystem::GetWindow<UICurrencyBar>(*windows) : nullptr;
    UICurrencyBarViewComponent* view = bar != nullptr ? bar->View() : nullptr;
    ESDiamondBar* gems = view != nullptr ? view->ESDiamondBar() : nullptr;
    ESDiamondBarViewComponent* gemView = gems != nullptr ? ESDiamondBarSystem::View(*gems) : nullptr;
    const Platform::Image* icon = gemView != nullptr ? gemView->E_DiamondIconImage() : nullptr;
    return icon != nullptr && icon->GetNode().ActiveInHierarchy() ? icon->GetNode().Position() : fallback;
}

} // namespace

void UIFlyingObjectSystem::Open(const Entity& anyEntity, FlyingObject& gift, MergeGrid* boxGrid) {
    UIComponent* windows = UIClickFeedback::WindowManager(anyEntity);
    if (windows == nullptr) {
        LogPrinter::Error("UIFlyingObject: no window manager; the gift " + std::to_string(gift.configId) + " stays on its cell");
        return;
    }
    // A window shown before binds the cell now; on its first showing it finds the gift's cell.
    if (UIFlyingObject* window = UIComponentSystem::GetWindow<UIFlyingObject>(*windows)) {
        window->boxGrid = boxGrid != nullptr ? Ref<MergeGrid>(*boxGrid) : Ref<MergeGrid>();
        // Must be set before ShowWindow, since ShowWindowAsync reads it. A null boxGrid leaves it
        // false, and the board is searched instead.
        window->boxGridBound = boxGrid != nullptr;
    }
    UIComponentSystem::ShowWindow<UIFlyingObject>(Ref<UIComponent>(*windows), Ref<Entity>(gift)).Coroutine();
}

// Matches by config id, so with two boxes of the same gift the one met first in childDict wins.
// Null when there is no board or no match.
MergeGrid* UIFlyingObjectSystem::FirstBoxCell(const FlyingObject& gift) {
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(gift);
    if (board == nullptr) return nullptr;
    for (const auto& [id, grid] : board->childDict)
        if (grid && grid->boxGiftId == gift.configId) return grid.get();
    return nullptr;
}

void UIFlyingObjectSystem::RegisterUIEvent(UIFlyingObject& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    // The listeners keep a Ref and test it on each press, so a press after the window is disposed
    // does nothing.
    Ref<UIFlyingObject> window(self);
    if (ESGetBtn* get = view->ESGetBtn()) ESGetBtnSystem::AddListener(*get, [window] {
        if (!window->IsDisposed()) OnGet(*window);
    });
    if (ESAdGetBtn* ad = view->ESAdGetBtn()) ESAdGetBtnSystem::AddListener(*ad, [window] {
        if (!window->IsDisposed()) OnAd(*window);
    });
    if (ESNoThanksBtn* no = view->ESNoThanksBtn()) ESNoThanksBtnSystem::AddListener(*no, [window] {
        if (!window->IsDisposed()) OnNoThanks(*window);
    });
}

KivTask<> UIFlyingObjectSystem::ShowWindowAsync(Ref<UIFlyingObject> self, Entity* context) {
    auto* gift = dynamic_cast<FlyingObject*>(context);
    if (gift == nullptr) co_return;
    self->data = Ref<FlyingObject>(*gift);
    if (!self->boxGridBound) {
        MergeGrid* cell = FirstBoxCell(*gift);
        self->boxGrid = cell != nullptr ? Ref<MergeGrid>(*cell) : Ref<MergeGrid>();
    }
    // The binding counts for one showing; left true, a later showing that Open did not bind would
    // skip the search.
    self->boxGridBound = false;
    // Opens the payout for this showing, as TakeBox refuses while paid is true.
    self->paid = false;
    SetUI(*self);
    Refresh(*self);
}

void UIFlyingObjectSystem::SetUI(UIFlyingObject& self) {
    auto* view = View(self);
    FlyingObject* gift = Shown(self);
    Platform::RectTransform* arts = view == nullptr ? nullptr : view->EG_UIIdex();
    if (gift == nullptr || arts == nullptr) return;
    const int32_t index = gift->DocData().UIIndex;
    const Platform::Node& group = arts->GetNode();
    // Art is picked by child position, so the children's order must match UIIndex: 2 shows the
    // third child, and an index outside the group hides them all.
    for (size_t i = 0; i < group.ChildCount(); ++i) group.Child(i)->SetActive(static_cast<int32_t>(i) == index);
}

// Needs both adverts switched on and a row with an advert reward. Refresh then swaps the plain get
// button for the advert and no-thanks pair.
bool UIFlyingObjectSystem::AdOffered(const FlyingObject& gift) { return AdComponentSystem::IsAdEnable() && gift.DocData().HasRewardValue; }

void UIFlyingObjectSystem::Refresh(UIFlyingObject& self) {
    auto* view = View(self);
    FlyingObject* gift = Shown(self);
    if (view == nullptr || gift == nullptr) return;
    const DocFlyingObject& row = gift->DocData();
    if (ESTextWithShadow* title = view->ESTextWithShadow()) ESTextWithShadowSystem::SetTextL10N(*title, row.Name);
    RichTextHelper::SetTextL10N(view->E_DescText(), row.Describe);
    const bool ad = AdOffered(*gift);
    if (ESGetBtn* get = view->ESGetBtn()) ESGetBtnSystem::SetActive(*get, !ad);
    if (ESAdGetBtn* adButton = view->ESAdGetBtn()) ESAdGetBtnSystem::SetActive(*adButton, ad);
    if (ESNoThanksBtn* no = view->ESNoThanksBtn()) ESNoThanksBtnSystem::SetActive(*no, ad);
    const bool parts = row.Type == EFlyingObjectType::PartsChest;
    if (Platform::RectTransform* panel = view->EG_RewardBg()) panel->GetNode().SetActive(!parts);
    Platform::TextLabel* amount = view->E_MoneyTextText();
    ESAdGetBtn* adButton = view->ESAdGetBtn();
    // This kind shows a plain number and a fixed advert label, so it leaves before the currency
    // formatting below.
    if (parts) {
        if (amount != nullptr) amount->SetText(PlainNumber(FlyingObjectSystem::GetValue(*gift)));
        if (adButton != nullptr) ESAdGetBtnSystem::SetText(*adButton, L10NHelper::GetValue(PartsAdText));
        return;
    }
    const char* key = row.Type == EFlyingObjectType::GemChest ? GemFormat : MoneyFormat;
    // The label takes the plain value and the advert button the reward value, both through the
    // same key, so the two offers read alike.
    RichTextHelper::SetTextL10N(amount, key, {NumberUnitConversion::ToUnit(FlyingObjectSystem::GetValue(*gift), 1000, 3)});
    if (adButton != nullptr)
        ESAdGetBtnSystem::SetText(*adButton,
                                  L10NHelper::GetValueParam(key, {NumberUnitConversion::ToUnit(FlyingObjectSystem::GetRewardValue(*gift), 1000, 3)}));
}

void UIFlyingObjectSystem::OnGet(UIFlyingObject& self) {
    FlyingObject* gift = Shown(self);
    if (gift == nullptr) return;
    if (gift->DocData().HasValue) return ClaimReward(self);
    // Nothing plain to pay: the box is used up all the same.
    TakeBox(self);
    // TakeBox has left paid true, so OnHide does not bring the box's widget back.
    OnClose(self);
}

// Declining the advert still pays the plain value.
void UIFlyingObjectSystem::OnNoThanks(UIFlyingObject& self) { ClaimReward(self); }

void UIFlyingObjectSystem::OnAd(UIFlyingObject& self) {
    FlyingObject* gift = Shown(self);
    AdViewComponent* ads = AdViewComponentSystem::Current();
    if (gift == nullptr || ads == nullptr) return;
    Ref<UIFlyingObject> window(self);
    // The advert ends later, when the window may have closed, which empties data, or may show
    // another gift. The callback compares against this gift and pays only if it is still the one
    // on show.
    Ref<FlyingObject> shown(*gift);
    // No advert, no change: the window stays open for another press or a decline.
    AdViewComponentSystem::ShowRewarded(*ads, gift->adRewardEvent, [window, shown] {
        if (window->IsDisposed() || window->data.get() != shown.get() || shown->IsDisposed()) return;
        const DocFlyingObject& row = shown->DocData();
        ADSdkWrapper::TrackCustomEvent(ItemHelper::LoadedTables().TbDesignEventConfig.FlyingObjecetAd,
                                       {std::to_string(row.Id), std::to_string(static_cast<int32_t>(row.Type))});
        ClaimAdReward(*window);
    }, nullptr, true);
}

// True once per showing, even with no box to remove. The claim methods stop on false, which keeps
// a second press from paying again.
bool UIFlyingObjectSystem::TakeBox(UIFlyingObject& self) {
    FlyingObject* gift = Shown(self);
    if (gift == nullptr || self.paid) return false;
    // The cell may have changed since the window opened, so it is emptied only if it still holds
    // this gift's id.
    MergeGrid* grid = self.boxGrid && !self.boxGrid->IsDisposed() ? self.boxGrid.get() : nullptr;
    // A window opened without a box (or on a cell that lost it) pays once all the same.
    if (grid != nullptr && grid->boxGiftId == gift->configId) {
        GridSystem::TakeBox(*grid);
        ESBoxBtnSystem::OnBoxTaken(*grid);
    }
    self.paid = true;
    return true;
}

void UIFlyingObjectSystem::ClaimReward(UIFlyingObject& self) {
    FlyingObject* gift = Shown(self);
    if (gift == nullptr || !TakeBox(self)) return;
    // Runs before OnClose, because FlyCurrency needs the gift that OnHide clears. A value of 3.7
    // asks for 3 icons; larger ones are capped at AdFlyIcons.
    FlyCurrency(self, Truncated(FlyingObjectSystem::GetValue(*gift)));
    FlyingObjectSystem::ClaimReward(*gift);
    OnClose(self);
}

void UIFlyingObjectSystem::ClaimAdReward(UIFlyingObject& self) {
    FlyingObject* gift = Shown(self);
    if (gift == nullptr || !TakeBox(self)) return;
    FlyCurrency(self, AdFlyIcons);
    // This coroutine is started but not awaited, so it takes a Ref to the gift, and the window
    // closes without waiting for it.
    FlyingObjectSystem::ClaimAdReward(Ref<FlyingObject>(*gift)).Coroutine();
    OnClose(self);
}

// Animation only: no balance changes here, so an early return costs the player nothing but the
// flight.
void UIFlyingObjectSystem::FlyCurrency(UIFlyingObject& self, int32_t count) {
    FlyingObject* gift = Shown(self);
    if (gift == nullptr || count <= 0) return;
    const EFlyingObjectType type = gift->DocData().Type;
    if (!IsMoneyKind(type) && type != EFlyingObjectType::GemChest) return;
    auto* view = View(self);
    ESAdGetBtn* ad = view == nullptr ? nullptr : view->ESAdGetBtn();
    auto* adView = ad == nullptr ? nullptr : ESAdGetBtnSystem::View(*ad);
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    if (client == nullptr || adView == nullptr || !adView->uiTransform) return;
    // Icons leave from the advert button after a plain claim too, even when that button is hidden.
    const Platform::Vec3 start = adView->uiTransform->Position();
    const bool gems = type == EFlyingObjectType::GemChest;
    const Platform::Vec3 end = gems ? GemIcon(*client, start) : CurrencyBarFlyTarget::Money(*client, start);
    ParticleHelper::PlayFlyCurrency(Ref<EntityScene>(*client), start, end, std::min(count, AdFlyIcons),
                                    gems ? CurrencyType::Gem : CurrencyType::Money)
        .Coroutine();
}

void UIFlyingObjectSystem::OnClose(UIFlyingObject& self) {
    FlyingObject* gift = Shown(self);
    FlyingObjectComponent* owner = gift == nullptr ? nullptr : FlyingObjectComponentSystem::Owner(*gift);
    // Started here and not in OnHide, so hiding the window by another route does not start it. The
    // owner must be found before hiding, which empties data.
    if (owner != nullptr) FlyingObjectComponentSystem::StartReappear(*owner);
    HideOwnWindow(self);
}

void UIFlyingObjectSystem::OnHide(UIFlyingObject& self) {
    // Closed without a claim (the get button on a row without a plain reward, or hidden by
    // something else): the box stays on its cell and its widget comes back.
    Ref<MergeGrid> grid = self.boxGrid;
    // Worked out before the resets below wipe paid; the local grid keeps the cell for the
    // coroutine after boxGrid is cleared.
    const bool unpaid = !self.paid && grid && !grid->IsDisposed() && grid->HasBox();
    self.data = {};
    self.boxGrid = {};
    self.paid = false;
    if (unpaid) ESBoxBtnSystem::ShowOnMergeWindow(grid).Coroutine();
}

} // namespace Quarvel

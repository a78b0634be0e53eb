/*
 * Carries a tap on the draw button through to a drawn part. OnBuy and OnAd pass the same gate,
 * which is no drag under way, a board that is not busy and an empty cell; then one takes money and
 * the other shows a rewarded advert. Both hand the cell to DrawItem, which waits for the draw and
 * refreshes the faces. Board, price and cell are looked up again on each call, so nothing here can
 * go stale between taps.
 */
#include "merge/view/ESForgingBtn.h"

#include "ads/ADSdkWrapper.h"
#include "ads/AdComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "cars/view/CarFeedback.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "core/Root.h"
#include "merge/view/MergeBuyButtons.h"
#include "merge/MergeDrawItemComponent.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeHelper.h"
#include "merge/MergeLevelComponent.h"
#include "merge/window/UILackOfGrid.h"
#include "tables/Tables.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/window/DragDropComponent.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"
#include "ui/VibrationViewComponent.h"

#include <string>

namespace Quarvel {

namespace {

// A board without the draw component counts as having no advert draw. Refresh and OnAd share this
// test, so the advert face and its tap follow the same rule.
bool AdDrawActive(const MergeGridComponent& board) {
    const auto* draw = board.GetComponent<MergeDrawItemComponent>();
    return draw != nullptr && MergeDrawItemComponentSystem::IsAdActive(*draw);
}

void ShowLackOfGrid(const Entity& self) {
    // The window opens detached, so the tap handler returns without waiting for it.
    if (UIComponent* windows = UIClickFeedback::WindowManager(self))
        UIComponentSystem::ShowWindow<UILackOfGrid>(Ref<UIComponent>(*windows)).Coroutine();
}

// No empty cell: the lack-of-grid window while a cell can still be unlocked.
void NoEmptyCell(const Entity& self, const MergeGridComponent& board) {
    if (MergeGridComponentSystem::GetNextUnlockChild(board).first) ShowLackOfGrid(self);
}

} // namespace

void ESForgingBtnSystem::RegisterUIEvent(ESForgingBtn& self) {
    ESForgingBtnViewComponent* view = View(self);
    if (view == nullptr) return;
    MergeBuyButtons::AddListeners(self, *view, &OnBuy, &OnAd);
    // The button may be disposed while the listener is still attached, so the lambda holds a Ref
    // and tests it on each tap.
    Ref<ESForgingBtn> ref(self);
    // A full board shows only the grey face: its tap is the one way to the lack-of-grid window.
    // Grey for want of money it stays without action.
    ESMoneyGrayBtnViewComponent* grayView = view->ESMoneyGrayBtn() == nullptr ? nullptr : ESMoneyGrayBtnSystem::View(*view->ESMoneyGrayBtn());
    if (grayView != nullptr)
        ESWidgetHelper::ReplaceListener(grayView->E_MoneyGrayButtonButton(), [ref] {
            if (ref->IsDisposed()) return;
            MergeGridComponent* board = MergeGridComponentSystem::GetMy(*ref);
            // OnBuy turns to NoEmptyCell on a full board before it reaches the payment, so a tap
            // on the grey face costs nothing.
            if (board != nullptr && !MergeGridComponentSystem::GetEmptyGrid(*board).first) OnBuy(*ref);
        });
}

KivTask<> ESForgingBtnSystem::ShowWindowAsync(ESForgingBtn& self, Entity*) {
    Refresh(self);
    co_return;
}

KivTask<> ESForgingBtnSystem::DrawItem(Ref<ESForgingBtn> self, Ref<MergeGrid> grid) {
    // The sound starts before the draw is awaited, so it answers the tap and not the result.
    CarFeedback::PlaySound(ItemHelper::LoadedTables().TbAudioConfig.BuyItemSound);
    KivTask<bool> draw = MergeHelper::DrawItem(std::move(grid));
    co_await std::move(draw);
    // The window may have closed during the draw. If the draw filled the last empty cell, this
    // refresh turns the button grey.
    if (!self->IsDisposed()) Refresh(*self);
}

void ESForgingBtnSystem::OnBuy(ESForgingBtn& self) {
    if (DragDropComponentSystem::OnDrag()) return;
    CarFeedback::Vibrate();
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(self);
    EntityScene* scene = board == nullptr ? nullptr : EntitySceneHelper::DomainScene(*board);
    // A busy board refuses the tap before any cell is chosen, so a draw does not start in the
    // middle of another board action.
    if (board == nullptr || scene == nullptr || board->isBusying > 0) return;
    const auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(*board);
    if (!found || grid == nullptr) {
        NoEmptyCell(self, *board);
        return;
    }
    // Payment comes after the cell is found, so a full board takes no money. A false result ends
    // the tap with nothing drawn.
    if (!NumericHelper::CostCurrency(*scene, MergeLevelComponentSystem::GetCurrentForgingCost(*scene))) return;
    DrawItem(Ref<ESForgingBtn>(self), Ref<MergeGrid>(*grid)).Coroutine();
}

void ESForgingBtnSystem::OnAd(ESForgingBtn& self) {
    if (DragDropComponentSystem::OnDrag()) return;
    UIClickFeedback::VibrateAndSound();
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(self);
    if (board == nullptr || board->isBusying > 0) return;
    const auto [found, grid] = MergeGridComponentSystem::GetEmptyGrid(*board);
    // The full board is handled before the advert state is looked at, so this tap can lead to the
    // lack-of-grid window even when advert draws are off.
    if (!found || grid == nullptr) {
        NoEmptyCell(self, *board);
        return;
    }
    AdViewComponent* ads = AdViewComponentSystem::Current();
    if (!AdDrawActive(*board) || ads == nullptr) return;
    Ref<ESForgingBtn> ref(self);
    Ref<MergeGridComponent> boardRef(*board);
    // The board may have changed while the advert ran: the first empty cell of that moment.
    AdViewComponentSystem::ShowRewarded(*ads, ItemHelper::LoadedTables().TbAdEventConfig.UnlockMergeGridAdReward,
                                        [ref, boardRef] {
                                            // The callback runs after the advert, when the button
                                            // or the board may be gone. Both Refs are tested
                                            // before either is used.
                                            if (ref->IsDisposed() || boardRef->IsDisposed()) return;
                                            const auto [empty, cell] = MergeGridComponentSystem::GetEmptyGrid(*boardRef);
                                            if (!empty || cell == nullptr) {
                                                LogPrinter::Warning("ESForgingBtn: no empty cell after the advert; nothing is drawn");
                                                return;
                                            }
                                            // No cost is taken on this path: the advert stands in
                                            // for the price. DrawItem runs detached, so the event
                                            // below is tracked once the draw has been started, not
                                            // when it ends.
                                            DrawItem(ref, Ref<MergeGrid>(*cell)).Coroutine();
                                            ADSdkWrapper::TrackCustomEvent(ItemHelper::LoadedTables().TbDesignEventConfig.DrawItemAd);
                                        },
                                        nullptr, true);
}

void ESForgingBtnSystem::SetActive(ESForgingBtn& self, bool active) { ESWidgetHelper::SetRootActive(View(self), active); }

void ESForgingBtnSystem::Refresh(ESForgingBtn& self) {
    ESForgingBtnViewComponent* view = View(self);
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(self);
    EntityScene* scene = board == nullptr ? nullptr : EntitySceneHelper::DomainScene(*board);
    // The scene is null whenever the board is, so this one test also covers the uses of the board
    // below.
    if (view == nullptr || scene == nullptr) return;
    const bool empty = MergeGridComponentSystem::GetEmptyGrid(*board).first;
    const CurrencyInfo cost = MergeLevelComponentSystem::GetCurrentForgingCost(*scene);
    ESMoneyBtn* money = view->ESMoneyBtn();
    ESAdGetBtn* ad = view->ESAdGetBtn();
    ESMoneyGrayBtn* gray = view->ESMoneyGrayBtn();
    if (money != nullptr) ESMoneyBtnSystem::SetText(*money, cost.doubleValue);
    ESMoneyGrayBtnViewComponent* grayView = gray == nullptr ? nullptr : ESMoneyGrayBtnSystem::View(*gray);
    Platform::TextLabel* grayText = grayView == nullptr ? nullptr : grayView->E_MoneyTextText();
    if (gray != nullptr) ESMoneyGrayBtnSystem::SetText(*gray, cost.doubleValue);
    const bool canPay = NumericHelper::CanCurrencyCost(*scene, cost);
    const bool adOK = AdDrawActive(*board) && AdComponentSystem::IsAdEnable();
    // A price of zero hides the amount on the grey face.
    if (grayText != nullptr) grayText->GetNode().SetActive(cost.doubleValue != 0);
    // The three conditions exclude each other and one of them holds. With an empty cell, a price
    // of 50 and 20 in hand, the advert face shows if adOK, else the grey one; with 60 in hand the
    // money face shows. A full board is grey whatever the price.
    if (ad != nullptr) ESAdGetBtnSystem::SetActive(*ad, empty && adOK && !canPay);
    if (money != nullptr) ESMoneyBtnSystem::SetActive(*money, empty && canPay);
    if (gray != nullptr) ESMoneyGrayBtnSystem::SetActive(*gray, !empty || (!canPay && !adOK));
}

} // namespace Quarvel

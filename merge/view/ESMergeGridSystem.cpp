/*
 * Runs one cell's widget on the merge board: its lock, the one buy button it may offer and the
 * part widget standing in it. ShowWindowAsync paints all of this from self.data, so data has to be
 * set first; without it the paint and tap methods do nothing. A tap goes through OnBuy or OnAd to
 * ClaimReward, which asks the board for the unlock; neither repaints the cell, so Refresh or
 * Unlock has to be called for that. esItem is filled by NewItem through SetItem, emptied by
 * RemoveItem and traded between two cells by ExChange.
 */
#include "merge/view/ESMergeGrid.h"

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
#include "merge/MergeGridComponent.h"
#include "tables/Tables.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/window/DraggableComponent.h"
#include "ui/window/DroppableComponent.h"
#include "ui/widget/ESWidgetHelper.h"
#include "ui/VibrationViewComponent.h"

#include <exception>
#include <string>

namespace Quarvel {

namespace {

// Holds a part in use while its widget is built, and lets go however the build ends.
class ItemInUse {
public:
    explicit ItemInUse(Item& item) : item_(item), instanceId_(item.InstanceId()) { item.isUsing = true; }
    ~ItemInUse() {
        // The id taken at the start must still match: if the object has come to stand for another
        // part during the build, that part's own flag is left alone.
        if (item_->InstanceId() == instanceId_) item_->isUsing = false;
    }
    // A copy would clear the flag when the first of the two goes, while the build may still be
    // running.
    ItemInUse(const ItemInUse&) = delete;
    ItemInUse& operator=(const ItemInUse&) = delete;

private:
    Ref<Item> item_;
    int64_t instanceId_;
};

// Money keeps its amount in doubleValue, other currencies in value; both come out as a double for
// the button text.
double Amount(const CurrencyInfo& price) { return price.type == CurrencyType::Money ? price.doubleValue : price.value; }

// True for the one config id the board would unlock next: if that is 7, the cell with configId 7
// passes and locked cells 8 and 9 show no button yet.
bool IsNextToUnlock(const MergeGrid& grid) {
    const MergeGridComponent* board = GridSystem::Board(grid);
    if (board == nullptr) return false;
    const auto [found, next] = MergeGridComponentSystem::GetNextUnlockChild(*board);
    return found && next != nullptr && next->configId == grid.configId;
}

} // namespace

void ESMergeGridSystem::ESMergeGridAwakeSystem::Awake(ESMergeGrid& self) {
    self.data = nullptr;
    self.esItem = nullptr;
    self.AddComponent<DroppableComponent>();
}

void ESMergeGridSystem::ESMergeGridDestroySystem::Destroy(ESMergeGrid& self) {
    self.data = nullptr;
    self.esItem = nullptr;
}

// The drop component's own template wins over the view's EG_Drop. The result is null when neither
// exists, and callers here hand that null on.
Platform::Node* ESMergeGridSystem::DropArea(ESMergeGrid& self) {
    if (auto* drop = self.GetComponent<DroppableComponent>(); drop != nullptr && drop->templateTransform) return drop->templateTransform.Get();
    ESMergeGridViewComponent* view = View(self);
    Platform::RectTransform* area = view == nullptr ? nullptr : view->EG_Drop();
    return area == nullptr ? nullptr : &area->GetNode();
}

void ESMergeGridSystem::RegisterUIEvent(ESMergeGrid& self) {
    ESMergeGridViewComponent* view = View(self);
    if (view != nullptr) MergeBuyButtons::AddListeners(self, *view, &OnBuy, &OnAd);
}

KivTask<> ESMergeGridSystem::ShowWindowAsync(ESMergeGrid& self, Entity*) {
    ESMergeGridViewComponent* view = View(self);
    if (view != nullptr && self.data)
        if (Platform::RectTransform* lock = view->EG_NotUnlockGrid()) lock->GetNode().SetActive(!GridSystem::IsUnlock(*self.data));
    Refresh(self);
    RefreshItem(self);
    co_return;
}

void ESMergeGridSystem::OnBuy(ESMergeGrid& self) {
    if (!self.data) return;
    const int32_t rowId = self.data->DocData().Id;
    const bool unlocked = ClaimReward(self, false);
    // The tap is felt either way; the money sound and the report follow a real unlock only.
    CarFeedback::Vibrate();
    if (!unlocked) return;
    ADSdkWrapper::TrackCustomEvent(ItemHelper::LoadedTables().TbDesignEventConfig.UnlockMergeGrid, {std::to_string(rowId)});
    CarFeedback::PlaySound(ItemHelper::LoadedTables().TbAudioConfig.GetMoneySound);
}

void ESMergeGridSystem::OnAd(ESMergeGrid& self) {
    if (!self.data) return;
    Ref<ESMergeGrid> ref(self);
    // Copied now because the callback runs later, when data may be null or point at another cell.
    const int32_t rowId = self.data->DocData().Id;
    if (AdViewComponent* ads = AdViewComponentSystem::Current())
        AdViewComponentSystem::ShowRewarded(*ads, ItemHelper::LoadedTables().TbAdEventConfig.UnlockMergeGridAdReward,
                                            [ref, rowId] {
                                                // The test itself performs the unlock: ClaimReward
                                                // runs only on a living widget, and the report goes
                                                // out only if it returned true.
                                                if (ref->IsDisposed() || !ClaimReward(*ref, true)) return;
                                                ADSdkWrapper::TrackCustomEvent(ItemHelper::LoadedTables().TbDesignEventConfig.UnlockMergeGridAd,
                                                                               {std::to_string(rowId)});
                                            },
                                            nullptr, true);
    CarFeedback::Vibrate();
    ESWidgetHelper::PlayButtonSound();
}

// UnlockChild is not told which cell was tapped, the board picks the child itself. The two agree
// because Refresh shows a buy button only on the next cell to unlock.
bool ESMergeGridSystem::ClaimReward(ESMergeGrid& self, bool isAd) {
    MergeGridComponent* board = self.data ? GridSystem::Board(*self.data) : nullptr;
    return board != nullptr && MergeGridComponentSystem::UnlockChild(*board, isAd);
}

void ESMergeGridSystem::Refresh(ESMergeGrid& self) {
    ESMergeGridViewComponent* view = View(self);
    if (view == nullptr || !self.data) return;
    const MergeGrid& grid = *self.data;
    ESWidgetHelper::SetRootActive(view, GridSystem::IsGroupUnlock(grid));
    if (Platform::RectTransform* lock = view->EG_NotUnlockGrid()) lock->GetNode().SetActive(!GridSystem::IsUnlock(grid));
    ESMoneyBtn* money = view->ESMoneyBtn();
    ESMoneyGrayBtn* gray = view->ESMoneyGrayBtn();
    ESAdGetBtn* ad = view->ESAdGetBtn();
    // All three go off first, so the early return below leaves a cell that is not next in line
    // without any button, also one that had a button before.
    if (money != nullptr) ESMoneyBtnSystem::SetActive(*money, false);
    if (gray != nullptr) ESMoneyGrayBtnSystem::SetActive(*gray, false);
    if (ad != nullptr) ESAdGetBtnSystem::SetActive(*ad, false);
    EntityScene* scene = EntitySceneHelper::DomainScene(grid);
    if (scene == nullptr || !IsNextToUnlock(grid)) return;
    const bool adsOn = AdComponentSystem::IsAdEnable();
    const CurrencyInfo& price = grid.DocData().UnlockInfo.Currency.Info;
    // At most one button follows from canPay and adsOn. For a price of 500 that can be paid, the
    // money button shows 500 whatever adsOn says; if it cannot be paid, the advert button shows
    // with adverts on and the gray button with 500 with them off.
    const bool canPay = NumericHelper::CanCurrencyCost(*scene, price);
    if (money != nullptr && canPay) {
        ESMoneyBtnSystem::SetActive(*money, true);
        ESMoneyBtnSystem::SetText(*money, Amount(price));
    }
    if (gray != nullptr && !adsOn && !canPay) {
        ESMoneyGrayBtnSystem::SetActive(*gray, true);
        ESMoneyGrayBtnSystem::SetText(*gray, Amount(price));
    }
    if (ad != nullptr && adsOn && !canPay) ESAdGetBtnSystem::SetActive(*ad, true);
}

// Hides the lock without asking data, so it is for a cell already known to be unlocked.
KivTask<> ESMergeGridSystem::Unlock(ESMergeGrid& self) {
    if (ESMergeGridViewComponent* view = View(self))
        if (Platform::RectTransform* lock = view->EG_NotUnlockGrid()) lock->GetNode().SetActive(false);
    co_return;
}

void ESMergeGridSystem::RefreshItem(ESMergeGrid& self) {
    // Repaints an existing part widget only; it neither builds one for a part that has none nor
    // removes one whose part has gone.
    if (self.data && self.data->item && self.esItem && !self.esItem->IsDisposed()) ESItemSystem::Refresh(*self.esItem);
}

// The Refs are taken by value so that they live in the coroutine across its awaits. The result is
// null when the part is gone, the build fails or the cell is disposed meanwhile.
KivTask<ESItem*> ESMergeGridSystem::NewItem(Ref<ESMergeGrid> self, Platform::Node* dragRoot, Ref<Item> item) {
    if (!item || item->IsDisposed()) co_return nullptr;
    Ref<ESItem> widget(*self->AddChild<ESItem>(FromPool, item.get()));
    bool built = false;
    {
        // The braces end the hold before the finished widget enters the cell or a failed one is
        // dropped.
        ItemInUse use(*item);
        try {
            KivTask<ESItem*> make = ESItemFactory::NewItem(widget, DropArea(*self), dragRoot, true);
            ESItem* made = co_await std::move(make);
            if (made != nullptr && !widget->IsDisposed()) {
                KivTask<> load = ESItemSystem::Load(widget, nullptr);
                co_await std::move(load);
                // Reached only after both awaits succeeded; a null widget or an exception leaves
                // built false and leads to the clean-up below.
                built = true;
            }
        } catch (const std::exception& e) {
            LogPrinter::Error(std::string("ESMergeGrid: the part's widget could not be built: ") + e.what());
        }
    }
    // Cell and widget can both go during the awaits, so both are asked again. A widget without a
    // cell is disposed here, as nothing else would hold it through esItem.
    if (!built || widget->IsDisposed() || self->IsDisposed()) {
        if (!widget->IsDisposed()) widget->Dispose();
        co_return nullptr;
    }
    SetItem(*self, widget.get());
    co_return widget.get();
}

void ESMergeGridSystem::RemoveItem(ESMergeGrid& self) {
    // The field is emptied before Dispose, so code run by the disposal already finds the cell
    // without a widget.
    Ref<ESItem> item = std::move(self.esItem);
    self.esItem = nullptr;
    if (item && !item->IsDisposed()) item->Dispose();
}

// The widget held before is overwritten, not disposed: call RemoveItem first or keep a Ref to it,
// as ExChange does. A null item just empties the cell.
void ESMergeGridSystem::SetItem(ESMergeGrid& self, ESItem* item) {
    self.esItem = item == nullptr ? nullptr : Ref<ESItem>(*item);
    if (item == nullptr) return;
    ESItemSystem::SetGrid(*item, self.data.get(), self.data ? self.data->configId : 0, DropArea(self));
    ESItemSystem::SetActive(*item, true);
    if (ESItemViewComponent* view = ESItemSystem::View(*item))
        if (Platform::Image* icon = view->E_ItemImage()) icon->raycastTarget = true;
}

void ESMergeGridSystem::ExChange(ESMergeGrid& self, ESMergeGrid& other) {
    // Kept because the next line overwrites it. With A here and B in the other cell, both hold B
    // after the first SetItem, and the second puts A in the other; if the other was empty, A
    // simply moves.
    Ref<ESItem> mine = self.esItem;
    SetItem(self, other.esItem.get());
    SetItem(other, mine.get());
    if (!mine || mine->IsDisposed()) return;
    // The drag component has its own target, which SetItem does not touch; the drag root stays and
    // the drop area becomes the other cell's.
    if (auto* drag = mine->GetComponent<DraggableComponent>()) DraggableComponentSystem::SetTrans(*drag, drag->DragRootTrans.Get(), DropArea(other));
}

} // namespace Quarvel

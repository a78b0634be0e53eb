/*
 * Assembles the shop page from widgets that draw themselves, and passes offer events on to the
 * matching row. Ticks update only a row's text, while a finished cool-down or a daily reset
 * refreshes the whole row. The event handlers reach the page through Find and do nothing while it
 * has not been made. A permanent ad removal refreshes the page itself.
 */
#include "ads/window/UIInGameStore.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIShown.h"

namespace Quarvel {

namespace {

// Null when the manager, the window, its view or the row is missing, and the event is then
// dropped. isShow is not tested, so a hidden page's row stays current.
ESGemTradeAdItem* GemRow(const Entity& anyEntity) {
    UIInGameStore* store = UIInGameStoreSystem::Find(anyEntity);
    UIInGameStoreViewComponent* view = store != nullptr ? UIInGameStoreSystem::View(*store) : nullptr;
    return view != nullptr ? view->ESGemTradeAdItem() : nullptr;
}

// The petrol row's counterpart of GemRow, with the same null cases.
ESPetrolTradeAdItem* PetrolRow(const Entity& anyEntity) {
    UIInGameStore* store = UIInGameStoreSystem::Find(anyEntity);
    UIInGameStoreViewComponent* view = store != nullptr ? UIInGameStoreSystem::View(*store) : nullptr;
    return view != nullptr ? view->ESPetrolTradeAdItem() : nullptr;
}

} // namespace

// Looks the window up without making it, so an offer's tick before the shop's first showing has
// nothing to update.
UIInGameStore* UIInGameStoreSystem::Find(const Entity& anyEntity) {
    UIComponent* windows = UIClickFeedback::WindowManager(anyEntity);
    return windows != nullptr ? UIComponentSystem::GetWindow<UIInGameStore>(*windows) : nullptr;
}

// The countdown has no registration here; it is driven by ShowWindow, Refresh and HideWindow.
void UIInGameStoreSystem::RegisterUIEvent(UIInGameStore& self) {
    UIInGameStoreViewComponent* view = View(self);
    if (view == nullptr) return;
    if (ESGemTradeAdItem* gems = view->ESGemTradeAdItem()) ESGemTradeAdItemSystem::RegisterUIEvent(*gems);
    if (ESPetrolTradeAdItem* petrol = view->ESPetrolTradeAdItem()) ESPetrolTradeAdItemSystem::RegisterUIEvent(*petrol);
    if (ESBottomSheet* sheet = view->ESBottomSheet()) ESBottomSheetSystem::RegisterUIEvent(*sheet);
}

KivTask<> UIInGameStoreSystem::ShowWindowAsync(Ref<UIInGameStore> self, Entity* context) {
    if (UIInGameStoreViewComponent* view = View(*self)) {
        if (ESRemoveAdCountDown* left = view->ESRemoveAdCountDown()) ESRemoveAdCountDownSystem::ShowWindow(*left, context);
        if (ESGemTradeAdItem* gems = view->ESGemTradeAdItem()) ESGemTradeAdItemSystem::ShowWindow(*gems, context);
        if (ESPetrolTradeAdItem* petrol = view->ESPetrolTradeAdItem()) ESPetrolTradeAdItemSystem::ShowWindow(*petrol, context);
        if (ESBottomSheet* sheet = view->ESBottomSheet()) ESBottomSheetSystem::ShowWindowShop(*sheet, context);
        // Follows the widgets' own ShowWindow calls, so the countdown and the tabs are refreshed
        // after they have received the context.
        Refresh(*self);
        // 1 is the top of a vertical scroll and 0 the bottom. Without this the page could reopen
        // where it was last left.
        if (Platform::ScrollRect* scroll = view->E_ScrollViewScrollRect()) scroll->SetVerticalNormalizedPosition(1);
    }
    // Set even when there is no view, so it records the show request and not that anything was
    // drawn.
    self->isShow = true;
    co_return;
}

void UIInGameStoreSystem::Refresh(UIInGameStore& self) {
    UIInGameStoreViewComponent* view = View(self);
    if (view == nullptr) return;
    const RemoveAllAdsPermanentlyComponent* permanently = RemoveAdComponentSystem::Permanently(ClientSceneManagerComponentSystem::ClientScene(self));
    // A missing component counts as not removed: the page goes only when the component exists and
    // hasApplied is true.
    SetShown(view->EG_PackagesPage(), permanently == nullptr || !permanently->hasApplied);
    if (ESRemoveAdCountDown* left = view->ESRemoveAdCountDown()) ESRemoveAdCountDownSystem::Refresh(*left);
    if (ESBottomSheet* sheet = view->ESBottomSheet()) ESBottomSheetSystem::RefreshTabs(*sheet);
}

// Only the countdown is told of the hiding; the gem and petrol rows go on following their events.
void UIInGameStoreSystem::HideWindow(UIInGameStore& self) {
    if (UIInGameStoreViewComponent* view = View(self))
        if (ESRemoveAdCountDown* left = view->ESRemoveAdCountDown()) ESRemoveAdCountDownSystem::HideWindow(*left);
    self.isShow = false;
}

// Runs on each repeat of the offer's timer, so it touches the text alone.
KivTask<> StoreGemAdActionRepeatedEventUIInGameStoreRefresh::Run(EntityScene& scene, StoreGemAdActionRepeatedEvent) {
    if (ESGemTradeAdItem* row = GemRow(scene)) ESGemTradeAdItemSystem::RefreshText(*row);
    co_return;
}

KivTask<> StorePetrolAdActionRepeatedEventUIInGameStoreRefresh::Run(EntityScene& scene, StorePetrolAdActionRepeatedEvent) {
    if (ESPetrolTradeAdItem* row = PetrolRow(scene)) ESPetrolTradeAdItemSystem::RefreshText(*row);
    co_return;
}

// The last tick changes only text, so the end of the cool-down needs the full Refresh.
KivTask<> StoreGemAdActionStopEventUIInGameStoreRefresh::Run(EntityScene& scene, StoreGemAdActionStopEvent) {
    if (ESGemTradeAdItem* row = GemRow(scene)) ESGemTradeAdItemSystem::Refresh(*row);
    co_return;
}

// Claims can return with no cool-down running, when no stop event would redraw the row.
KivTask<> GemTradeAdItemDailyTimesRefreshEventUIInGameStoreRefresh::Run(EntityScene& scene, GemTradeAdItemDailyTimesRefreshEvent) {
    if (ESGemTradeAdItem* row = GemRow(scene)) ESGemTradeAdItemSystem::Refresh(*row);
    co_return;
}

// As for gems, the end of the cool-down refreshes the whole petrol row.
KivTask<> StorePetrolAdActionStopEventUIInGameStoreRefresh::Run(EntityScene& scene, StorePetrolAdActionStopEvent) {
    if (ESPetrolTradeAdItem* row = PetrolRow(scene)) ESPetrolTradeAdItemSystem::Refresh(*row);
    co_return;
}

KivTask<> PetrolTradeAdItemDailyTimesRefreshEventUIInGameStoreRefresh::Run(EntityScene& scene, PetrolTradeAdItemDailyTimesRefreshEvent) {
    if (ESPetrolTradeAdItem* row = PetrolRow(scene)) ESPetrolTradeAdItemSystem::Refresh(*row);
    co_return;
}

// Refreshes the page, not a row, because the removal page's visibility is decided in Refresh. A
// page hidden at that moment is updated too.
KivTask<> RemoveAllAdsPermanentlyAppliedEventUIInGameStoreRefresh::Run(EntityScene& scene, RemoveAllAdsPermanentlyAppliedEvent) {
    if (UIInGameStore* store = UIInGameStoreSystem::Find(scene)) UIInGameStoreSystem::Refresh(*store);
    co_return;
}

} // namespace Quarvel

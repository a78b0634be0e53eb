/*
 * Carries board events over to the merge window's widgets. Each handler looks the window up from
 * the scene and returns early or skips the widget work when there is none, then changes the cells
 * named in the event. Changes to the cells end in RefreshDraw, which updates the draw button
 * later, while money, level and income events refresh the whole window. Handlers that build or
 * animate widgets wait for them, so they hold a Ref to the window across the wait.
 */
#include "merge/window/UIMergeEvents.h"

#include "ads/ADSdkWrapper.h"
#include "blocks/items/ItemHelper.h"
#include "cars/view/CarFeedback.h"
#include "core/Root.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "merge/window/UIMerge.h"
#include "tables/Tables.h"
#include "ui/window/DraggableComponent.h"
#include "ui/VibrationViewComponent.h"

#include <string>

namespace Quarvel {

namespace {

// The item widget standing on the cell, or null.
ESItem* ItemOn(UIMerge& window, const Ref<MergeGrid>& grid) {
    // An empty cell reference, a cell without a widget, a cell without an item and a disposed item
    // all give null, so callers need a single test.
    ESMergeGrid* widget = grid ? UIMergeSystem::GetGrid(window, grid->configId) : nullptr;
    ESItem* item = widget == nullptr ? nullptr : widget->esItem.get();
    return item == nullptr || item->IsDisposed() ? nullptr : item;
}

// The merge animation of the cell's old widget, then the new part's widget in its place.
KivTask<> ReplaceItem(Ref<UIMerge> window, Ref<MergeGrid> grid) {
    if (ESItem* old = ItemOn(*window, grid)) co_await ESItemSystem::PlayMergeAnim(Ref<ESItem>(*old));
    // The animation takes time, and the window or the cell may be disposed during it. Both are
    // checked again before the widgets are touched.
    if (window->IsDisposed() || grid->IsDisposed()) co_return;
    // The old widget goes before the new one is built, so the cell does not hold two at once.
    UIMergeSystem::RemoveItemFromGrid(*window, grid->configId);
    co_await UIMergeSystem::NewItemToGrid(window, grid->configId);
}

// The draw button follows board changes that move no money. The board still holds the cells in
// use while it awaits these handlers, so the button looks once the change has settled.
KivTask<> RefreshDrawSoon(Ref<UIMerge> window) {
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    // Without a time component or its timer there is no wait and the button is refreshed at once.
    if (time != nullptr && time->UnscaleTimerComponent) co_await ScaleTimerComponentSystem::WaitAsync(time->UnscaleTimerComponent, 1);
    if (!window->IsDisposed()) UIMergeSystem::RefreshForgingBtn(*window);
}

// Started without being awaited. Awaiting it would keep the board waiting on this handler, with
// its cells still in use when the button looks at them. Accepts a disposed window, so handlers can
// call it straight after a co_await.
void RefreshDraw(UIMerge& window) {
    if (!window.IsDisposed()) RefreshDrawSoon(Ref<UIMerge>(window)).Coroutine();
}

} // namespace

void DragDropWathcerUIMergeOnDragRefreshRecycleBin::Run(const DragDropArg& arg) {
    if (!arg.clientScene) return;
    // Passes no item, where the begin-drag handler below passes the lifted one.
    if (UIMerge* window = UIMergeSystem::Find(*arg.clientScene)) UIMergeSystem::OnDragRefreshRecycleBin(*window, nullptr);
}

KivTask<> MergeGridItemBeginDragEventRefreshUIMerge::Run(EntityScene& scene, MergeGridItemBeginDragEvent a) {
    // A drag whose data is not an item widget, or a widget with no item, leaves the recycle bin as
    // it is.
    const auto* widget = dynamic_cast<const ESItem*>(a.data.get());
    const Item* item = widget == nullptr ? nullptr : widget->data.get();
    if (item == nullptr) co_return;
    if (UIMerge* window = UIMergeSystem::Find(scene)) UIMergeSystem::OnDragRefreshRecycleBin(*window, item);
}

KivTask<> ExChangeItemEventGridViewRefresh::Run(EntityScene& scene, MergeGridExchangeEvent a) {
    UIMerge* window = UIMergeSystem::Find(scene);
    if (window == nullptr || !a.grid1 || !a.grid2) co_return;
    ESMergeGrid* target = UIMergeSystem::GetGrid(*window, a.grid1->configId);
    ESMergeGrid* source = UIMergeSystem::GetGrid(*window, a.grid2->configId);
    // Swaps only when both cells have widgets, with grid1's as the target and grid2's as the
    // source.
    if (target != nullptr && source != nullptr) ESMergeGridSystem::ExChange(*target, *source);
    RefreshDraw(*window);
}

KivTask<> MergeGridAddItemEventUIMergeNewItem::Run(EntityScene& scene, MergeGridAddItemEvent a) {
    UIMerge* window = UIMergeSystem::Find(scene);
    if (window == nullptr || !a.data) co_return;
    // Taken before the wait: the raw window pointer must not be used after it, as the window may
    // be disposed meanwhile.
    Ref<UIMerge> ref(*window);
    co_await UIMergeSystem::NewItemToGrid(ref, a.data->configId);
    RefreshDraw(*ref);
}

KivTask<> MergeGridRemoveItemEventUIMergeRemoveItem::Run(EntityScene& scene, MergeGridRemoveItemEvent a) {
    UIMerge* window = UIMergeSystem::Find(scene);
    if (window == nullptr || !a.data) co_return;
    UIMergeSystem::RemoveItemFromGrid(*window, a.data->configId);
    RefreshDraw(*window);
}

KivTask<> MergeGridMergeEventMergeItem::Run(EntityScene& scene, MergeItemEvent a) {
    UIMerge* window = UIMergeSystem::Find(scene);
    if (window == nullptr || !a.grid1 || !a.grid2) co_return;
    Ref<UIMerge> ref(*window);
    CarFeedback::Vibrate();
    // The cells are treated differently. With grid1 at configId 3 and grid2 at 7, cell 7 loses its
    // widget at once, while cell 3 plays the merge animation and then gets the widget of the new
    // part.
    UIMergeSystem::RemoveItemFromGrid(*window, a.grid2->configId);
    co_await ReplaceItem(ref, a.grid1);
    RefreshDraw(*ref);
}

KivTask<> MergeGridItemUpgradeEventRefreshItem::Run(EntityScene& scene, MergeGridItemUpgradeEvent a) {
    UIMerge* window = UIMergeSystem::Find(scene);
    if (window == nullptr || !a.grid1) co_return;
    Ref<UIMerge> ref(*window);
    // Same replacement as in a merge, but no second cell has to be emptied.
    co_await ReplaceItem(ref, a.grid1);
    RefreshDraw(*ref);
}

KivTask<> MergeGridUnlockEventRefreshView::Run(EntityScene& scene, MergeGridUnlockEvent a) {
    UIMerge* window = UIMergeSystem::Find(scene);
    if (window == nullptr || !a.grid1) co_return;
    if (ESMergeGrid* unlocked = UIMergeSystem::GetGrid(*window, a.grid1->configId)) ESMergeGridSystem::Unlock(*unlocked).Coroutine();
    // The second cell is optional, and RefreshGrid requires an existing widget, hence both tests.
    // The unlock above is started and not awaited, so this refresh does not wait for it to end.
    if (a.grid2 && UIMergeSystem::GetGrid(*window, a.grid2->configId) != nullptr) UIMergeSystem::RefreshGrid(*window, a.grid2->configId);
    RefreshDraw(*window);
}

KivTask<> MergeGridGroupUnlockEventRefreshView::Run(EntityScene& scene, MergeGridGroupUnlockEvent) {
    UIMerge* window = UIMergeSystem::Find(scene);
    if (window == nullptr) co_return;
    UIMergeSystem::RefreshGroup(*window);
    // Every cell widget is refreshed, not just those of the opened group, since the event's
    // contents are not used here.
    for (auto& [id, grid] : window->gridDict)
        if (grid && !grid->IsDisposed()) ESMergeGridSystem::Refresh(*grid);
    RefreshDraw(*window);
}

KivTask<> MergeGridLevelUpEventUIMergeRefresh::Run(EntityScene& scene, MergeLevelUpEvent a) {
    // Analytics come before the window lookup, so a level-up is reported even when the window was
    // never made.
    if (a.data && !a.data->IsDisposed()) {
        const std::string level = std::to_string(MergeLevelComponentSystem::GetCurrentLevel(*a.data));
        ADSdkWrapper::TrackCustomEvent(ItemHelper::LoadedTables().TbDesignEventConfig.MergeLevelUp, {level, level});
        ADSdkWrapper::LevelTotalEvent();
    }
    if (UIMerge* window = UIMergeSystem::Find(scene)) UIMergeSystem::Refresh(*window);
    co_return;
}

KivTask<> IdleInComeLevelUpEventUIMergeRefresh::Run(EntityScene& scene, IdleInComeLevelUpEvent) {
    if (UIMerge* window = UIMergeSystem::Find(scene)) UIMergeSystem::Refresh(*window);
    co_return;
}

KivTask<> MoneyRefreshEventUIMergeRefresh::Run(EntityScene& scene, MoneyRefreshEvent) {
    if (UIMerge* window = UIMergeSystem::Find(scene)) UIMergeSystem::Refresh(*window);
    co_return;
}

KivTask<> BeforeAutoMergeResetAllItem::Run(EntityScene& scene, BeforeAutoMerge) {
    UIMerge* window = UIMergeSystem::Find(scene);
    if (window == nullptr) co_return;
    // Goes through all cells and resets the drag component of each live item, passing over empty
    // cells, disposed widgets and items that have no such component.
    for (auto& [id, grid] : window->gridDict) {
        ESItem* item = grid && !grid->IsDisposed() ? grid->esItem.get() : nullptr;
        auto* drag = item == nullptr || item->IsDisposed() ? nullptr : item->GetComponent<DraggableComponent>();
        if (drag != nullptr) DraggableComponentSystem::Reset(*drag);
    }
}

} // namespace Quarvel

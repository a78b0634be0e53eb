/*
 * Wires and runs the window offered when the board needs another cell. Refresh picks which claim
 * button shows, the free one or the advert one, and both claims go through UnlockNextGrid on the
 * player's board before hiding the window. The advert path reaches that step only from the reward
 * callback, so the window stays up while the advert runs.
 */
#include "merge/window/UILackOfGrid.h"

#include "ads/ADSdkWrapper.h"
#include "ads/AdComponent.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/EntityScene.h"
#include "merge/MergeGridComponent.h"
#include "tables/Tables.h"
#include "ui/window/UIWindowClose.h"

#include <string>

namespace Quarvel {

void UILackOfGridSystem::RegisterUIEvent(UILackOfGrid& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    // The listeners capture a Ref and test IsDisposed, because a click may arrive after the window
    // entity is gone.
    Ref<UILackOfGrid> window(self);
    if (ESCloseBtn* close = view->ESCloseBtn())
        ESCloseBtnSystem::AddListener(*close, [window] {
            if (!window->IsDisposed()) OnCloseBtn(*window);
        });
    if (ESGetBtn* get = view->ESGetBtn())
        ESGetBtnSystem::AddListener(*get, [window] {
            if (!window->IsDisposed()) OnGet(*window);
        });
    if (ESAdGetBtn* ad = view->ESAdGetBtn())
        ESAdGetBtnSystem::AddListener(*ad, [window] {
            if (!window->IsDisposed()) OnAd(*window);
        });
}

// Returns the configId of the cell it opened, or 0 when there is no board or the unlock fails. If
// the next cell has configId 12, a successful unlock returns 12.
int32_t UILackOfGridSystem::UnlockNextGrid(const Entity& anyEntity) {
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(anyEntity);
    if (board == nullptr) return 0;
    // Read before unlocking: afterwards the next locked cell would be a different one.
    auto [found, next] = MergeGridComponentSystem::GetNextUnlockChild(*board);
    const int32_t configId = found ? next->configId : 0;
    return MergeGridComponentSystem::UnlockChild(*board, true) ? configId : 0;
}

void UILackOfGridSystem::OnGet(UILackOfGrid& self) {
    UnlockNextGrid(self);
    // Hidden all the same when no cell could be unlocked.
    OnClose(self);
}

void UILackOfGridSystem::OnAd(UILackOfGrid& self) {
    AdViewComponent* ads = AdViewComponentSystem::Current();
    if (ads == nullptr) return;
    Ref<UILackOfGrid> window(self);
    const std::string& eventName = ItemHelper::LoadedTables().TbAdEventConfig.UnlockMergeGridAdReward;
    AdViewComponentSystem::ShowRewarded(*ads, eventName, [window] {
        if (window->IsDisposed()) return;
        // The event is sent only for a real unlock, so 0 is never reported as a cell.
        if (const int32_t unlocked = UnlockNextGrid(*window); unlocked != 0)
            ADSdkWrapper::TrackCustomEvent(ItemHelper::LoadedTables().TbDesignEventConfig.UnlockMergeGridAd,
                                           {std::to_string(unlocked)});
        OnClose(*window);
    }, nullptr, true);
}

void UILackOfGridSystem::OnClose(UILackOfGrid& self) {
    HideOwnWindow(self);
}

KivTask<> UILackOfGridSystem::ShowWindowAsync(UILackOfGrid& self, Entity*) {
    Refresh(self);
    return ESWidgetHelper::Done();
}

void UILackOfGridSystem::Refresh(UILackOfGrid& self) {
    auto* view = View(self);
    if (view == nullptr) return;
    // The two buttons get opposite states, so one call switches the window fully between its free
    // and advert forms.
    const bool adsOn = AdComponentSystem::IsAdEnable();
    if (ESGetBtn* get = view->ESGetBtn()) ESGetBtnSystem::SetActive(*get, !adsOn);
    if (ESAdGetBtn* ad = view->ESAdGetBtn()) ESAdGetBtnSystem::SetActive(*ad, adsOn);
}

} // namespace Quarvel

/*
 * Passes game events on to the refit window, each handler doing as little redrawing as its event
 * needs. UIRefitSystem::Find returns null while there is no window, and the event then has no
 * effect. Slot and number changes redraw the open page's cards, an unlock also redraws the tabs,
 * and a claim touches one card.
 */
#include "cars/window/UIRefitEvents.h"

#include "cars/window/UIRefit.h"

namespace Quarvel {

KivTask<> EquipmentSlotItemAddItemEventUIRefitRefresh::Run(EntityScene& scene, EquipmentSlotItemAddItemEvent) {
    if (UIRefit* refit = UIRefitSystem::Find(scene)) UIRefitSystem::RefreshStoreItem(*refit);
    co_return;
}

KivTask<> EquipmentSlotItemRemoveEventUIRefitRefresh::Run(EntityScene& scene, EquipmentSlotItemRemoveEvent) {
    if (UIRefit* refit = UIRefitSystem::Find(scene)) UIRefitSystem::RefreshStoreItem(*refit);
    co_return;
}

KivTask<> EquipStoreItemClaimEventRefreshUIRefitStore::Run(EntityScene& scene, EquipStoreItemClaimEvent a) {
    UIRefit* refit = UIRefitSystem::Find(scene);
    // Null when the claimed item has no card on the open page, for example a roof part claimed
    // while the seat page is shown.
    ESStoreItem* card = refit == nullptr || !a.data ? nullptr : UIRefitSystem::GetStoreItem(*refit, a.data->configId);
    if (card != nullptr) ESStoreItemSystem::Refresh(Ref<ESStoreItem>(*card)).Coroutine();
    co_return;
}

KivTask<> GarageSpotUnlockEventRefreshUIRefit::Run(EntityScene& scene, GarageSpotUnlockEvent) {
    if (UIRefit* refit = UIRefitSystem::Find(scene)) UIRefitSystem::RefreshAll(*refit);
    co_return;
}

void NumericWatcherUIRefitRefresh::Run(const NumericChange& change) {
    if (!change.entity) return;
    if (UIRefit* refit = UIRefitSystem::Find(*change.entity)) UIRefitSystem::RefreshStoreItem(*refit);
}

KivTask<> MoneyRefreshEventUIRefitRefresh::Run(EntityScene& scene, MoneyRefreshEvent) {
    // Only sets a flag; the window's Update does the comparing later, so a burst of money events
    // costs one look.
    if (UIRefit* refit = UIRefitSystem::Find(scene)) UIRefitSystem::OnMoneyChanged(*refit);
    co_return;
}

} // namespace Quarvel

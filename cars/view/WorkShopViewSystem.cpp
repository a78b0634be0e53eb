/*
 * Attaches views to the workshops and stages the show of one of them. Loading goes from the scene
 * to its workshop component and on to the current workshop, reusing views that exist. Show enters
 * the map, takes over the map's object, loads the garage car into it and only then shows the
 * workshop itself.
 */
#include "cars/view/WorkShopView.h"

#include "cars/GarageSpotComponent.h"
#include "cars/view/GarageSpotComponentView.h"
#include "cars/UnitHelper.h"
#include "cars/WorkShop.h"
#include "cars/WorkShopComponent.h"
#include "core/EntitySceneHelper.h"
#include "stages/MapHelper.h"
#include "tables/Tables.h"

namespace Quarvel {

KivTask<> WorkShopComponentViewSystem::Load(Ref<WorkShopComponentView> self) {
    auto* shops = self->GetParent<WorkShopComponent>();
    WorkShop* shop = shops == nullptr ? nullptr : WorkShopComponentSystem::GetCurrent(*shops);
    if (shop == nullptr) co_return;
    auto* view = shop->GetComponent<WorkShopView>();
    if (view == nullptr) view = shop->AddComponent<WorkShopView>();
    co_await WorkShopViewSystem::Load(Ref<WorkShopView>(*view));
}

KivTask<> WorkShopComponentViewSystem::LoadOf(Ref<EntityScene> scene) {
    WorkShopComponent* shops = WorkShopComponentSystem::Of(*scene);
    if (shops == nullptr) co_return;
    auto* view = shops->GetComponent<WorkShopComponentView>();
    if (view == nullptr) view = shops->AddComponent<WorkShopComponentView>();
    co_await Load(Ref<WorkShopComponentView>(*view));
}

KivTask<> WorkShopViewSystem::Show(Ref<WorkShopView> self) {
    Ref<WorkShop> shop(self->GetParent<WorkShop>());
    if (!shop || !WorkShopSystem::IsUnlock(*shop)) co_return;
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*shop, "WorkShopViewSystem.Show"));
    co_await MapHelper::EnterMap(scene, shop->DocData().MapId);
    // The map change can outlast the view or the workshop. The map, player and car view are looked
    // up only after it, so they match the state then.
    if (self->IsDisposed() || shop->IsDisposed()) co_return;
    Map* map = MapHelper::GetCurrent(*scene);
    const auto* mapView = map == nullptr ? nullptr : map->GetComponent<MapView>();
    Unit* player = UnitHelper::GetMyUnit(*shop);
    auto* spots = player == nullptr ? nullptr : player->GetComponent<GarageSpotComponent>();
    auto* carView = spots == nullptr ? nullptr : spots->GetComponent<GarageSpotComponentView>();
    if (mapView != nullptr && mapView->templateObjTransform != nullptr) {
        self->templateObjTransform = mapView->templateObjTransform;
        if (carView != nullptr) {
            Ref<GarageSpotComponentView> carViewRef(*carView);
            co_await GarageSpotComponentViewSystem::Load(carViewRef, self->templateObjTransform.Get());
            // Set after the load and only if the car view survived it; the reference is kept for
            // that check.
            if (!carViewRef->IsDisposed()) GarageSpotComponentViewSystem::SetOrderLayer(*carViewRef, 0);
        }
    } else if (carView != nullptr) {
        // Without a map object the car is not reloaded, but its order layer is still reset.
        GarageSpotComponentViewSystem::SetOrderLayer(*carView, 0);
    }
    // Reached with or without a map object or car; only a workshop disposed during the car load is
    // skipped.
    if (!shop->IsDisposed()) WorkShopSystem::Show(*shop);
}

// The map object belongs to its map view, which keeps it for the next visit.
void WorkShopViewSystem::WorkShopViewDestroySystem::Destroy(WorkShopView& self) { self.templateObjTransform.Reset(); }

} // namespace Quarvel

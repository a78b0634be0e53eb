/*
 * Resets the garage car when the workshop is shown. Both handlers start from the player's garage
 * spots and stop the car's animation, but reach the car by different routes; a missing player,
 * spot component or car ends them quietly.
 */
#include "cars/view/WorkShopViewEvents.h"

#include "cars/GarageSpotComponent.h"
#include "cars/UnitHelper.h"
#include "cars/view/UnitView.h"
#include "cars/view/UnitViewHelper.h"
#include "cars/WorkShop.h"
#include "core/EntityScene.h"
#include "platform/Node.h"
#include "ui/media/SkeletonViewComponent.h"

namespace Quarvel {

namespace {

GarageSpotComponent* Spots(const Entity& anyEntity) {
    Unit* player = UnitHelper::GetMyUnit(anyEntity);
    return player == nullptr ? nullptr : player->GetComponent<GarageSpotComponent>();
}

// Tolerates a car without view or skeleton, so callers need to check only the car itself.
void StopAnimation(Unit& car) {
    auto* view = car.GetComponent<UnitView>();
    auto* skeleton = view == nullptr ? nullptr : view->GetComponent<SkeletonViewComponent>();
    if (skeleton != nullptr) SkeletonViewComponentSystem::SetEmptyAnim(*skeleton);
}

} // namespace

KivTask<> ShowWorkShopEventSetUnitAnimation::Run(EntityScene& scene, ShowWorkShopEvent) {
    GarageSpotComponent* spots = Spots(scene);
    Unit* car = spots == nullptr ? nullptr : GarageSpotComponentSystem::GetUnit(*spots);
    auto* view = car == nullptr ? nullptr : car->GetComponent<UnitView>();
    if (view == nullptr) co_return;
    // A view whose template is not loaded skips only the rotation; the animation stop and the
    // scale still apply.
    if (Platform::Node* object = view->templateTransform.Get()) object->SetLocalRotation(Platform::Quat{});
    StopAnimation(*car);
    UnitViewHelper::SetUnitViewScale(*car, Platform::Vec3{1, 1, 1});
}

KivTask<> HideWorkShopEventSetUnitAnimation::Run(EntityScene& scene, ShowWorkShopEvent) {
    GarageSpotComponent* spots = Spots(scene);
    Unit* car = spots == nullptr ? nullptr : UnitHelper::Get(scene, spots->unitId);
    if (car != nullptr) StopAnimation(*car);
    co_return;
}

} // namespace Quarvel

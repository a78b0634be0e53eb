/*
 * Carries unit, world and race events over to the scene objects. Position and scale changes are
 * copied from the unit to its node, so the unit holds the values and the node follows. Showing the
 * world starts the car's looping drift animation, and hiding it stops the chain and empties the
 * animation. A missing unit, view or node makes a handler do nothing.
 */
#include "cars/view/UnitViewEvents.h"

#include "cars/GarageSpotComponent.h"
#include "cars/UnitHelper.h"
#include "cars/view/UnitView.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "race/view/UnitRaceView.h"
#include "tables/Tables.h"
#include "ui/assets/SceneObjectComponent.h"
#include "world/World.h"
#include "world/WorldComponent.h"

namespace Quarvel {

namespace {

Platform::Node* SceneObject(const Unit& unit) {
    const auto* sceneObject = unit.GetComponent<SceneObjectComponent>();
    return sceneObject == nullptr ? nullptr : sceneObject->Trans.Get();
}

} // namespace

UnitView* UnitViewEvents::GetPlayerCarView(const Entity& anyEntity) {
    Unit* car = UnitHelper::GetMyCar(anyEntity);
    return car == nullptr ? nullptr : car->GetComponent<UnitView>();
}

bool UnitViewEvents::IsWorldShown(const Entity& anyEntity) {
    EntityScene* current = UnitHelper::GetCurrentScene(anyEntity);
    World* world = current == nullptr ? nullptr : WorldComponentSystem::GetCurrent(*current);
    return world != nullptr && world->isShow;
}

KivTask<> ChangePositionEventRefreshViewPosition::Run(EntityScene&, ChangePosition a) {
    // The position is set in world space, while the scale below is set as a local one.
    if (Platform::Node* object = a.data ? SceneObject(*a.data) : nullptr) object->SetPosition(a.data->Position());
    co_return;
}

KivTask<> ChangeScaleEventRefreshViewPosition::Run(EntityScene&, ChangeScale a) {
    if (Platform::Node* object = a.data ? SceneObject(*a.data) : nullptr) object->SetLocalScale(a.data->LocalScale());
    co_return;
}

KivTask<> ShowWorldEventSetUnitAnimation::Run(EntityScene& scene, ShowWorldEvent) {
    UnitView* view = UnitViewEvents::GetPlayerCarView(scene);
    if (view == nullptr) co_return;
    // Clears rotation left on the template before the drift loop starts, even when the car has no
    // animation row.
    if (Platform::Node* root = view->templateTransform.Get()) root->SetLocalEulerAngles({0, 0, 0});
    if (const DocAnim* anim = UnitViewSystem::GetAnim(*view)) UnitViewSystem::PlayAnim(*view, anim->WorldDriftAnim, 1, true);
}

KivTask<> HideWorldEventSetUnitAnimation::Run(EntityScene& scene, HideWorldEvent) {
    UnitView* view = UnitViewEvents::GetPlayerCarView(scene);
    if (view == nullptr) co_return;
    // Cancelled first, so a chain still waiting cannot start its next animation after the view was
    // emptied.
    UnitViewSystem::Cancel(*view);
    UnitViewSystem::SetEmptyAnim(*view);
}

KivTask<> HideRaceEventSetUnitView::Run(EntityScene&, HideRaceEvent a) {
    // A completed race leaves its views as they are; only one hidden before completion has its
    // enemy and obstacles switched off here.
    if (!a.data || a.data->isComplete) co_return;
    if (a.data->enemyUnit) UnitRaceViewHelper::SetUnitRaceViewActive(*a.data->enemyUnit, false);
    for (const Ref<Unit>& obstacle : a.data->obstaclesUnitList)
        if (obstacle) UnitRaceViewHelper::SetUnitRaceViewActive(*obstacle, false);
}

} // namespace Quarvel

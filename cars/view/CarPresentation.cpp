/*
 * Makes the car's view layer known to the type registry: entities, their life-cycle systems, event
 * handlers and watchers, grouped by the unit, its equipment, the equipment widget and the garage
 * spot. The groups do not call each other here; they are tied together by the events their
 * handlers are registered for.
 */
#include "cars/view/CarPresentation.h"

#include "blocks/values/NumericType.h"
#include "blocks/values/NumericWatcherComponent.h"
#include "cars/view/ESEquipment.h"
#include "cars/view/EquipmentComponentView.h"
#include "cars/view/EquipmentViewEvents.h"
#include "cars/view/GarageSpotComponentView.h"
#include "cars/view/UnitView.h"
#include "cars/view/UnitViewEvents.h"
#include "ui/window/DragDropWatcherComponent.h"
#include "ui/window/UIViewAttribute.h"

namespace Quarvel {

void RegisterCarPresentation(TypeRegistry& r) {
    r.Entity<UnitView>();
    r.System<UnitViewSystem::UnitViewUpdateSystem>();
    r.System<UnitViewSystem::UnitViewDestroySystem>();
    r.Entity<AnimationComponent>();
    r.System<AnimationComponentSystem::AnimationComponentAwakeSystem>();
    r.System<AnimationComponentSystem::AnimationComponentDestroySystem>();
    r.Event<ChangePositionEventRefreshViewPosition>();
    r.Event<ChangeScaleEventRefreshViewPosition>();
    r.Event<ShowWorldEventSetUnitAnimation>();
    r.Event<HideWorldEventSetUnitAnimation>();
    r.Event<HideRaceEventSetUnitView>();
    // The watcher is registered together with NumericType::Speed, which ties it to that one
    // numeric type.
    r.Attribute<NumericWatcherAttribute, NumericWatcherUnitAnimSPeedRefresh>(NumericType::Speed);
    r.Entity<EquipmentComponentView>();
    r.System<EquipmentComponentViewSystem::EquipmentComponentViewDestroySystem>();
    r.Event<EquipmentSlotAddItemEventUnitRefresh>();
    r.Event<EquipmentSlotItemRemoveEventUnitRefresh>();
    r.Event<EquipmentSlotMergeEventUnitRefresh>();
    r.Event<EquipmentSlotExchangeEventUnitRefresh>();
    // Merge and exchange each get a second handler beside the unit refresh above, so a change to
    // either event has two handlers to consider.
    r.Event<EquipmentSlotMergeEventWrapFeatureActive>();
    r.Event<EquipmentSlotExchangeEventWrapFeatureActive>();
    r.Event<EquipmentSlotAlphaEventViewRefresh>();
    r.Event<ShowWorldEventESEquipmentLevelTextRefresh>();
    r.Event<HideWorldEventESEquipmentLevelTextRefresh>();
    r.Event<IdleTapFinishEventESEquipmentLevelTextRefresh>();
    r.Attribute<DragDropWatcherAttribute, DragDropWatcherESEquipmentLevelTextRefresh>();
    // One call takes both the widget and its view component; the widget's own awake and destroy
    // systems are registered separately.
    RegisterWidgetView<ESEquipment, ESEquipmentViewComponent>(r);
    r.System<ESEquipmentSystem::ESEquipmentAwakeSystem>();
    r.System<ESEquipmentSystem::ESEquipmentDestroySystem>();
    r.Entity<GarageSpotComponentView>();
    r.System<GarageSpotComponentViewSystem::GarageSpotComponentViewDestroySystem>();
}

} // namespace Quarvel

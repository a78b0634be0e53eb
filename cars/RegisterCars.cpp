#include "cars/RegisterCars.h"

#include "blocks/FeatureHelper.h"
#include "cars/EquipLevelSweepValue.h"
#include "cars/EquipmentComponent.h"
#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "cars/UnitCacheComponent.h"
#include "cars/UnitComponent.h"
#include "core/PackHelper.h"
#include "core/TypeRegistry.h"

namespace Quarvel {

void RegisterCarsSaveFormats() { RegisterSaveClasses<Unit, GarageSpotComponent, GarageSpot, EquipmentComponent, EquipSlot>(); }

void RegisterCars(TypeRegistry& r) {
    r.Entity<Unit>();
    r.System<UnitSystem::UnitAwakeSystem>();
    r.System<UnitSystem::UnitDeserializeSystem>();
    r.Entity<UnitComponent>();
    r.Entity<UnitCacheComponent>();
    r.Entity<GarageSpotComponent>();
    r.System<GarageSpotComponentSystem::GarageSpotComponentAwakeSystem>();
    r.System<GarageSpotComponentSystem::GarageSpotComponentDeserializeSystem>();
    r.Entity<GarageSpot>();
    r.System<GarageSpotSystem::GarageSpotAwakeSystem>();
    r.Event<EquipmentSlotMergeEventLevelConditionCheck>();
    r.Event<EquipmentSlotExchangeEventLevelConditionCheck>();
    r.Attribute<FeatureGateOwnerAttribute, GarageSpotFeatureGate>(FeatureGate::GarageSpot);
    r.Entity<EquipmentComponent>();
    r.System<EquipmentSlotComponentSystem::EquipmentComponentDeserializeSystem>();
    r.System<EquipmentSlotComponentSystem::EquipmentComponentDestroySystem>();
    r.Entity<EquipSlot>();
    r.System<EquipSlotSystem::EquipSlotAwakeSystem>();
    r.System<EquipSlotSystem::EquipSlotDeserializeSystem>();
    r.System<EquipSlotSystem::EquipSlotDestroySystem>();
    r.System<UnitCacheComponentSystem::UnitCacheComponentAwakeSystem>();
    r.System<UnitCacheComponentSystem::UnitCacheComponentDestroySystem>();
    r.Attribute<FeatureSweepValueAttribute, EquipLevelSweepValue>(FeatureSweepValue::EquipLevel);
    RegisterCarsSaveFormats();
}

} // namespace Quarvel

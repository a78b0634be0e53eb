#include "cars/EquipLevelSweepValue.h"

#include "cars/EquipmentHelper.h"
#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"

namespace Quarvel {

int32_t EquipLevelSweepValue::Get(EntityScene&, Entity* unit) {
    // The car of the garage spot; no spot (the garage is not there yet) is no car.
    const auto* spots = unit == nullptr ? nullptr : unit->GetComponent<GarageSpotComponent>();
    const EntityScene* scene = spots == nullptr ? nullptr : EntitySceneHelper::DomainScene(*unit);
    const Unit* car = scene == nullptr ? nullptr : UnitHelper::Get(*scene, spots->unitId);
    return EquipmentHelper::GetActiveFeatureEquipLevel(car);
}

} // namespace Quarvel

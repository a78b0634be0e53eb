#include "cars/EquipLevelSweepValue.h"

#include "cars/EquipmentHelper.h"
#include "cars/GarageSpotComponent.h"

namespace Quarvel {

int32_t EquipLevelSweepValue::Get(EntityScene&, Entity* unit) {
    // The car of the garage spots; a unit without them has no car.
    const auto* spots = unit == nullptr ? nullptr : unit->GetComponent<GarageSpotComponent>();
    return EquipmentHelper::GetActiveFeatureEquipLevel(spots == nullptr ? nullptr : GarageSpotComponentSystem::GetUnit(*spots));
}

void GarageSpotFeatureGate::Check(const FeatureSweep& sweep, int32_t value) {
    auto* spots = sweep.unit == nullptr ? nullptr : sweep.unit->GetComponent<GarageSpotComponent>();
    if (spots != nullptr) GarageSpotComponentSystem::Activate(*spots, value);
}

} // namespace Quarvel

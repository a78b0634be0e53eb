#pragma once
#include "core/Entity.h"
#include "core/PackHelper.h"

#include <cstdint>

namespace Quarvel {

// The player's garage spots: the selected spot and the car unit it holds. Stand-in until the
// garage is built: nothing adds it to the player yet.
class GarageSpotComponent final : public Entity, public ISerializeToEntity {
    KIV_ENTITY(GarageSpotComponent)

public:
    int32_t currentSelectId = 0;
    int64_t unitId = 0;

    KIV_SAVED(9011, &GarageSpotComponent::componentsDB, &GarageSpotComponent::currentSelectId,
              &GarageSpotComponent::childrenDB, &GarageSpotComponent::Id, &GarageSpotComponent::unitId)
};

} // namespace Quarvel

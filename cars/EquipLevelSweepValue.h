#pragma once
// The feature sweep's part level: the sum of the part levels in the base slots of the car on the
// player's garage spot.
#include "blocks/unlocks/FeatureHelper.h"

namespace Quarvel {

class EquipLevelSweepValue final : public IFeatureSweepValue {
public:
    int32_t Get(EntityScene& clientScene, Entity* unit) override;
};

// The garage opens with the car's part levels.
class GarageSpotFeatureGate final : public IFeatureGateOwner {
public:
    void Check(const FeatureSweep& sweep, int32_t value) override;
};

} // namespace Quarvel

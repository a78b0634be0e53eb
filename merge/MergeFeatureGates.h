#pragma once
// The board's part of the feature sweep: the merge level it offers and the gates it owns.
#include "blocks/unlocks/FeatureHelper.h"

namespace Quarvel {

// The forge level of the unit's board; 0 without a board.
class MergeLevelSweepValue final : public IFeatureSweepValue {
public:
    int32_t Get(EntityScene& clientScene, Entity* unit) override;
};

// The new-part reward opens with the forge level.
class MergeLevelRewardFeatureGate final : public IFeatureGateOwner {
public:
    void Check(const FeatureSweep& sweep, int32_t value) override;
};

// The advert draw opens with the car's part levels.
class MergeAdDrawItemFeatureGate final : public IFeatureGateOwner {
public:
    void Check(const FeatureSweep& sweep, int32_t value) override;
};

} // namespace Quarvel

#pragma once
// The offline-revenue gate opens at a sum of the car's base-part levels.
#include "blocks/unlocks/FeatureHelper.h"

namespace Quarvel {

class OfflineRevenueFeatureGate final : public IFeatureGateOwner {
public:
    void Check(const FeatureSweep& sweep, int32_t value) override;
};

} // namespace Quarvel

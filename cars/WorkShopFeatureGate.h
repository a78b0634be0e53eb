#pragma once
// The workshop opens with the car's part levels.
#include "blocks/unlocks/FeatureHelper.h"

namespace Quarvel {

class WorkShopFeatureGate final : public IFeatureGateOwner {
public:
    void Check(const FeatureSweep& sweep, int32_t value) override;
};

} // namespace Quarvel

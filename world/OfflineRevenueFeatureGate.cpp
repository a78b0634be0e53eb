/*
 * Passes the checked value to the root scene's offline-revenue component, and does nothing when
 * there is none.
 */
#include "world/OfflineRevenueFeatureGate.h"

#include "world/OfflineRevenueComponent.h"

namespace Quarvel {

void OfflineRevenueFeatureGate::Check(const FeatureSweep&, int32_t value) {
    if (OfflineRevenueComponent* offline = OfflineRevenueComponentSystem::Current())
        OfflineRevenueComponentSystem::Activate(*offline, value);
}

} // namespace Quarvel

/*
 * Lets a payment replace the wait: the price is checked and charged in the component's scene, then
 * the flag is set through Available, which also stops the count-down.
 */
#include "blocks/unlocks/AvailableHelper.h"

#include "blocks/unlocks/AvailableComponent.h"
#include "blocks/values/NumericHelper.h"
#include "core/EntitySceneHelper.h"

#include <stdexcept>

namespace Quarvel {

namespace {
EntityScene& SceneOf(const AvailableComponent& available) {
    return EntitySceneHelper::RequireDomainScene(available, "AvailableHelper");
}
} // namespace

bool AvailableHelper::CanAvailableByCurrency(AvailableComponent& available) {
    return NumericHelper::CanCurrencyCost(SceneOf(available), available.currencyInfo) && !available.isAvailable;
}

bool AvailableHelper::AvailableByCurrency(AvailableComponent& available) {
    // This test covers the flag as well as the price, so a repeated call charges nothing.
    if (!CanAvailableByCurrency(available)) return false;
    NumericHelper::CostCurrency(SceneOf(available), available.currencyInfo);
    AvailableComponentSystem::Available(available);
    return true;
}

} // namespace Quarvel

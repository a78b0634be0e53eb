/*
 * Decides whether a reset may happen and carries it out on the counter and the optional level
 * block, both changed in place. Both Reset overloads run their test first and end in DoReset; the
 * priced one takes the currency in between, from the scene the counter belongs to.
 */
#include "blocks/timers/ResetHelper.h"

#include "blocks/values/NumericHelper.h"
#include "blocks/values/WrapLevelComponent.h"
#include "blocks/timers/WrapResetComponent.h"
#include "core/EntitySceneHelper.h"

#include <stdexcept>

namespace Quarvel {

namespace {
EntityScene& SceneOf(const WrapResetComponent& reset) {
    return EntitySceneHelper::RequireDomainScene(reset, "ResetHelper");
}
} // namespace

bool ResetHelper::IsRequiredReset(const WrapResetComponent& reset, const WrapLevelComponent* level) {
    // A full counter refuses the reset whatever the level is.
    if (WrapResetComponentSystem::IsMax(reset)) return false;
    // With maxLevel 10, level 9 is refused while 10 passes.
    return level == nullptr || level->level >= level->maxLevel;
}

bool ResetHelper::CanReset(WrapResetComponent& reset, const CurrencyInfo& price, const WrapLevelComponent* level) {
    return NumericHelper::CanCurrencyCost(SceneOf(reset), price) && IsRequiredReset(reset, level);
}

bool ResetHelper::Reset(WrapResetComponent& reset, const CurrencyInfo& price, WrapLevelComponent* level) {
    if (!CanReset(reset, price, level)) return false;
    NumericHelper::CostCurrency(SceneOf(reset), price);
    DoReset(reset, level);
    return true;
}

bool ResetHelper::Reset(WrapResetComponent& reset, WrapLevelComponent* level) {
    if (!IsRequiredReset(reset, level)) return false;
    DoReset(reset, level);
    return true;
}

void ResetHelper::DoReset(WrapResetComponent& reset, WrapLevelComponent* level) {
    ++reset.reset;
    if (level != nullptr) {
        level->exp = 0;
        level->level = 1;
    }
}

} // namespace Quarvel

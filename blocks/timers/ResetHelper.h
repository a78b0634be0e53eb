#pragma once
// Performs a reset of an owner: counts it on its reset counter and, when given, sets its level
// block back to level 1 with no experience; optionally against a price.
#include "tables/CurrencyInfo.h"

namespace Quarvel {

class WrapResetComponent;
class WrapLevelComponent;

class ResetHelper {
public:
    // Without a level block: the counter is below its maximum. With one: additionally the level
    // block stands at or above its maximum level.
    static bool IsRequiredReset(const WrapResetComponent& reset, const WrapLevelComponent* level);
    // The price can be paid now in the counter's scene, and a reset is required.
    static bool CanReset(WrapResetComponent& reset, const CurrencyInfo& price, const WrapLevelComponent* level);
    static bool CanReset(const WrapResetComponent& reset, const WrapLevelComponent* level) {
        return IsRequiredReset(reset, level);
    }
    // Pays the price and resets; false, taking nothing, when the price cannot be paid or no reset
    // is required.
    static bool Reset(WrapResetComponent& reset, const CurrencyInfo& price, WrapLevelComponent* level);
    static bool Reset(WrapResetComponent& reset, WrapLevelComponent* level);
    // Resets without any test.
    static void DoReset(WrapResetComponent& reset, WrapLevelComponent* level);
};

} // namespace Quarvel

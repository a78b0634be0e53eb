#pragma once
// A level-up bought with a currency price, paid in the level block's scene.
#include "blocks/values/WrapLevelComponent.h"
#include "tables/CurrencyInfo.h"

namespace Quarvel {

class LevelHelper {
public:
    // The price can be paid now and the level is below the maximum. False for a block outside
    // any scene.
    static bool CanLevelUp(WrapLevelComponent& self, const CurrencyInfo& price);
    // Pays the price and adds one level; false, with nothing paid and the level unchanged, when
    // CanLevelUp is false or the payment fails.
    static bool LevelUp(WrapLevelComponent& self, const CurrencyInfo& price);
};

} // namespace Quarvel

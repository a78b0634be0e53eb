#pragma once
#include "tables/CurrencyInfo.h"

#include <cstdint>

namespace Quarvel {

// An unlock rule taken from a DocUnlock row: unlocked at creation, free, by advert, or for a price.
struct UnlockCondition {
    int32_t PreUnlockId = 0; // carried along; no rule reads it
    bool AutoUnlock = false;
    bool IsFree = false;
    bool IsAd = false;
    Quarvel::CurrencyInfo CurrencyInfo;
};

} // namespace Quarvel

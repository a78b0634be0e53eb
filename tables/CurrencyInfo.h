#pragma once
#include "tables/TableEnums.h"

#include <cstdint>

namespace Quarvel {

// A currency amount: money counts in doubleValue, every other currency in value.
struct CurrencyInfo {
    CurrencyType type = CurrencyType::None;
    double doubleValue = 0;
    int32_t value = 0;

    friend bool operator==(const CurrencyInfo&, const CurrencyInfo&) = default;
};

} // namespace Quarvel

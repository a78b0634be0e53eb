#pragma once
// The one place where prices are checked and paid and amounts added, on the player unit of the
// scene (UnitHelper::GetMyUnit), and where the idle income per second is computed.
#include "blocks/values/CurrencyComponent.h"
#include "blocks/values/NumericComponent.h"
#include "tables/CurrencyInfo.h"

#include <cstdint>

namespace Quarvel {

class EntityScene;

class NumericHelper {
public:
    // Gem counts stay within [0, GemMax].
    static constexpr int64_t GemMax = 2147483647;

    // The player unit's components; a scene without a player unit, or a unit without the
    // component, throws std::runtime_error.
    static NumericComponent& GetMyNumeric(EntityScene& scene);
    static CurrencyComponent& GetMyCurrency(EntityScene& scene);

    static double GetMoney(EntityScene& scene);
    static int32_t GetGem(EntityScene& scene);

    // Whether the price can be paid now. A price of kind None is free; fuel and tickets are
    // never paid here, so they answer false. A negative price is refused with an error.
    static bool CanCurrencyCost(EntityScene& scene, const CurrencyInfo& price);
    // Pays money or gems when affordable; true when paid, and true for a free price (kind None)
    // without charging. Anything else, and a negative price, changes nothing.
    static bool CostCurrency(EntityScene& scene, const CurrencyInfo& price);
    // Adds money or gems; true when added. Other kinds add nothing, and money whose sum would be
    // no finite amount is refused with an error; both are false.
    static bool AddCurrency(EntityScene& scene, const CurrencyInfo& amount);

    // The idle income per second:
    // tap x (level x (unitMul + 1)) x (the double-income boost when it runs, else 1).
    static double GetInCome(EntityScene& scene);
    static double GetPerSecondIncome(EntityScene& scene) { return GetInCome(scene); }
};

} // namespace Quarvel

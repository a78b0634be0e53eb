#pragma once
// The one place where prices are checked and paid and amounts added, on the player unit of the
// scene (UnitServices::GetMyUnit), and where the idle income per second is computed.
#include "blocks/CurrencyComponent.h"
#include "blocks/NumericComponent.h"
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

    // Whether the price can be paid now. Only money and gems are ever paid here, so every other
    // kind answers false.
    static bool CanCurrencyCost(EntityScene& scene, const CurrencyInfo& price);
    // Pays money or gems when affordable; true when paid. Anything else changes nothing.
    static bool CostCurrency(EntityScene& scene, const CurrencyInfo& price);
    // Adds money or gems; other kinds add nothing.
    static void AddCurrency(EntityScene& scene, const CurrencyInfo& amount);

    // The idle income per second:
    // tap x (level x (unitMul + 1)) x (the double-income boost when it runs, else 1).
    static double GetInCome(EntityScene& scene);
    static double GetPerSecondIncome(EntityScene& scene) { return GetInCome(scene); }
};

} // namespace Quarvel

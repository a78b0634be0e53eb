/*
 * Reads, pays and adds the player's gems and money, and works out the idle income. Gems are a
 * numeric of the player unit, while money lives in its CurrencyComponent, and both are reached
 * through the UnitServices hook. Gem writes go through WriteGems and money writes through the
 * Money setter, which keep the amounts in range. The income calculation touches neither balance
 * and multiplies what four optional hooks report.
 */
#include "blocks/NumericHelper.h"

#include "blocks/BlockServices.h"
#include "blocks/NumericType.h"
#include "core/EntityScene.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

Entity& MyUnit(EntityScene& scene) {
    Entity* unit = UnitServices::MyUnitOrNull(scene);
    if (unit == nullptr) throw std::runtime_error("NumericHelper: scene " + scene.Name + " has no player unit");
    return *unit;
}

// Throws rather than returning null, so callers can use the reference at once; the message names
// the missing component type.
template <class K>
K& MyComponent(EntityScene& scene) {
    K* component = MyUnit(scene).GetComponent<K>();
    if (component == nullptr) throw std::runtime_error("NumericHelper: the player unit has no " + K::StaticType().Name);
    return *component;
}

int32_t GemsOf(const NumericComponent& numeric) { return NumericComponentSystem::GetAsInt(numeric, NumericType::Gem); }

// Callers add or subtract in 64 bits before calling: 2147483640 gems plus 100 gives 2147483740,
// which is stored as 2147483647.
void WriteGems(NumericComponent& numeric, int64_t count) {
    // In 64 bits and clamped, so neither a large add nor a negative amount wraps around.
    int64_t gems = std::clamp<int64_t>(count, 0, NumericHelper::GemMax);
    NumericComponentSystem::Set(numeric, NumericType::Gem, static_cast<int32_t>(gems));
}

// The player's money when it holds `price`, else null. A price that is not a finite number can
// never be paid, so it is refused before the balance is looked up.
CurrencyComponent* MoneyThatPays(EntityScene& scene, double price) {
    if (!std::isfinite(price)) return nullptr;
    CurrencyComponent& currency = NumericHelper::GetMyCurrency(scene);
    return currency.Money() >= price ? &currency : nullptr;
}

} // namespace

NumericComponent& NumericHelper::GetMyNumeric(EntityScene& scene) { return MyComponent<NumericComponent>(scene); }

CurrencyComponent& NumericHelper::GetMyCurrency(EntityScene& scene) { return MyComponent<CurrencyComponent>(scene); }

double NumericHelper::GetMoney(EntityScene& scene) { return GetMyCurrency(scene).Money(); }

int32_t NumericHelper::GetGem(EntityScene& scene) { return GemsOf(GetMyNumeric(scene)); }

// Uses the same tests as CostCurrency but writes nothing.
bool NumericHelper::CanCurrencyCost(EntityScene& scene, const CurrencyInfo& price) {
    switch (price.type) {
    case CurrencyType::Gem:
        return GetGem(scene) >= price.value;
    case CurrencyType::Money:
        return MoneyThatPays(scene, price.doubleValue) != nullptr;
    default:
        return false;
    }
}

// Each branch looks the player's component up once and pays from what it read.
bool NumericHelper::CostCurrency(EntityScene& scene, const CurrencyInfo& price) {
    switch (price.type) {
    case CurrencyType::Gem: {
        NumericComponent& numeric = GetMyNumeric(scene);
        int32_t gems = GemsOf(numeric);
        if (gems < price.value) return false;
        // The check above has passed, so 50 gems at a price of 30 leave 20.
        WriteGems(numeric, static_cast<int64_t>(gems) - price.value);
        return true;
    }
    case CurrencyType::Money: {
        CurrencyComponent* currency = MoneyThatPays(scene, price.doubleValue);
        if (currency == nullptr) return false;
        // The setter rounds the remainder, not the price: 100 less 30.5 is 69.5, which is stored
        // as 70.
        currency->Money(currency->Money() - price.doubleValue);
        return true;
    }
    default:
        return false;
    }
}

void NumericHelper::AddCurrency(EntityScene& scene, const CurrencyInfo& amount) {
    if (amount.type == CurrencyType::Gem) {
        NumericComponent& numeric = GetMyNumeric(scene);
        WriteGems(numeric, static_cast<int64_t>(GemsOf(numeric)) + amount.value);
    } else if (amount.type == CurrencyType::Money) {
        CurrencyComponent& currency = GetMyCurrency(scene);
        // An infinite or NaN sum is refused by the setter, and the balance stays as it was.
        currency.Money(currency.Money() + amount.doubleValue);
    }
}

// With a tap multiplier of 0.5, a level of 10, a unit multiplier of 2 and a boost of 2, the result
// is 1.5 x (10 x 3) x 2 = 90.
double NumericHelper::GetInCome(EntityScene& scene) {
    const auto& unitMulOf = UnitServices::Instance().GetMyUnitIncomeMul;
    const auto& tapOf = IdleServices::Instance().GetTapSpeedMul;
    const auto& levelOf = IdleServices::Instance().GetInComeLevelMul;
    const auto& boostOf = AdServices::Instance().GetDoubleIncomeValue;

    float unitMul = unitMulOf ? unitMulOf(scene) : 0.0f;
    std::optional<float> tapMul = tapOf ? tapOf(scene) : std::nullopt;
    // The tap multiplier is an extra on top of the normal rate, so a missing one leaves the factor
    // at 1.
    float tap = tapMul ? *tapMul + 1.0f : 1.0f;
    std::optional<float> running = boostOf ? boostOf(scene) : std::nullopt;
    float boost = running ? *running : 0.0f;
    std::optional<float> levelMul = levelOf ? levelOf(scene) : std::nullopt;
    // Unlike the other factors, a missing level counts as 0 and makes the whole income 0.
    float level = levelMul ? *levelMul : 0.0f;

    float unitFactor = unitMul + 1.0f; // single precision, as designed
    // A boost of 0 means that none is running; used as a factor it would wipe out the income.
    double boostFactor = boost != 0 ? static_cast<double>(boost) : 1.0;
    return static_cast<double>(tap) * (static_cast<double>(level) * static_cast<double>(unitFactor)) * boostFactor;
}

} // namespace Quarvel

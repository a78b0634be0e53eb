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
    const auto& getMyUnit = UnitServices::Instance().GetMyUnit;
    Entity* unit = getMyUnit ? getMyUnit(scene) : nullptr;
    if (unit == nullptr) throw std::runtime_error("NumericHelper: scene " + scene.Name + " has no player unit");
    return *unit;
}

template <class K>
K& MyComponent(EntityScene& scene) {
    K* component = MyUnit(scene).GetComponent<K>();
    if (component == nullptr) throw std::runtime_error("NumericHelper: the player unit has no " + K::StaticType().Name);
    return *component;
}

} // namespace

NumericComponent& NumericHelper::GetMyNumeric(EntityScene& scene) { return MyComponent<NumericComponent>(scene); }

CurrencyComponent& NumericHelper::GetMyCurrency(EntityScene& scene) { return MyComponent<CurrencyComponent>(scene); }

double NumericHelper::GetMoney(EntityScene& scene) { return GetMyCurrency(scene).Money(); }

int32_t NumericHelper::GetGem(EntityScene& scene) {
    return NumericComponentSystem::GetAsInt(GetMyNumeric(scene), NumericType::Gem);
}

bool NumericHelper::CanCurrencyCost(EntityScene& scene, const CurrencyInfo& price) {
    switch (price.type) {
    case CurrencyType::Gem:
        return GetGem(scene) >= price.value;
    case CurrencyType::Money:
        // A price that is not a finite number can never be paid.
        return std::isfinite(price.doubleValue) && GetMoney(scene) >= price.doubleValue;
    default:
        return false;
    }
}

bool NumericHelper::CostCurrency(EntityScene& scene, const CurrencyInfo& price) {
    if (price.type != CurrencyType::Gem && price.type != CurrencyType::Money) return false;
    if (!CanCurrencyCost(scene, price)) return false;
    if (price.type == CurrencyType::Gem) {
        WriteGems(scene, static_cast<int64_t>(GetGem(scene)) - price.value);
    } else {
        CurrencyComponent& currency = GetMyCurrency(scene);
        currency.Money(currency.Money() - price.doubleValue);
    }
    return true;
}

void NumericHelper::AddCurrency(EntityScene& scene, const CurrencyInfo& amount) {
    if (amount.type == CurrencyType::Gem) {
        WriteGems(scene, static_cast<int64_t>(GetGem(scene)) + amount.value);
    } else if (amount.type == CurrencyType::Money) {
        CurrencyComponent& currency = GetMyCurrency(scene);
        currency.Money(currency.Money() + amount.doubleValue);
    }
}

void NumericHelper::WriteGems(EntityScene& scene, int64_t count) {
    // In 64 bits and clamped, so neither a large add nor a negative amount wraps around.
    int64_t gems = std::clamp<int64_t>(count, 0, GemMax);
    NumericComponentSystem::Set(GetMyNumeric(scene), NumericType::Gem, static_cast<int32_t>(gems));
}

double NumericHelper::GetInCome(EntityScene& scene) {
    const auto& unitMulOf = UnitServices::Instance().GetMyUnitIncomeMul;
    const auto& tapOf = IdleServices::Instance().GetTapSpeedMul;
    const auto& levelOf = IdleServices::Instance().GetInComeLevelMul;
    const auto& boostOf = AdServices::Instance().GetDoubleIncomeValue;

    float unitMul = unitMulOf ? unitMulOf(scene) : 0.0f;
    std::optional<float> tapMul = tapOf ? tapOf(scene) : std::nullopt;
    float tap = tapMul ? *tapMul + 1.0f : 1.0f;
    std::optional<float> running = boostOf ? boostOf(scene) : std::nullopt;
    float boost = running ? *running : 0.0f;
    std::optional<float> levelMul = levelOf ? levelOf(scene) : std::nullopt;
    float level = levelMul ? *levelMul : 0.0f;

    float unitFactor = unitMul + 1.0f; // single precision, as designed
    double boostFactor = boost != 0 ? static_cast<double>(boost) : 1.0;
    return static_cast<double>(tap) * (static_cast<double>(level) * static_cast<double>(unitFactor)) * boostFactor;
}

} // namespace Quarvel

#include "blocks/values/NumericHelper.h"

#include "ads/SideBarAdComponent.h"
#include "blocks/values/NumericType.h"
#include "cars/GarageSpotComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityScene.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "core/NumberFormat.h"
#include "world/IdleInComeComponent.h"
#include "world/IdleTapComponent.h"
#include "world/WorldComponent.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

Entity& MyUnit(EntityScene& scene) {
    Entity* unit = UnitHelper::GetMyUnit(scene);
    if (unit == nullptr) throw std::runtime_error("NumericHelper: scene " + scene.Name + " has no player unit");
    return *unit;
}

template <class K>
K& MyComponent(EntityScene& scene) {
    K* component = MyUnit(scene).GetComponent<K>();
    if (component == nullptr) throw std::runtime_error("NumericHelper: the player unit has no " + K::StaticType().Name);
    return *component;
}

int32_t GemsOf(const NumericComponent& numeric) { return NumericComponentSystem::GetAsInt(numeric, NumericType::Gem); }

void WriteGems(NumericComponent& numeric, int64_t count) {
    // In 64 bits and clamped, so neither a large add nor a negative amount wraps around.
    int64_t gems = std::clamp<int64_t>(count, 0, NumericHelper::GemMax);
    NumericComponentSystem::Set(numeric, NumericType::Gem, static_cast<int32_t>(gems));
}

// A negative price would pay the player; it is refused with an error. (A money price that is no
// number is refused where it is compared.)
bool Negative(const CurrencyInfo& price) {
    if (!(price.doubleValue < 0) && price.value >= 0) return false;
    LogPrinter::Error("NumericHelper: refused the negative price " + NumberFormat::ToShortestText(price.doubleValue) +
                      " / " + std::to_string(price.value) + " of currency kind " +
                      std::to_string(static_cast<int32_t>(price.type)));
    return true;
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

bool NumericHelper::CanCurrencyCost(EntityScene& scene, const CurrencyInfo& price) {
    if (Negative(price)) return false;
    switch (price.type) {
    case CurrencyType::None:
        return true;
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
    if (Negative(price)) return false;
    switch (price.type) {
    case CurrencyType::None:
        return true; // free
    case CurrencyType::Gem: {
        NumericComponent& numeric = GetMyNumeric(scene);
        int32_t gems = GemsOf(numeric);
        if (gems < price.value) return false;
        WriteGems(numeric, static_cast<int64_t>(gems) - price.value);
        return true;
    }
    case CurrencyType::Money: {
        CurrencyComponent* currency = MoneyThatPays(scene, price.doubleValue);
        if (currency == nullptr) return false;
        currency->Money(currency->Money() - price.doubleValue);
        return true;
    }
    default:
        return false;
    }
}

bool NumericHelper::AddCurrency(EntityScene& scene, const CurrencyInfo& amount) {
    if (amount.type == CurrencyType::Gem) {
        NumericComponent& numeric = GetMyNumeric(scene);
        WriteGems(numeric, static_cast<int64_t>(GemsOf(numeric)) + amount.value);
        return true;
    }
    if (amount.type != CurrencyType::Money) return false;
    CurrencyComponent& currency = GetMyCurrency(scene);
    const double sum = currency.Money() + amount.doubleValue;
    if (!std::isfinite(sum)) {
        LogPrinter::Error("NumericHelper: refused to add " + NumberFormat::ToShortestText(amount.doubleValue) +
                          " money to " + NumberFormat::ToShortestText(currency.Money()) + ": the sum is no finite amount");
        return false;
    }
    currency.Money(sum);
    return true;
}

namespace {

// The income multiplier of the player's current car, the garage spot's unit; 0 without one.
float MyCarIncomeMul(EntityScene& scene) {
    Unit* player = UnitHelper::GetMyUnit(scene);
    const auto* spots = player == nullptr ? nullptr : player->GetComponent<GarageSpotComponent>();
    EntityScene* current = player == nullptr ? nullptr : EntitySceneHelper::DomainScene(*player);
    if (spots == nullptr || current == nullptr) return 0.0f;
    return UnitHelper::GetUnitIncomeMul(*current, spots->unitId);
}

// The double-income boost's value while it runs, else 0.
float DoubleIncomeValue(const EntityScene& current) {
    const auto* boosts = current.GetComponent<SideBarAdComponent>();
    const SideBarAd* boost =
        boosts == nullptr ? nullptr : SideBarAdComponentSystem::GetChild(*boosts, ESideBarAdType::DoubleIncome);
    return boost == nullptr ? 0.0f : SideBarAdSystem::GetValue(*boost);
}

} // namespace

double NumericHelper::GetInCome(EntityScene& scene) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(scene);
    EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
    // The live tap and income components are the world component's; each world's own is inert.
    const WorldComponent* worlds = current == nullptr ? nullptr : WorldComponentSystem::Of(*current);
    const auto* tapComponent = worlds == nullptr ? nullptr : WorldComponentSystem::GetTap(*worlds);
    const auto* incomeComponent = worlds == nullptr ? nullptr : WorldComponentSystem::GetInCome(*worlds);

    float unitMul = MyCarIncomeMul(scene);
    float tap = tapComponent != nullptr ? IdleTapComponentSystem::GetSpeedMul(*tapComponent) + 1.0f : 1.0f;
    float boost = current == nullptr ? 0.0f : DoubleIncomeValue(*current);
    float level = incomeComponent != nullptr ? IdleInComeComponentSystem::GetInComeLevelMul(*incomeComponent) : 0.0f;

    float unitFactor = unitMul + 1.0f; // single precision, as designed
    double boostFactor = boost != 0 ? static_cast<double>(boost) : 1.0;
    return static_cast<double>(tap) * (static_cast<double>(level) * static_cast<double>(unitFactor)) * boostFactor;
}

} // namespace Quarvel

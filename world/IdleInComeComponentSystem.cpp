/*
 * Turns scaled frame time into money and raises the income level. Update feeds Tick, which gathers
 * time in countTime and calls Pay once per period; Pay keeps the fraction of a unit in
 * pendingIncome. Nothing is paid until StartAction sets isStart, which awake and deserialize both
 * clear. LevelUp takes the money and then goes through DoLevelUp, which raises the level, spends a
 * credit and publishes the event.
 */
#include "world/IdleInComeComponent.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "blocks/values/WrapLevelComponent.h"
#include "core/DynamicEventSystem.h"
#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "core/TimeScaleComponent.h"
#include "tables/Tables.h"
#include "world/WorldEvents.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace Quarvel {

namespace {

const DocIdleConfig& Config() { return ItemHelper::LoadedTables().TbIdleConfig; }

// Adds the level component when it is absent. The const readers cannot do that, so GetCurrentLevel
// answers 1 and CanLevelUp false without it.
WrapLevelComponent& LevelOf(IdleInComeComponent& self) {
    auto* level = self.GetComponent<WrapLevelComponent>();
    if (level == nullptr) level = self.AddComponent<WrapLevelComponent>();
    return *level;
}

// Runs on awake and on deserialize, so it has to be repeatable: the maximum is set each time,
// while an existing gate is kept.
void AddParts(IdleInComeComponent& self) {
    WrapLevelComponentSystem::SetMaxLevel(LevelOf(self), INT_MAX);
    if (self.GetComponent<WrapFeatureComponent>() == nullptr)
        self.AddComponent<WrapFeatureComponent>(Config().InComeLevelUpAdFeatureId);
}

} // namespace

int32_t IdleInComeComponentSystem::GetCurrentLevel(const IdleInComeComponent& self) {
    const auto* level = self.GetComponent<WrapLevelComponent>();
    return level != nullptr ? level->level : 1;
}

// Level 1 and below take the zero value, level 2 the base, and higher levels the base times
// InComeLevelUpMul to the power level - 2. With base 10 and factor 2, level 5 gives 10 * 2^3 = 80.
float IdleInComeComponentSystem::LevelMulAt(const DocIdleConfig& config, int32_t level) {
    if (level <= 1) return static_cast<float>(config.InComeLevelZeroValue);
    if (level == 2) return static_cast<float>(config.InComeLevelBaseValue);
    // The power in double, narrowed before the product.
    const auto power = static_cast<float>(std::pow(static_cast<double>(config.InComeLevelUpMul), level - 2.0));
    // A base of 0 times an infinite power is no number, which returns 0 below; an infinite product
    // is clamped instead.
    const float mul = static_cast<float>(config.InComeLevelBaseValue) * power;
    // An infinite multiplier would make every payment infinite and its rest no number: held finite.
    if (std::isnan(mul)) return 0;
    return std::clamp(mul, -FLT_MAX, FLT_MAX);
}

double IdleInComeComponentSystem::LevelUpCostAt(const DocIdleConfig& config, int32_t level) {
    double amount = 0;
    if (level <= 1) amount = config.InComeLevelZeroCost;
    else if (level == 2) amount = config.IncomeLevelBaseCost;
    else amount = config.IncomeLevelBaseCost * std::pow(static_cast<double>(config.InComeLevelUpCostMul), level - 2.0);
    // A cost that is no number becomes the largest double, so a broken result is never cheap.
    return std::isnan(amount) ? DBL_MAX : std::min(amount, DBL_MAX);
}

float IdleInComeComponentSystem::GetInComeLevelMul(const IdleInComeComponent& self) {
    return LevelMulAt(Config(), GetCurrentLevel(self));
}

CurrencyInfo IdleInComeComponentSystem::GetLevelUpCost(const IdleInComeComponent& self) {
    return CurrencyInfo{CurrencyType::Money, LevelUpCostAt(Config(), GetCurrentLevel(self)), 0};
}

bool IdleInComeComponentSystem::CanLevelUp(const IdleInComeComponent& self) {
    const auto* level = self.GetComponent<WrapLevelComponent>();
    return level != nullptr && WrapLevelComponentSystem::CanLevelUp(*level) && self.levelUpCount > 0;
}

bool IdleInComeComponentSystem::LevelUp(IdleInComeComponent& self) {
    // Checked before the cost is taken; otherwise money could be spent on a level-up that
    // DoLevelUp then refuses.
    if (!CanLevelUp(self)) return false;
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    if (scene == nullptr || !NumericHelper::CostCurrency(*scene, GetLevelUpCost(self))) return false;
    DoLevelUp(self);
    return true;
}

bool IdleInComeComponentSystem::DoLevelUp(IdleInComeComponent& self) {
    if (!CanLevelUp(self)) return false;
    WrapLevelComponentSystem::DoLevelUp(LevelOf(self));
    // Comes after the raise, so handlers of the event already read the new level.
    AfterLevelUp(self);
    return true;
}

void IdleInComeComponentSystem::AfterLevelUp(IdleInComeComponent& self) {
    // Any credit above 0 allows a level-up, so 0.5 would fall to -0.5 here; it is held at 0. The
    // credit is spent even when there is no scene to publish to.
    self.levelUpCount = std::max(0.0f, self.levelUpCount - 1);
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    if (scene == nullptr) return;
    if (EntityEventSystem* events = EntityEventSystem::Instance()) events->Publish(*scene, IdleInComeLevelUpEvent{});
    if (DynamicEventSystem* events = DynamicEventSystem::Instance()) events->Publish(*scene, IdleInComeLevelUpEvent{});
}

void IdleInComeComponentSystem::AddLevelUpCount(IdleInComeComponent& self, float mergeLevel) {
    // A step of 0 gives no number here, so no credit.
    const float rest = std::fmod(mergeLevel, static_cast<float>(Config().InComeLevelUpCondition1));
    // One credit for each merge level that is a multiple of the condition: with a condition of 5,
    // level 10 leaves 0 and earns one, level 12 leaves 2 and earns none.
    if (rest == 0) self.levelUpCount += 1;
}

void IdleInComeComponentSystem::AdActivate(IdleInComeComponent& self, int32_t condition) {
    if (auto* gate = self.GetComponent<WrapFeatureComponent>()) WrapFeatureComponentSystem::ActivateOnCondition(*gate, condition);
}

bool IdleInComeComponentSystem::IsAdActive(const IdleInComeComponent& self) {
    const auto* gate = self.GetComponent<WrapFeatureComponent>();
    return gate != nullptr && gate->active;
}

void IdleInComeComponentSystem::StartAction(IdleInComeComponent& self) {
    if (!self.isStart) self.isStart = true;
}

void IdleInComeComponentSystem::StopAction(IdleInComeComponent& self) {
    if (self.isStart) self.isStart = false;
}

void IdleInComeComponentSystem::Tick(IdleInComeComponent& self, float deltaSeconds) {
    if (!self.isStart) return;
    self.countTime += deltaSeconds;
    const float period = Period(self);
    // With speedMul 2 the period is 0.5, so a countTime of 1.2 pays twice and carries 0.2 into the
    // next frame.
    for (int paid = 0; self.countTime >= period; ++paid) {
        // Reached when a fifth payment is still due: from 3.2 seconds, four payments leave 1.2,
        // and the remainder by 0.5 keeps 0.2.
        if (paid == IdleInComeComponent::MaxPaymentsPerFrame) {
            // A long hitch: the time beyond the payments of one frame is not paid.
            self.countTime = std::fmod(self.countTime, period);
            break;
        }
        self.countTime -= period;
        Pay(self);
    }
}

void IdleInComeComponentSystem::Pay(IdleInComeComponent& self) {
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    // Tick has already taken the period off countTime, so a payment without a scene is not made up
    // later.
    if (scene == nullptr) return;
    // Splits the income of one second over its payments: 3 per second at speedMul 2 gives 1.5 each
    // time.
    const double income = NumericHelper::GetPerSecondIncome(*scene) / static_cast<double>(self.speedMul);
    if (!std::isfinite(self.pendingIncome)) {
        // Left alone, a rest that is no number swallows every later payment.
        LogPrinter::Warning("idle income: the unpaid rest " + std::to_string(self.pendingIncome) + " was dropped");
        self.pendingIncome = 0;
    }
    // Money is whole: pay the whole part now and keep the rest for the next payment.
    self.pendingIncome += income;
    // With 1.5 per payment, the first pays 1 and keeps 0.5; the second reaches 2.0, pays 2 and
    // keeps 0.
    const double whole = std::floor(self.pendingIncome);
    if (whole >= 1) {
        self.pendingIncome -= whole;
        NumericHelper::AddCurrency(*scene, CurrencyInfo{CurrencyType::Money, whole, 0});
    } else if (self.pendingIncome < 0) {
        // A negative total is dropped, so it does not eat into later income.
        self.pendingIncome = 0;
    }
    // Published even when no whole unit was added; it carries the computed income, not the amount
    // paid.
    if (EntityEventSystem* events = EntityEventSystem::Instance())
        events->Publish(*scene, IdleAddIncomeEvent{Ref<IdleInComeComponent>(self), income, Period(self)});
}

void IdleInComeComponentSystem::IdleInComeComponentAwakeSystem::Awake(IdleInComeComponent& self) {
    self.isStart = false;
    // A new component starts with one credit; Deserialize leaves this field alone because it is
    // saved.
    self.levelUpCount = 1;
    self.countTime = 0;
    self.pendingIncome = 0;
    AddParts(self);
}

void IdleInComeComponentSystem::IdleInComeComponentUpdateSystem::Update(IdleInComeComponent& self) {
    if (!self.isStart) return;
    const TimeScaleComponent* time = TimeScaleComponent::Instance;
    if (time != nullptr) Tick(self, TimeScaleComponentSystem::GetDeltaTime(*time));
}

void IdleInComeComponentSystem::IdleInComeComponentDeserializeSystem::Deserialize(IdleInComeComponent& self) {
    self.isStart = false;
    self.countTime = 0;
    // Not among the saved fields, so it is set again here.
    self.speedMul = 2;
    self.pendingIncome = 0;
    AddParts(self);
}

} // namespace Quarvel

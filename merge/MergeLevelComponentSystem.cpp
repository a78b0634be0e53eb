/*
 * Turns draw experience into forge levels, and forge levels into the money price of the next draw.
 * The level lives in a child WrapLevelComponent, while the price stays on the MergeLevelComponent
 * and is carried from one level to the next, so the cost steps have to run in ascending order, one
 * per level. AddExp and DoLevelUp both end in AfterLevelUp, which stores the new price before it
 * publishes the event. Awake or Deserialize has to set up the level block first, because Level
 * throws without it.
 */
#include "merge/MergeLevelComponent.h"

#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "merge/MergeGridComponent.h"
#include "tables/Tables.h"

#include <cfloat>
#include <stdexcept>

namespace Quarvel {

WrapLevelComponent& MergeLevelComponentSystem::Level(MergeLevelComponent& self) {
    auto* level = self.GetComponent<WrapLevelComponent>();
    if (level == nullptr) throw std::logic_error("MergeLevelComponent has no level block");
    return *level;
}

int32_t MergeLevelComponentSystem::GetCurrentLevel(const MergeLevelComponent& self) {
    const auto* level = self.GetComponent<WrapLevelComponent>();
    return level != nullptr ? level->level : 0;
}

// Levels up to 3 ignore the cost passed in: 1 and below are free, 2 and 3 take fixed prices from
// the configuration. From level 4 on the previous cost is multiplied, so the result depends on
// every step before it.
double MergeLevelComponentSystem::NextCost(double cost, int32_t level) {
    const DocMergeConfig& config = ItemHelper::LoadedTables().TbMergeConfig;
    double next = 0;
    if (level <= 1) next = 0;
    else if (level == 2) next = config.ZeroForgingCost;
    else if (level == 3) next = config.BaseForgingCost;
    else {
        // A step of 0 makes no level special.
        const int32_t step = config.ForgingModValue;
        // With a step of 5, level 10 takes ForgingModAddValue and level 11 takes ForgingdAddValue.
        // The zero test comes first because a modulo by 0 is undefined.
        const bool special = step != 0 && level % step == 0;
        next = cost * static_cast<double>(special ? config.ForgingModAddValue : config.ForgingdAddValue);
    }
    // Written so that infinity and NaN both fail the comparison and become DBL_MAX, which keeps
    // the stored cost finite at the top.
    return next <= DBL_MAX ? next : DBL_MAX;
}

void MergeLevelComponentSystem::AfterLevelUp(MergeLevelComponent& self) {
    self.currentCost = NextCost(self.currentCost, GetCurrentLevel(self));
    PublishInDomain(self, MergeLevelUpEvent{Ref<MergeLevelComponent>(self)});
}

void MergeLevelComponentSystem::AddExp(MergeLevelComponent& self, float value) {
    WrapLevelComponent& level = Level(self);
    if (!WrapLevelComponentSystem::CanAddExp(level)) return;
    // Taken before the experience is added, since LevelUpByAddExp may raise the level by several
    // at once.
    const int32_t before = level.level;
    WrapLevelComponentSystem::AddExp(level, value);
    if (!WrapLevelComponentSystem::LevelUpByAddExp(level)) return;
    // Each level reached is a step of its own, seen by the handlers at that level.
    const int32_t reached = level.level;
    // Going from level 3 to 6, the level is set back to 4, then 5, then 6, with one cost step and
    // one event at each; the last pass restores the level reached.
    for (int32_t at = before + 1;; ++at) {
        level.level = at;
        AfterLevelUp(self);
        // Tested before the increment, so the counter cannot overflow when the level reached is
        // MaxLevel, the largest int32_t.
        if (at >= reached) break;
    }
}

void MergeLevelComponentSystem::DoLevelUp(MergeLevelComponent& self) {
    WrapLevelComponent& level = Level(self);
    if (!WrapLevelComponentSystem::LevelUp(level)) return;
    AfterLevelUp(self);
}

CurrencyInfo MergeLevelComponentSystem::GetCurrentForgingCost(const EntityScene& scene) {
    MergeGridComponent* board = MergeGridComponentSystem::GetMy(scene);
    const auto* level = board != nullptr ? board->GetComponent<MergeLevelComponent>() : nullptr;
    return CurrencyInfo{CurrencyType::Money, level != nullptr ? level->currentCost : 0, 0};
}

void MergeLevelComponentSystem::MergeLevelComponentAwakeSystem::Awake(MergeLevelComponent& self) {
    auto* level = self.AddComponent<WrapLevelComponent>();
    self.currentCost = 0;
    self.exchangeAddExp.reset();
    WrapLevelComponentSystem::SetTotalExp(*level, 1);
    WrapLevelComponentSystem::SetMaxLevel(*level, MaxLevel);
}

void MergeLevelComponentSystem::MergeLevelComponentDeserializeSystemSystem::Deserialize(MergeLevelComponent& self) {
    // The cost is saved and stays as loaded; the override is not, so a loaded component starts
    // without one.
    self.exchangeAddExp.reset();
    auto* level = self.GetComponent<WrapLevelComponent>();
    if (level == nullptr) level = self.AddComponent<WrapLevelComponent>();
    WrapLevelComponentSystem::SetTotalExp(*level, 1);
    WrapLevelComponentSystem::SetMaxLevel(*level, MaxLevel);
}

} // namespace Quarvel

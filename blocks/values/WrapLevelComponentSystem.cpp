#include "blocks/values/WrapLevelComponent.h"

#include "core/LogPrinter.h"
#include "core/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Quarvel {

namespace {

constexpr int32_t LevelLimit = std::numeric_limits<int32_t>::max();
// Beyond this many levels in one gain the pool is spent in one subtraction instead of one level
// at a time (a huge pool would otherwise take billions of steps).
constexpr double StepByStepLimit = 4096;

bool ExpPerLevelValid(const WrapLevelComponent& self) {
    if (self.totalExp > 0 && std::isfinite(self.totalExp)) return true;
    LogPrinter::Error("WrapLevelComponent: refused to convert experience into levels: the experience per level is " +
                      std::to_string(self.totalExp) + "; level " + std::to_string(self.level) + " and experience " +
                      std::to_string(self.exp) + " stay");
    return false;
}

// Spends whole pools on levels while the level is below `cap`. Callers checked the experience
// per level.
void Convert(WrapLevelComponent& self, int32_t cap) {
    float exp = self.exp;
    int32_t level = self.level;
    const float total = self.totalExp;
    double whole = std::floor(static_cast<double>(exp) / static_cast<double>(total));
    if (whole > StepByStepLimit && level < cap) {
        double steps = std::min(whole, static_cast<double>(cap) - static_cast<double>(level));
        level += static_cast<int32_t>(steps);
        exp = static_cast<float>(std::max(0.0, static_cast<double>(exp) - steps * static_cast<double>(total)));
    }
    while (exp >= total && level < cap) {
        float rest = exp - total;
        if (rest == exp) break; // the pool is too large for a level to show in it
        exp = rest;
        ++level;
    }
    self.exp = exp;
    self.level = level;
}

} // namespace

void WrapLevelComponentSystem::AddExp(WrapLevelComponent& self, float addValue) {
    if (!std::isfinite(addValue)) {
        LogPrinter::Error("WrapLevelComponent: refused to add experience " + std::to_string(addValue) +
                          "; the experience stays " + std::to_string(self.exp));
        return;
    }
    if (self.level < self.maxLevel) self.exp += addValue;
}

void WrapLevelComponentSystem::DoLevelUp(WrapLevelComponent& self) {
    if (self.level < LevelLimit) ++self.level;
}

bool WrapLevelComponentSystem::LevelUp(WrapLevelComponent& self) {
    if (self.level >= self.maxLevel) return false;
    ++self.level; // below maxLevel, so below the largest int
    return true;
}

bool WrapLevelComponentSystem::LevelUpByAddExp(WrapLevelComponent& self) {
    if (self.exp < self.totalExp) return false;
    if (self.level >= self.maxLevel) return false;
    if (!ExpPerLevelValid(self)) return false;
    int32_t before = self.level;
    Convert(self, self.maxLevel);
    return self.level > before;
}

void WrapLevelComponentSystem::DoLevelUpByAddExp(WrapLevelComponent& self) {
    if (self.exp < self.totalExp) return;
    if (!ExpPerLevelValid(self)) return;
    Convert(self, LevelLimit);
}

void WrapLevelComponentSystem::WrapLevelComponentDeserializeSystem::Deserialize(WrapLevelComponent& self) {
    const float saved = self.exp;
    if (std::isfinite(saved)) return;
    self.exp = std::isinf(saved) && saved > 0 ? std::numeric_limits<float>::max() : 0.0f;
    LogPrinter::Error("WrapLevelComponent: the saved experience " + NumberFormat::ToShortestText(saved) + " of " +
                      std::to_string(self.Id) + " is not a number of points; it is repaired to " +
                      NumberFormat::ToShortestText(self.exp));
}

} // namespace Quarvel

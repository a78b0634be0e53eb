/*
 * Sells a level for a currency price: scene, funds and maximum level are checked first, then the
 * price is paid, and only then is the level raised.
 */
#include "blocks/values/LevelHelper.h"

#include "blocks/values/NumericHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"

#include <string>

namespace Quarvel {

bool LevelHelper::CanLevelUp(WrapLevelComponent& self, const CurrencyInfo& price) {
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    if (scene == nullptr) return false;
    return NumericHelper::CanCurrencyCost(*scene, price) && self.level < self.maxLevel;
}

bool LevelHelper::LevelUp(WrapLevelComponent& self, const CurrencyInfo& price) {
    if (!CanLevelUp(self, price)) return false;
    // The scene pointer needs no null check here, because CanLevelUp has already returned false
    // for a block without a scene.
    if (!NumericHelper::CostCurrency(*EntitySceneHelper::DomainScene(self), price)) {
        LogPrinter::Warning("LevelHelper: the price of the level-up was not paid; level " + std::to_string(self.level) +
                            " stays");
        return false;
    }
    return WrapLevelComponentSystem::LevelUp(self);
}

} // namespace Quarvel

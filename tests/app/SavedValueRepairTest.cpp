// Values a damaged save holds are repaired when the game reads them back: a saved infinity
// would otherwise make every purchase free for good.
#include "blocks/items/BagComponent.h"
#include "blocks/items/BagHelper.h"
#include "blocks/values/CurrencyComponent.h"
#include "blocks/items/ItemCountComponent.h"
#include "blocks/values/NumericHelper.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "support/HeadlessGame.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Quarvel;

namespace {

EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(1); }

TEST(SavedValueRepairTest, AnInfiniteBalanceAndAnEmptyStackInTheSaveAreRepairedOnRestart) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    const int32_t propId = TableConfigComponent::Instance->tables->TbItemConfig.SpeedUpItemId;
    ASSERT_EQ(BagHelper::GetPropCount(Client(), propId), 1); // the first-run gift
    // The bytes a damaged file would hold, written through the game's own save.
    NumericHelper::GetMyCurrency(Client()).money = std::numeric_limits<double>::infinity();
    Unit* unit = UnitHelper::GetMyUnit(Client());
    Item* stack = BagComponentSystem::Get(*unit->GetComponent<BagComponent>(), propId);
    stack->GetComponent<ItemCountComponent>()->count = 0;

    ASSERT_TRUE(game.Restart());
    EXPECT_EQ(NumericHelper::GetMoney(Client()), CurrencyComponent::MoneyMax);
    EXPECT_FALSE(NumericHelper::CostCurrency(Client(), {CurrencyType::Money, std::numeric_limits<double>::infinity(), 0}));
    EXPECT_EQ(BagHelper::GetPropCount(Client(), propId), 0);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error, "is not a valid amount; it is repaired"), 1);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error, "holds 0; it is dropped"), 1);

    // Repaired for good: the next start reads a sound file.
    ASSERT_TRUE(game.Restart());
    EXPECT_EQ(NumericHelper::GetMoney(Client()), CurrencyComponent::MoneyMax);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 2) << "the second start logged again";
}

} // namespace

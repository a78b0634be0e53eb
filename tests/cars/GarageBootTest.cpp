// The garage through a whole boot: the first run unlocks and drives the start spot, a restart
// finds the same spots and car and gives nothing again.
#include "blocks/items/BagHelper.h"
#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "support/HeadlessGame.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

using namespace Quarvel;

namespace {

// Boots a headless game, notes the garage's state, restarts it and checks that the state is the
// same. The helpers look up the scene, the spots and the bag on each call, so they read the
// running game both before and after the restart. Only plain values, the start spot's id and the
// car's id, are carried across.
EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(1); }
GarageSpotComponent& Spots() { return *UnitHelper::GetMyUnit(Client())->GetComponent<GarageSpotComponent>(); }
int32_t SpeedUpProps() {
    return BagHelper::GetPropCount(Client(), TableConfigComponent::Instance->tables->TbItemConfig.SpeedUpItemId);
}

TEST(GarageBootTest, TheFirstRunDrivesTheStartSpotAndARestartKeepsItAll) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    const int32_t start = TableConfigComponent::Instance->tables->TbGarageSpotConfig.GarageSpotStartId;
    GarageSpot* first = GarageSpotComponentSystem::Get(Spots(), start);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(GarageSpotSystem::IsUnlock(*first));
    // With the start spot open, a count of 1 means the first run unlocked no other.
    EXPECT_EQ(Spots().unlockDict.size(), 1u);
    EXPECT_EQ(Spots().currentSelectId, start);
    ASSERT_NE(GarageSpotComponentSystem::GetUnit(Spots()), nullptr);
    EXPECT_EQ(SpeedUpProps(), 1);
    // The id is kept, not the unit, because the restart has to find the same car again from the
    // save.
    const int64_t carId = Spots().unitId;

    ASSERT_TRUE(game.Restart());
    EXPECT_EQ(Spots().unitId, carId);
    ASSERT_NE(GarageSpotComponentSystem::GetUnit(Spots()), nullptr);
    EXPECT_EQ(Spots().unlockDict.size(), 1u);
    EXPECT_EQ(Spots().currentShowId, start);
    // The count is still 1 from the first run; a gift given again would make it 2.
    EXPECT_EQ(SpeedUpProps(), 1) << "the first-run gifts came twice";
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Warning, "garage"), 0);
}

} // namespace

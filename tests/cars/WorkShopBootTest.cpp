// The workshops through a whole boot: made after the world on the first run, found again with
// the first one current and nothing shown after a restart.
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "cars/EquipStoreComponent.h"
#include "core/PackHelper.h"
#include "cars/WorkShopComponent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityScene.h"
#include "support/HeadlessGame.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "world/WorldComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;

namespace {

// Looked up afresh on each call, so after a restart it gives the new scene rather than the old
// one.
EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1)); }
WorkShopComponent& Shops() { return *WorkShopComponentSystem::Of(Current()); }

// The position of the scene's component of that full name, or -1.
int ComponentIndex(const std::string& name) {
    // Counts in the order the scene lists its components, which the test uses as the order they
    // were added.
    int at = 0;
    for (Entity* component : *Current().ComponentsOrNull()) {
        if (component->GetEntityType().FullName == name) return at;
        ++at;
    }
    return -1;
}

TEST(WorkShopBootTest, TheFirstRunOpensTheFirstWorkshopAndARestartShowsNothing) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    // Read from the tables, so the test follows the start workshop whatever its id.
    const int32_t start = TableConfigComponent::Instance->tables->TbWorkShopConfig.WorkShopStartId;
    ASSERT_NE(WorkShopComponentSystem::Of(Current()), nullptr);
    // A lower position means the world was added before the workshops.
    EXPECT_LT(ComponentIndex(WorldComponent::StaticType().FullName), ComponentIndex(WorkShopComponent::StaticType().FullName));
    ASSERT_NE(WorkShopComponentSystem::GetCurrent(Shops()), nullptr);
    EXPECT_EQ(Shops().currentId, start);
    EXPECT_TRUE(WorkShopSystem::IsUnlock(*WorkShopComponentSystem::GetCurrent(Shops())));
    EXPECT_EQ(Shops().unlockDict.size(), 1u);
    EXPECT_FALSE(WorkShopComponentSystem::IsActivate(Shops())) << "a new car is below the workshop's level";
    EXPECT_EQ(WorkShopComponentSystem::GetNextUnlockChild(Shops()), nullptr) << "the one workshop is the end and open";
    // The id and the store's bytes are kept as plain values, because pointers into the first run
    // mean nothing after the restart.
    const int64_t id = WorkShopComponentSystem::GetCurrent(Shops())->Id;
    const auto* store = WorkShopComponentSystem::GetCurrent(Shops())->GetComponent<EquipStoreComponent>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->childDict.size(), TableConfigComponent::Instance->tables->TbEquipStorePage.DataList().size());
    const std::vector<uint8_t> storeBytes = PackHelper::Serialize(*store);
    // Shown just before the restart, so the isShow check afterwards proves that loading hides it;
    // without this the flag would be false anyway.
    WorkShopSystem::Show(*WorkShopComponentSystem::GetCurrent(Shops()));

    ASSERT_TRUE(game.Restart());
    ASSERT_NE(WorkShopComponentSystem::GetCurrent(Shops()), nullptr);
    EXPECT_EQ(WorkShopComponentSystem::GetCurrent(Shops())->Id, id);
    EXPECT_EQ(Shops().currentId, start);
    EXPECT_FALSE(WorkShopComponentSystem::GetCurrent(Shops())->isShow);
    // The pointer is fetched again from the reloaded workshop. Equal bytes then show that the
    // store came back from the save with its ids and was not made anew.
    store = WorkShopComponentSystem::GetCurrent(Shops())->GetComponent<EquipStoreComponent>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(PackHelper::Serialize(*store), storeBytes);
    EXPECT_EQ(Shops().unlockDict.size(), 1u);
    // One workshop for each row, with none lost or doubled by the load.
    EXPECT_EQ(Shops().childDict.size(), TableConfigComponent::Instance->tables->TbWorkShop.DataList().size());
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
    // Mends made at load are logged as warnings, so a count of zero means the save matched the
    // tables as it stood.
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Warning, "workshop"), 0);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Warning, "store"), 0);
}

} // namespace

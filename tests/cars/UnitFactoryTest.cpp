// What the factory gives each kind of unit, and how it fails.
#include "CarsTestSupport.h"

#include "blocks/values/ConfigIdComponent.h"
#include "blocks/values/CurrencyComponent.h"
#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericType.h"
#include "cars/UnitFactory.h"
#include "core/DBComponent.h"
#include "core/ObjectPool.h"
#include "tables/TableErrors.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Quarvel;
using CarsTest::CarsFixture;

namespace {

using Names = std::vector<std::string>;

// Checks what UnitFactory builds for each UnitType and what is left behind when it fails. Created
// units are compared by their ordered component names, their transform and their numerics, and
// database queries then show whether they were registered: a player is, a car is not. The failure
// tests look at the children of the unit component, since the point is whether a unit was made
// before the exception. One test sends a unit through the object pool to see that nothing of its
// first life remains.
int64_t NumericValue(const Unit& unit, int32_t key) {
    return NumericComponentSystem::GetByKey(*unit.GetComponent<NumericComponent>(), key);
}

class UnitFactoryTest : public CarsFixture {};

TEST_F(UnitFactoryTest, ANewPlayerGetsTheConfiguredGemsAndItsComponentsInOrderAndIsRegistered) {
    // With an id of 0 there is no saved player to load, so the call below takes the creating path.
    // Any other start value would test something else.
    ASSERT_EQ(Player().MyId(), 0);
    Unit* unit = UnitFactory::CreatePlayer(Current());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(Player().MyId(), unit->Id);
    EXPECT_EQ(unit->Parent(), &Units());
    EXPECT_EQ(unit->unitType, UnitType::Player);
    EXPECT_EQ(unit->ConfigId(), Tables().TbUnitConfig.PlayerUnitId);
    // The order counts too, so adding a component to the factory or moving one means changing this
    // list. A loaded player has the same components in another order.
    EXPECT_EQ(ComponentNames(*unit), (Names{"Quarvel.ConfigIdComponent", "Quarvel.CurrencyComponent",
                                            "Quarvel.NumericComponent", "Quarvel.GameStatsComponent",
                                            "Quarvel.MergeGridComponent", "Quarvel.StorageGridComponent",
                                            "Quarvel.GarageSpotComponent", "Quarvel.QuestComponent", "Quarvel.BagComponent",
                                            "Quarvel.BeginnerGuideComponent", "Quarvel.RankingComponent", "Quarvel.PetrolComponent"}));

    const int32_t gems = Tables().TbCommonConfig.OriginGemCurrency.Info.value;
    ASSERT_NE(gems, 0) << "the shipped starting gems would not show the value";
    EXPECT_EQ(NumericValue(*unit, NumericType::Gem), gems) << "the gems are stored as is, not times 10000";

    // The player's scale stays as created: only cars take it from the row, every unit at load.
    EXPECT_EQ(unit->LocalScale(), Platform::Vec3{});
    EXPECT_EQ(unit->Position(), Platform::Vec3{});
    // All zeros is the rotation of a new unit, not the identity quaternion (0, 0, 0, 1).
    EXPECT_EQ(unit->Rotation(), Platform::Quat(0, 0, 0, 0));

    // Both queries return the very objects in the scene, so later changes to the player need no
    // second registration to be saved.
    EXPECT_EQ(DBComponentSystem::Query<Unit>(Db(), unit->Id), unit);
    EXPECT_EQ(DBComponentSystem::Query<NumericComponent>(Db(), unit->Id), unit->GetComponent<NumericComponent>());
    EXPECT_EQ(UnitHelper::GetMyUnit(Client()), unit);
}

TEST_F(UnitFactoryTest, ACarTakesItsScaleAndBaseStatsFromItsRowAndIsNotRegistered) {
    Unit* car = UnitFactory::CreateUnit(Current(), {CarsTest::CarId, UnitType::Car});
    EXPECT_EQ(car->unitType, UnitType::Car);
    EXPECT_EQ(car->LocalScale(), Platform::Vec3(1.5f, 2.0f, 2.5f));
    // Exactly one event is expected: creating a car sets its scale through the publishing setter
    // and touches neither position nor rotation.
    EXPECT_EQ(CarsTest::Trace(), (Names{"scale " + std::to_string(car->Id)}));
    EXPECT_EQ(ComponentNames(*car),
              (Names{"Quarvel.ConfigIdComponent", "Quarvel.NumericComponent", "Quarvel.EquipmentComponent"}));
    // The three base values come from the car's row and are read back unscaled, as 11, 120 and
    // 130.
    EXPECT_EQ(NumericValue(*car, NumericType::InComeBase), 11);
    EXPECT_EQ(NumericValue(*car, NumericType::SpeedBase), 120);
    EXPECT_EQ(NumericValue(*car, NumericType::RaceSpeedBase), 130);
    // A caller that wants a car to survive a restart has to register it through
    // UnitCacheHelper::UpdateComponents.
    EXPECT_EQ(DBComponentSystem::Query<Unit>(Db(), car->Id), nullptr);
}

TEST_F(UnitFactoryTest, AnObstacleGetsNothingButItsConfigId) {
    // The row is the same one the car test uses, with a scale of (1.5, 2, 2.5) and base stats. The
    // obstacle still gets none of it, so the type decides what is applied, not the row.
    Unit* obstacle = UnitFactory::CreateUnit(Current(), {CarsTest::CarId, UnitType::Obstacle});
    EXPECT_EQ(obstacle->unitType, UnitType::Obstacle);
    EXPECT_EQ(ComponentNames(*obstacle), (Names{"Quarvel.ConfigIdComponent"}));
    EXPECT_EQ(obstacle->LocalScale(), Platform::Vec3{});
    EXPECT_TRUE(CarsTest::Trace().empty());
}

TEST_F(UnitFactoryTest, ABadTypeThrowsBeforeAnyUnitAndAMissingRowLeavesTheBareUnit) {
    struct Case {
        const char* what;
        UnitCreateInfo info;
        bool outOfRange;
    };
    // UnitType{} has the value 0, the type a bare unit carries before the factory sets one, and 4
    // is no accepted type either. The last case has a good type but an id without a row, so it
    // fails later, in the table lookup.
    const Case cases[] = {
        {"type 0", {CarsTest::CarId, UnitType{}}, true},
        {"type 4", {CarsTest::CarId, static_cast<UnitType>(4)}, true},
        {"no row", {CarsTest::MissingUnitId, UnitType::Car}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The children container is null until a first unit exists, which counts as zero here. It
        // is fetched anew after the call because that call may be the one that creates it.
        const size_t before = Units().ChildrenOrNull() == nullptr ? 0 : Units().ChildrenOrNull()->Count();
        if (c.outOfRange) EXPECT_THROW(UnitFactory::CreateUnit(Current(), c.info), std::out_of_range);
        else EXPECT_THROW(UnitFactory::CreateUnit(Current(), c.info), TableKeyNotFound);
        const size_t after = Units().ChildrenOrNull() == nullptr ? 0 : Units().ChildrenOrNull()->Count();
        if (c.outOfRange) {
            EXPECT_EQ(after, before) << "a bad type is refused before any unit is made";
            continue;
        }
        // The unit is made before its row is read, so the exception leaves one more child in the
        // scene. Code that catches TableKeyNotFound still has that unit to deal with.
        ASSERT_EQ(after, before + 1);
        Entity* bare = nullptr;
        // Keeps the last child visited. The two earlier cases add none, so this is the unit just
        // left behind.
        for (Entity* child : *Units().ChildrenOrNull()) bare = child;
        EXPECT_EQ(ComponentNames(*bare), (Names{"Quarvel.ConfigIdComponent"}));
        EXPECT_EQ(static_cast<Unit*>(bare)->ConfigId(), c.info.configId);
    }
}

TEST_F(UnitFactoryTest, APooledUnitStartsAgainFromNothing) {
    Unit* car = UnitFactory::CreateUnit(Current(), {CarsTest::CarId, UnitType::Car});
    // Position and rotation get values other than those of a new unit, so that anything surviving
    // the trip through the pool would be seen below.
    car->Position({1, 2, 3});
    car->Forward({1, 0, 0});
    const int64_t oldId = car->Id;
    UnitHelper::Remove(Current(), oldId);
    EXPECT_EQ(UnitHelper::Get(Current(), oldId), nullptr);
    ASSERT_GE(ObjectPool::Instance()->Count<Unit>(), 1) << "the unit did not go back to the pool";

    // UnitHelper's version is used because it stops at the bare unit. The factory would set the
    // type and add components on top, which could hide leftovers. The type in the create info is
    // not applied here.
    Unit* again = UnitHelper::CreateUnit(Current(), {Tables().TbUnitConfig.PlayerUnitId, UnitType::Player});
    EXPECT_NE(again->Id, oldId);
    EXPECT_EQ(again->unitType, UnitType{}) << "the bare unit has no type yet";
    EXPECT_EQ(again->Position(), Platform::Vec3{});
    EXPECT_EQ(again->Rotation(), Platform::Quat(0, 0, 0, 0));
    EXPECT_EQ(again->LocalScale(), Platform::Vec3{});
    EXPECT_EQ(ComponentNames(*again), (Names{"Quarvel.ConfigIdComponent"}));
    EXPECT_EQ(again->ConfigId(), Tables().TbUnitConfig.PlayerUnitId);
}

TEST_F(UnitFactoryTest, CreatePlayerNeedsAClientSceneWithAPlayerComponent) {
    // The root scene is in zone 0, which has no client scene.
    EXPECT_THROW(UnitFactory::CreatePlayer(Root()), std::logic_error);
    // The client scene still exists but has no place for the player's id. CreatePlayer has to find
    // that out before it makes a unit, or each failed call would leave one behind.
    Client().RemoveComponent<PlayerComponent>();
    EXPECT_THROW(UnitFactory::CreatePlayer(Current()), std::logic_error);
    EXPECT_EQ(Units().ChildrenOrNull(), nullptr) << "a unit was made although the player has nowhere to keep it";
}

} // namespace

// The unit cache: which classes it keeps, and a unit saved and put together again across starts.
#include "CarsTestSupport.h"

#include "blocks/values/CurrencyComponent.h"
#include "blocks/values/GameStatsComponent.h"
#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericType.h"
#include "cars/GarageSpotComponent.h"
#include "cars/UnitCacheComponent.h"
#include "cars/UnitCacheHelper.h"
#include "cars/UnitFactory.h"
#include "core/EntityEventSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace Quarvel;
using CarsTest::CarsFixture;

namespace {

using Names = std::vector<std::string>;

// Saves units, reboots and reads them back, to check that a unit record and the components cached
// apart from it are joined into one unit again. CreatePlayer registers its unit by itself, while a
// car has to go through UnitCacheHelper first. Tests that reboot carry the unit's id across and
// load by it through CreatePlayer, LoadUnit or GetUnit. The remaining tests cover ids without a
// record, a duplicate component, and a cache that has been removed.
int64_t Gems(const Unit& unit) {
    return NumericComponentSystem::GetByKey(*unit.GetComponent<NumericComponent>(), NumericType::Gem);
}

class UnitCacheTest : public CarsFixture {};

TEST_F(UnitCacheTest, TheKeyListHoldsEachCachedClassOnce) {
    UnitCacheComponent* cache = UnitCacheComponent::Instance;
    ASSERT_NE(cache, nullptr);
    const Names& keys = cache->unitCacheKeyList;
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "Quarvel.NumericComponent"), 1);
    for (const std::string& key : keys) {
        // Each key has to resolve to a registered class whose UnitCache flag is set, so a misspelt
        // name and a class that is not cached both fail with the key printed.
        const EntityType* type = EntityEventSystem::Instance()->GetType(key).EntityClass;
        ASSERT_NE(type, nullptr) << key;
        EXPECT_TRUE(type->UnitCache) << key;
    }
    Root().RemoveComponent<UnitCacheComponent>();
    // Removing the component also clears the static Instance, so code that runs afterwards sees
    // null and not a pointer to a disposed cache.
    EXPECT_EQ(UnitCacheComponent::Instance, nullptr);
}

TEST_F(UnitCacheTest, ThePlayerIsLoadedAgainWithItsNumericsAttachedLast) {
    Unit* first = UnitFactory::CreatePlayer(Current());
    const int64_t id = first->Id;
    NumericComponentSystem::Set(*first->GetComponent<NumericComponent>(), NumericType::Gem, int32_t{77});
    first->GetComponent<CurrencyComponent>()->money = 5;
    GameStatsComponentSystem::SetBool(*first->GetComponent<GameStatsComponent>(), GameStatsType::HasCreatCar);

    Reboot();
    // The player's id has to outlive the reboot, because CreatePlayer decides by it whether to
    // load the saved unit or make a new one.
    ASSERT_EQ(Player().MyId(), id);
    Unit* loaded = UnitFactory::CreatePlayer(Current());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Id, id) << "a new player was made instead of loading the saved one";
    EXPECT_EQ(Player().MyId(), id);
    EXPECT_EQ(loaded->Parent(), &Units());
    EXPECT_EQ(loaded->unitType, UnitType::Player);
    // The comparison is ordered. On a new player NumericComponent stands third; after a load it
    // comes behind the components restored from the record, because it is kept in its own
    // collection. Only GarageSpotComponent follows it.
    EXPECT_EQ(ComponentNames(*loaded), (Names{"Quarvel.ConfigIdComponent", "Quarvel.CurrencyComponent",
                                              "Quarvel.GameStatsComponent", "Quarvel.MergeGridComponent",
                                              "Quarvel.StorageGridComponent", "Quarvel.QuestComponent",
                                              "Quarvel.BagComponent", "Quarvel.BeginnerGuideComponent",
                                              "Quarvel.RankingComponent", "Quarvel.PetrolComponent", "Quarvel.NumericComponent",
                                              "Quarvel.GarageSpotComponent"}));
    EXPECT_EQ(Gems(*loaded), 77) << "the numerics were not restored from their own collection";
    // A cached component carries the Id of its unit, and that Id is also the key it is queried by
    // in its collection.
    EXPECT_EQ(loaded->GetComponent<NumericComponent>()->Id, id);
    EXPECT_EQ(loaded->GetComponent<CurrencyComponent>()->money, 5);
    EXPECT_TRUE(GameStatsComponentSystem::GetBool(*loaded->GetComponent<GameStatsComponent>(),
                                                  GameStatsType::HasCreatCar));
    // The scale is not saved; the loaded unit takes its row's.
    EXPECT_EQ(loaded->LocalScale(), Platform::Vec3(0.5f, 0.75f, 1.25f));
    // The garage's car is loaded with the player.
    const int64_t carId = loaded->GetComponent<GarageSpotComponent>()->unitId;
    // Loading publishes one scale event for each of the two units, the player first and then the
    // car that its garage spot refers to.
    EXPECT_EQ(CarsTest::Trace(), (Names{"scale " + std::to_string(id), "scale " + std::to_string(carId)}));

    // The loaded objects stay registered: what changes now reaches the next save.
    NumericComponentSystem::Set(*loaded->GetComponent<NumericComponent>(), NumericType::Gem, int32_t{78});
    Reboot();
    Unit* third = UnitFactory::CreatePlayer(Current());
    EXPECT_EQ(third->Id, id);
    // A 77 here would mean that the loaded component was cut off from the database and that the
    // change made after the first load was lost.
    EXPECT_EQ(Gems(*third), 78);
}

TEST_F(UnitCacheTest, ASavedCarComesBackWithTheCallersTypeAndItsRowsScale) {
    Unit* car = UnitFactory::CreateUnit(Current(), {CarsTest::CarId, UnitType::Car});
    // Creating a car does not register it, so without this call the reboot would leave nothing to
    // load. SpeedAdd is set only afterwards and still comes back as 5: what is registered is the
    // live object, not a snapshot taken at this moment.
    UnitCacheHelper::UpdateComponents(*car);
    NumericComponentSystem::Set(*car->GetComponent<NumericComponent>(), NumericType::SpeedAdd, int32_t{5});
    const int64_t id = car->Id;

    Reboot();
    Unit* loaded = UnitFactory::LoadUnit(Current(), id, UnitType::Car);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->unitType, UnitType::Car);
    EXPECT_EQ(loaded->ConfigId(), CarsTest::CarId);
    EXPECT_EQ(loaded->LocalScale(), Platform::Vec3(1.5f, 2.0f, 2.5f));
    const auto& numeric = *loaded->GetComponent<NumericComponent>();
    // The base speed of 120 is the value the car took from its row at creation, and the 5 is the
    // later change. Both are expected, so the load may neither drop the base nor reset the
    // addition.
    EXPECT_EQ(NumericComponentSystem::GetByKey(numeric, NumericType::SpeedBase), 120);
    EXPECT_EQ(NumericComponentSystem::GetByKey(numeric, NumericType::SpeedAdd), 5);
    EXPECT_EQ(UnitHelper::Get(Current(), id), loaded);
}

TEST_F(UnitCacheTest, LoadUnitGivesNothingForAnIdItCannotLoad) {
    Unit* saved = UnitFactory::CreatePlayer(Current());
    // Positive like a real id but without a record, so this case gets past a plain sign check and
    // has to fail at the lookup. The ids 0 and -5 cover the values that can never name a unit.
    const int64_t unknown = saved->Id + 1000;
    for (int64_t id : {int64_t{0}, int64_t{-5}, unknown}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(UnitFactory::LoadUnit(Current(), id, UnitType::Car), nullptr);
    }
    // Counted after all three attempts, so a failed load that left an empty unit in the scene
    // would show up here.
    EXPECT_EQ(Units().ChildrenOrNull()->Count(), 2u) << "the player and the garage's car, nothing more";
}

TEST_F(UnitCacheTest, AStalePlayerIdGivesANewPlayer) {
    // No record exists under 12345, so CreatePlayer has to fall back to making a unit and
    // overwrite this id. If the old id stayed, the next start would look for it in vain again.
    Player().MyId(12345);
    Unit* unit = UnitFactory::CreatePlayer(Current());
    EXPECT_NE(unit->Id, 12345);
    EXPECT_EQ(Player().MyId(), unit->Id);
    EXPECT_EQ(DBComponentSystem::Query<Unit>(Db(), unit->Id), unit);
}

TEST_F(UnitCacheTest, ARecordThatAlsoHoldsACachedComponentKeepsTheCachedOne) {
    Unit* car = UnitFactory::CreateUnit(Current(), {CarsTest::CarId, UnitType::Car});
    UnitCacheHelper::UpdateComponents(*car);
    const int64_t id = car->Id;
    // The database hands back the live unit with the very component it caches: nothing to mend.
    EXPECT_EQ(UnitCacheHelper::GetUnit(Current(), id), car);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "is kept"), 0);

    Reboot();
    // An older save that also wrote the numerics inside the unit record.
    Unit* record = DBComponentSystem::Query<Unit>(Db(), id);
    ASSERT_NE(record, nullptr);
    // UpdateComponents keeps the numerics out of the unit record. Checking that first makes sure
    // the component added below is the only one inside the record, which gives exactly one
    // duplicate to settle.
    ASSERT_EQ(record->GetComponent<NumericComponent>(), nullptr);
    UnitComponentSystem::Add(Units(), *record); // restores what the record holds
    auto* stale = record->AddComponent<NumericComponent>();
    // The value 999 marks the stale component, while the cached one holds the 11 from the car's
    // row. The income read at the end therefore tells which of the two survived.
    NumericComponentSystem::Set(*stale, NumericType::InComeBase, int32_t{999});
    auto* cached = DBComponentSystem::Query<NumericComponent>(Db(), id);
    ASSERT_NE(cached, nullptr);

    // The record is already in the scene, so the same object has to come back. The component
    // inside it is disposed and replaced by the cached one, and a single warning is logged.
    Unit* loaded = UnitCacheHelper::GetUnit(Current(), id);
    ASSERT_EQ(loaded, record);
    EXPECT_EQ(loaded->GetComponent<NumericComponent>(), cached);
    EXPECT_TRUE(stale->IsDisposed());
    EXPECT_EQ(NumericComponentSystem::GetByKey(*cached, NumericType::InComeBase), 11);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "the cached one is kept"), 1);
}

TEST_F(UnitCacheTest, UpdateComponentRegistersOneComponentOrLogsAMissingOne) {
    Unit* car = UnitFactory::CreateUnit(Current(), {CarsTest::CarId, UnitType::Car});
    // The factory gives a car no CurrencyComponent, so there is nothing to register. The helper
    // logs an error in that case and does not throw.
    UnitCacheHelper::UpdateComponent<CurrencyComponent>(Current(), *car);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "save entity is null"), 1);
    expectedErrors = 1;
    UnitCacheHelper::UpdateComponent<NumericComponent>(Current(), *car);
    EXPECT_EQ(DBComponentSystem::Query<NumericComponent>(Db(), car->Id), car->GetComponent<NumericComponent>());
    // Registering one component leaves its unit out of the database; saving both takes
    // UpdateComponents.
    EXPECT_EQ(DBComponentSystem::Query<Unit>(Db(), car->Id), nullptr);
}

TEST_F(UnitCacheTest, TheCacheNeedsItsDatabaseAndKeyList) {
    Unit* car = UnitFactory::CreateUnit(Current(), {CarsTest::CarId, UnitType::Car});
    Root().RemoveComponent<UnitCacheComponent>();
    // The missing cache has to be noticed before anything is registered. Otherwise the unit would
    // enter the database without its cached components, which the query at the end would find.
    EXPECT_THROW(UnitCacheHelper::UpdateComponents(*car), std::logic_error);
    EXPECT_THROW(UnitCacheHelper::GetUnit(Current(), car->Id), std::logic_error);
    EXPECT_EQ(DBComponentSystem::Query<Unit>(Db(), car->Id), nullptr) << "half a unit was registered";
}

} // namespace

// The garage spots on the player: the chain made with the player, the car it creates and reloads,
// the level conditions, the unlocks and their payment, the gate, and what the board reads of the car.
#include "EquipmentTestSupport.h"

#include "cars/UnitCacheHelper.h"
#include "blocks/values/CurrencyComponent.h"
#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/values/NumericType.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "blocks/unlocks/WrapUnlockComponent.h"
#include "cars/GarageSpotComponent.h"
#include "core/PackHelper.h"
#include "merge/MergeHelper.h"
#include "support/ByteBuilder.h"
#include "support/TableAssets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace Quarvel;
using CarsTest::EquipmentFixture;
using TestSupport::ByteBuilder;

namespace {

using Ids = std::vector<int32_t>;
using Names = std::vector<std::string>;

// The helpers look everything up through player on each call and keep nothing, so they work after
// a reboot as soon as player is set again. They dereference what they find: a missing component or
// an id without a spot is a broken test, not a checked case.
class GarageSpotTest : public EquipmentFixture {
protected:
    GarageSpotComponent& Spots() { return *player->GetComponent<GarageSpotComponent>(); }
    GarageSpot& Spot(int32_t id) { return *GarageSpotComponentSystem::Get(Spots(), id); }
    Unit* GarageCar() { return GarageSpotComponentSystem::GetUnit(Spots()); }
    // The ids come in the order the dictionary is walked, which is the chain order and not the
    // order of the numbers: a spot 9 linked after spot 2 is listed as 1, 2, 9, 3, 4, 5.
    Ids Order() {
        Ids ids;
        for (const auto& [id, spot] : Spots().childDict) ids.push_back(id);
        return ids;
    }
    Ids Unlocked() {
        Ids ids;
        for (const auto& [id, spot] : Spots().unlockDict) ids.push_back(id);
        return ids;
    }
    // Money is a plain field of the currency component, while gems are one value among others in
    // the numeric component, so the two are set by different routes.
    void SetPurse(double money, int32_t gems) {
        player->GetComponent<CurrencyComponent>()->money = money;
        NumericComponentSystem::Set(*player->GetComponent<NumericComponent>(), NumericType::Gem, gems);
    }
};

TEST_F(GarageSpotTest, ANewPlayerGetsTheWholeChainLockedAndACarOfTheStartSpot) {
    EXPECT_EQ(Order(), (Ids{1, 2, 3, 4, 5}));
    EXPECT_TRUE(Unlocked().empty());
    for (int32_t id : Order()) {
        EXPECT_FALSE(GarageSpotSystem::IsUnlock(Spot(id))) << id;
        EXPECT_EQ(Spot(id).reachLevelConditon, id == 1) << "only the level-0 start spot is reached at once";
    }
    EXPECT_EQ(Spots().currentSelectId, 1);
    EXPECT_EQ(Spots().currentShowId, 1);
    EXPECT_TRUE(GarageSpotSystem::IsDriving(Spot(1)));
    EXPECT_FALSE(GarageSpotSystem::IsDriving(Spot(2)));
    ASSERT_NE(GarageCar(), nullptr);
    // The car is there before the start spot is unlocked and before the gate is open: neither is a
    // condition for having one.
    EXPECT_EQ(GarageCar()->ConfigId(), Spot(1).DocData().UnitId);
    EXPECT_EQ(GarageCar()->unitType, UnitType::Car);
    EXPECT_FALSE(GarageSpotComponentSystem::IsActivate(Spots()));
    EXPECT_EQ(GarageSpotComponentSystem::GetCurSkinUnit(Spots()), &Spot(1).DocUnit());

    // What the set-up told is dropped, so the comparison below sees just the events of the unlock.
    // The start spot is selected already and the selection is still told.
    CarsTest::Trace().clear();
    GarageSpotComponentSystem::UnlockFirstChild(Spots());
    EXPECT_EQ(Unlocked(), (Ids{1}));
    EXPECT_EQ(Spots().currentSelectId, 1);
    EXPECT_EQ(CarsTest::Trace(), (Names{"garage select " + std::to_string(Spots().Id)})) << "no unlock event for the start spot";
    // Driving the start spot again still tells the selection.
    CarsTest::Trace().clear();
    GarageSpotComponentSystem::SetDefault(Spots());
    EXPECT_EQ(CarsTest::Trace(), (Names{"garage select " + std::to_string(Spots().Id)}));
}

TEST_F(GarageSpotTest, UnlocksPayTheirRuleAndSelectTheNewCarOrChangeNothing) {
    struct Case {
        const char* what;
        int32_t spot;
        bool reached;
        bool isAd;
        double money;
        int32_t gems;
        bool ok;
        double moneyAfter;
        int32_t gemsAfter;
    };
    // The prices show in the purses: spot 2 takes 20000 money, so 25000 leaves 5000 and 19999 is
    // one short; spot 4 takes 200 gems, so 200 leaves 0 and 199 fails. With isAd set, neither the
    // level nor the price is asked for: spot 5 unlocks with an empty purse. Spot 3 has an advert
    // rule, so without isAd it stays locked even when its level is reached.
    const Case cases[] = {
        {"money, affordable", 2, true, false, 25000, 5, true, 5000, 5},
        {"money, short", 2, true, false, 19999, 5, false, 19999, 5},
        {"money, level not reached", 2, false, false, 25000, 5, false, 25000, 5},
        {"gems, exact", 4, true, false, 10, 200, true, 10, 0},
        {"gems, short", 4, true, false, 10, 199, false, 10, 199},
        {"advert rule, adverts off", 3, true, false, 10, 10, false, 10, 10},
        {"advert watched, level not reached", 3, false, true, 10, 10, true, 10, 10},
        {"after an advert, unaffordable price", 5, false, true, 0, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one player, so each starts by undoing the one before it. The unlock is
        // held twice, as the flag on the spot's component and as the entry in unlockDict, and both
        // have to be reset; otherwise an earlier success would show in the results of a later row.
        Spots().currentSelectId = Spots().currentShowId = 1;
        GarageSpot& spot = Spot(c.spot);
        spot.GetComponent<WrapUnlockComponent>()->isUnlock = false;
        Spots().unlockDict.clear();
        spot.reachLevelConditon = c.reached;
        SetPurse(c.money, c.gems);
        CarsTest::Trace().clear();
        EXPECT_EQ(GarageSpotComponentSystem::UnlockChild(Spots(), spot, c.isAd), c.ok);
        // The selection is told before the unlock; a failure tells nothing.
        const Names told = c.ok ? Names{"garage select " + std::to_string(Spots().Id), "garage unlock " + std::to_string(spot.Id)}
                                : Names{};
        EXPECT_EQ(CarsTest::Trace(), told);
        EXPECT_EQ(GarageSpotSystem::IsUnlock(spot), c.ok);
        EXPECT_DOUBLE_EQ(NumericHelper::GetMoney(Current()), c.moneyAfter);
        EXPECT_EQ(NumericHelper::GetGem(Current()), c.gemsAfter);
        EXPECT_EQ(Spots().currentSelectId, c.ok ? c.spot : 1);
        // The shown spot has to move together with the selected one, and on a failure both stay on
        // 1.
        EXPECT_EQ(Spots().currentShowId, Spots().currentSelectId);
        EXPECT_EQ(Unlocked(), c.ok ? Ids{c.spot} : Ids{});
    }
    // A spot unlocked already is not unlocked again.
    SetPurse(1e9, 1000);
    EXPECT_FALSE(GarageSpotComponentSystem::UnlockChild(Spots(), Spot(2), false));
    EXPECT_DOUBLE_EQ(NumericHelper::GetMoney(Current()), 1e9);
}

TEST_F(GarageSpotTest, WithEverySpotUnlockedNothingMoreUnlocks) {
    // DoUnlock sets a spot unlocked directly, with no payment and no change of selection, which is
    // why the selection is still 1 at the end.
    for (int32_t id : Order()) GarageSpotSystem::DoUnlock(Spot(id));
    EXPECT_TRUE(GarageSpotComponentSystem::IsAllUnlock(Spots()));
    // The advert path is used because it passes over level and price, so the refusal can't come
    // from either of those.
    EXPECT_FALSE(GarageSpotComponentSystem::UnlockChild(Spots(), Spot(3), true));
    EXPECT_EQ(Spots().currentSelectId, 1);
}

TEST_F(GarageSpotTest, LevelConditionsFollowTheWeakestBasePartAndAreNeverCleared) {
    Unit* garage = GarageCar();
    // One part of each base kind is fitted, since the weakest of them gives the level. With these
    // three, spots 1 to 3 are reached while 4 and 5 ask for more.
    for (int32_t id : {1006, 2006, 3006}) Fit(id, garage);
    GarageSpotComponentSystem::CheckCondition(Spots());
    for (int32_t id : Order()) EXPECT_EQ(Spot(id).reachLevelConditon, id <= 3) << id;

    // A worse frame lowers the level; what was reached stays reached.
    EquipSlotSystem::AddItem(Slot(EquipmentType::Frame, garage), Make(1001));
    GarageSpotComponentSystem::CheckCondition(Spots());
    for (int32_t id : Order()) EXPECT_EQ(Spot(id).reachLevelConditon, id <= 3) << id;
}

TEST_F(GarageSpotTest, TheGateOpensOnceAtItsLevel) {
    // The level is read from the game and not written here, so a change of the table doesn't break
    // the test. It must be above 0 for level - 1 to be a meaningful level below the gate.
    const int32_t level = GarageSpotComponentSystem::GetUnlockLevel(Spots());
    ASSERT_GT(level, 0);
    EXPECT_FALSE(GarageSpotComponentSystem::Activate(Spots(), level - 1));
    EXPECT_FALSE(GarageSpotComponentSystem::IsActivate(Spots()));
    EXPECT_TRUE(GarageSpotComponentSystem::Activate(Spots(), level));
    EXPECT_TRUE(GarageSpotComponentSystem::IsActivate(Spots()));
    // The result says whether this call opened the gate, not whether the gate is open: the second
    // call at the same level returns false although IsActivate stays true.
    EXPECT_FALSE(GarageSpotComponentSystem::Activate(Spots(), level));
    EXPECT_TRUE(GarageSpotComponentSystem::IsActivate(Spots()));
    EXPECT_EQ(CarsTest::Trace(), (Names{"garage active"})) << "told once";
}

TEST_F(GarageSpotTest, TheBoardReadsTheGarageCarsParts) {
    Unit* garage = GarageCar();
    // The two readings differ on an empty car: the level over the whole car starts at 1, the level
    // of a single kind at 0.
    EXPECT_EQ(MergeHelper::GetMaxEquipLevel(Board()), 1) << "an empty car counts as level 1";
    EXPECT_EQ(MergeHelper::GetMaxItemLevel(Current(), EquipmentType::Engine), 0);
    // The board takes the best part and not the weakest: of these three the engine 2007 is the
    // highest, so both readings give 7. The unlock conditions of the spots go by the weakest part
    // instead.
    for (int32_t id : {1003, 2007, 3005}) Fit(id, garage);
    Fit(2009, car); // a car off the spots does not count
    EXPECT_EQ(MergeHelper::GetMaxEquipLevel(Board()), 7);
    EXPECT_EQ(MergeHelper::GetMaxItemLevel(Current(), EquipmentType::Engine), 7);
    EXPECT_EQ(MergeHelper::GetCar(Board()), garage);
    EXPECT_TRUE(EquipmentHelper::CheckHasEquip(Current(), 2007));
    EXPECT_FALSE(EquipmentHelper::CheckHasEquip(Current(), 2009));
    // The check is for the exact id, so a better engine, 2007, doesn't stand in for 2006.
    EXPECT_FALSE(EquipmentHelper::CheckHasEquip(Current(), 2006));
}

TEST_F(GarageSpotTest, ASpotIsWrittenInItsMemberOrderAndReadBackIdentical) {
    GarageSpot& spot = Spot(2);
    spot.reachLevelConditon = true;
    GarageSpotSystem::DoUnlock(spot);
    // Ids are given out at run time, so the expected bytes take them from the live objects.
    const int64_t flagId = spot.GetComponent<WrapUnlockComponent>()->Id;
    // A record opens with the number of its members, here 4: null, the flag, null and the id. The
    // spot's record below has 5: its components (a count of 1, then the tag and this record), the
    // number 2, null, the id and the reached flag. Moving or adding a member changes these bytes
    // and with them the reading of existing saves.
    const std::vector<uint8_t> flag = ByteBuilder().Raw({4}).Null().Bool(true).Null().I64(flagId).bytes;
    const std::vector<uint8_t> expected =
        ByteBuilder().Raw({5}).I32(1).WideTag(1003).Append(flag).I32(2).Null().I64(spot.Id).Bool(true).bytes;
    EXPECT_EQ(PackHelper::Serialize(spot), expected);
    Ref<GarageSpot> read = PackHelper::Deserialize<GarageSpot>(expected);
    ASSERT_TRUE(read);
    // Writing the read spot again and comparing bytes covers each written member at once, with no
    // list of fields to keep up to date.
    EXPECT_EQ(PackHelper::Serialize(*read), expected);

    const std::vector<uint8_t> whole = PackHelper::Serialize(Spots());
    Ref<GarageSpotComponent> again = PackHelper::Deserialize<GarageSpotComponent>(whole);
    ASSERT_TRUE(again);
    EXPECT_EQ(PackHelper::Serialize(*again), whole);
}

TEST_F(GarageSpotTest, AfterARestartTheSpotsTheSelectionAndTheCarComeBack) {
    GarageSpotComponentSystem::UnlockFirstChild(Spots());
    // Spot 2 is reached but left locked, and spot 3 is unlocked by advert without being reached,
    // so the two states are seen to come back independently.
    Spot(2).reachLevelConditon = true;
    GarageSpotComponentSystem::UnlockChild(Spots(), Spot(3), true);
    Fit(1004, GarageCar());
    const int64_t carId = Spots().unitId;
    const std::vector<uint8_t> before = PackHelper::Serialize(Spots());
    // The spots refer to the car by unitId, and its parts belong to the car itself. Its components
    // are brought up to date in the cache before the reboot, as frame 1004 is expected back after
    // it.
    UnitCacheHelper::UpdateComponents(*GarageCar());

    Reboot();
    // The helpers go through player, so it has to be set again before Spots() is used. The same
    // car id further down shows that the car was loaded and not made a second time.
    player = UnitFactory::CreatePlayer(Current());
    EXPECT_EQ(PackHelper::Serialize(Spots()), before);
    EXPECT_EQ(Order(), (Ids{1, 2, 3, 4, 5}));
    EXPECT_EQ(Unlocked(), (Ids{1, 3}));
    EXPECT_EQ(Spots().currentSelectId, 3);
    EXPECT_EQ(Spots().currentShowId, 3);
    EXPECT_TRUE(Spot(2).reachLevelConditon);
    EXPECT_FALSE(Spot(4).reachLevelConditon);
    ASSERT_NE(GarageCar(), nullptr);
    EXPECT_EQ(GarageCar()->Id, carId);
    EXPECT_EQ(FittedId(EquipmentType::Frame, GarageCar()), 1004);
}

// The same game booted again on changed garage rows.
class GarageLoadTest : public GarageSpotTest {
protected:
    // The rows are swapped while the resources are put together, so a change of spotRows takes
    // effect at the next boot. The first boot of a test runs on the unchanged chain.
    std::vector<Platform::ResourceFile> Assets() const override {
        std::vector<Platform::ResourceFile> assets = CarsTest::TestAssets();
        if (spotRows)
            for (auto& asset : assets)
                if (asset.name == "tbgaragespot") asset.bytes = TestSupport::AssetOf(*spotRows);
        return assets;
    }
    // The shipped chain with row `id` taken out (its neighbours linked) or with a row `id` added
    // after row `after`.
    void RowsWithout(int32_t id) {
        std::vector<DocGarageSpot> rows;
        for (DocGarageSpot row : Tables().TbGarageSpot.DataList())
            if (row.Id != id) rows.push_back(row);
        // The table still in use supplies the link of the removed row: without row 3, row 2 takes
        // over its NextId and points to 4.
        for (DocGarageSpot& row : rows)
            if (row.NextId == id) row.NextId = Tables().TbGarageSpot.Get(id).NextId;
        spotRows = rows;
    }
    void RowsWithAdded(int32_t id, int32_t after) {
        std::vector<DocGarageSpot> rows = Tables().TbGarageSpot.DataList();
        // The copy keeps the NextId of row `after`, and that row is then pointed at the copy:
        // adding 9 after 2 turns 2 -> 3 into 2 -> 9 -> 3. The other fields stay equal to those of
        // row `after`.
        DocGarageSpot added = Tables().TbGarageSpot.Get(after);
        added.Id = id;
        for (DocGarageSpot& row : rows)
            if (row.Id == after) row.NextId = id;
        // The row goes to the end of the list, so its place in the chain can come from the links
        // alone.
        rows.push_back(added);
        spotRows = rows;
    }
    void RebootAndLoad() {
        UnitCacheHelper::UpdateComponents(*GarageCar());
        Reboot();
        player = UnitFactory::CreatePlayer(Current());
    }

    // Empty means the chain as the test assets hold it.
    std::optional<std::vector<DocGarageSpot>> spotRows;
};

TEST_F(GarageLoadTest, ARemovedRowDropsItsSpotAndASelectionOnItFallsBackToTheStart) {
    Spot(3).reachLevelConditon = true;
    GarageSpotComponentSystem::UnlockChild(Spots(), Spot(3), true);
    // DoUnlock leaves the selection on spot 3, the one about to vanish. Spot 1 was never unlocked
    // here, so the fallback selects it although it is still locked.
    GarageSpotSystem::DoUnlock(Spot(4));
    const int64_t carId = Spots().unitId;
    RowsWithout(3);
    RebootAndLoad();
    EXPECT_EQ(Order(), (Ids{1, 2, 4, 5}));
    EXPECT_EQ(Unlocked(), (Ids{4}));
    EXPECT_EQ(Spots().currentSelectId, 1);
    EXPECT_EQ(Spots().currentShowId, 1);
    EXPECT_EQ(Spots().unitId, carId) << "the car stays";
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "has no row any more"), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "the start spot is selected"), 1);
}

TEST_F(GarageLoadTest, ARowAddedMidChainGetsALockedSpotAtItsPlace) {
    // Row 9 is a copy of row 2, so unlocking spot 2 shows that the new spot doesn't take over its
    // state.
    GarageSpotSystem::DoUnlock(Spot(2));
    RowsWithAdded(9, 2);
    RebootAndLoad();
    EXPECT_EQ(Order(), (Ids{1, 2, 9, 3, 4, 5}));
    EXPECT_FALSE(GarageSpotSystem::IsUnlock(Spot(9)));
    EXPECT_EQ(Unlocked(), (Ids{2}));
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "is new since the save"), 1);
    // The new spot is saved from now on: the same entity comes back.
    const int64_t added = Spot(9).Id;
    RebootAndLoad();
    EXPECT_EQ(Order(), (Ids{1, 2, 9, 3, 4, 5}));
    EXPECT_EQ(Spot(9).Id, added);
}

TEST_F(GarageLoadTest, ALostCarIsMadeAnewFromTheStartSpot) {
    Spot(2).reachLevelConditon = true;
    GarageSpotComponentSystem::UnlockChild(Spots(), Spot(2), true);
    const int64_t lost = Spots().unitId;
    Spots().unitId = lost + 777; // a record the save never held
    Reboot();
    player = UnitFactory::CreatePlayer(Current());
    ASSERT_NE(GarageCar(), nullptr);
    EXPECT_NE(Spots().unitId, lost + 777);
    // The new car follows the start spot although spot 2 is selected.
    EXPECT_EQ(GarageCar()->ConfigId(), Spot(1).DocData().UnitId);
    EXPECT_EQ(Spots().currentSelectId, 2) << "the selection is kept";
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "a new car is made"), 1);
    EXPECT_EQ(Units().ChildrenOrNull()->Count(), 2u) << "the player and one new car";
}

} // namespace

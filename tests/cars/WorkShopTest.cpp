// The workshops of the current scene: made from every row with the first one open and current,
// the gate, the next-workshop query, show and hide, the saved bytes and every mend at load.
#include "CarsTestSupport.h"

#include "blocks/unlocks/FeatureHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "blocks/timers/WrapResetComponent.h"
#include "blocks/unlocks/WrapUnlockComponent.h"
#include "cars/EquipStoreComponent.h"
#include "cars/WorkShopComponent.h"
#include "cars/UnitFactory.h"
#include "cars/WorkShopFeatureGate.h"
#include "core/DBHelper.h"
#include "core/PackHelper.h"
#include "support/ByteBuilder.h"
#include "support/TableAssets.h"
#include "tables/TableConfigComponent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace Quarvel;
using TestSupport::ByteBuilder;

namespace {

using Ids = std::vector<int32_t>;
using Names = std::vector<std::string>;
using W = WorkShopComponentSystem;

// The rows as {Id, NextId}; every workshop on the workshop map.
std::vector<DocWorkShop> Rows(std::initializer_list<std::pair<int32_t, int32_t>> chain) {
    std::vector<DocWorkShop> rows;
    // The second number of each pair is the next id, and 0 ends the chain: {{1, 2}, {2, 0}} makes
    // row 1 lead to row 2, which is last.
    for (auto [id, next] : chain) rows.push_back(DocWorkShop{id, 0, next, 4});
    return rows;
}

// Boots a game on workshop rows the test chooses. The rows and start id are kept in the fixture
// and handed to the boot through Assets, so they must be changed before SetUp or Reboot, not
// after.
class WorkShopTest : public CarsTest::CarsFixture {
protected:
    void SetUp() override {
        // The boot comes first, since Create needs the current scene.
        CarsFixture::SetUp();
        Create();
    }
    std::vector<Platform::ResourceFile> Assets() const override {
        std::vector<Platform::ResourceFile> assets = CarsTest::TestAssets();
        // Without rows of its own a test runs on the plain test assets, and startId is then
        // ignored.
        if (!rows) return assets;
        // The config row is decoded from the assets and written back with a new start id, so its
        // other values, such as the feature id, stay as they were.
        DocWorkShopConfig config = TableConfigHelper::CreateTables(assets)->TbWorkShopConfig;
        config.WorkShopStartId = startId;
        for (auto& asset : assets) {
            if (asset.name == "tbworkshop") asset.bytes = TestSupport::AssetOf(*rows);
            if (asset.name == "tbworkshopconfig") asset.bytes = TestSupport::AssetOf(std::vector<DocWorkShopConfig>{config});
        }
        return assets;
    }
    // Query-or-create, as the scene's start-up does.
    void Create() { DBHelper::QueryOrCreate<WorkShopComponent>(Current()); }
    // A new game on these workshop rows, in a new save folder.
    void Fresh(std::vector<DocWorkShop> with, int32_t start = 1) {
        // The old game is torn down before the rows change and the new one boots after. The final
        // SetUp leaves a live game for the test's own TearDown.
        TearDown();
        rows = std::move(with);
        startId = start;
        SetUp();
    }
    // Saved, booted again on these rows (the same ones when none are given), loaded.
    void Load(std::optional<std::vector<DocWorkShop>> with = std::nullopt, std::optional<int32_t> start = std::nullopt) {
        // Both are set before the reboot reads the assets. An omitted argument keeps the earlier
        // value, so a plain Load() changes nothing but the session.
        if (with) rows = std::move(with);
        if (start) startId = *start;
        Reboot();
        Create();
    }

    WorkShopComponent& Shops() { return *W::Of(Current()); }
    // The id must have a workshop; tests that ask for a missing one call GetChild and compare with
    // null.
    WorkShop& Shop(int32_t id) { return *W::GetChild(Shops(), id); }
    // The trace names a workshop by its entity id, not its row id, so the expected line has to be
    // built from the live workshop.
    std::string Told(const char* what, int32_t id) { return std::string("workshop ") + what + " " + std::to_string(Shop(id).Id); }
    // Row ids in the dictionary's own order, so comparisons check the order as well as the
    // content.
    Ids Order() {
        Ids ids;
        for (const auto& [id, shop] : Shops().childDict) ids.push_back(id);
        return ids;
    }
    Ids Unlocked() {
        Ids ids;
        for (const auto& [id, shop] : Shops().unlockDict) ids.push_back(id);
        return ids;
    }
    // The gate's level is the first param of its feature row, read here so that the tests do not
    // fix a number.
    int32_t Threshold() { return Shops().GetComponent<WrapFeatureComponent>()->DocData().Params.front(); }

    std::optional<std::vector<DocWorkShop>> rows;
    int32_t startId = 1;
};

TEST_F(WorkShopTest, ANewComponentHasEveryRowWithTheFirstOpenAndCurrentAndTheGateClosed) {
    EXPECT_EQ(Order(), (Ids{1}));
    EXPECT_EQ(Shops().currentId, 1);
    EXPECT_EQ(W::GetCurrent(Shops()), &Shop(1));
    EXPECT_EQ(W::GetFirstChild(Shops()), &Shop(1));
    EXPECT_TRUE(WorkShopSystem::IsUnlock(Shop(1)));
    EXPECT_FALSE(Shop(1).isShow);
    EXPECT_FALSE(W::IsActivate(Shops()));
    EXPECT_EQ(Shop(1).DocData().MapId, 4);

    Fresh(Rows({{1, 2}, {2, 3}, {3, 0}}));
    EXPECT_EQ(Order(), (Ids{1, 2, 3}));
    EXPECT_EQ(Unlocked(), (Ids{1}));
    // Creating three workshops tells a single unlock, that of the start workshop; the locked ones
    // are silent.
    EXPECT_EQ(CarsTest::Trace(), (Names{Told("unlock", 1)}));
    // Emptied so that the later comparison sees just what the unlock calls below tell.
    CarsTest::Trace().clear();
    for (int32_t id : {2, 3}) EXPECT_FALSE(WorkShopSystem::IsUnlock(Shop(id))) << id;
    EXPECT_FALSE(W::IsAllUnlock(Shops()));
    EXPECT_EQ(W::GetChild(Shops(), 4), nullptr);
    // A workshop opens once and tells it once.
    EXPECT_TRUE(W::UnlockChild(Shops(), 3));
    EXPECT_FALSE(W::UnlockChild(Shops(), 3));
    // Row 9 does not exist: the call returns false like the repeated unlock before it, and neither
    // adds to the trace.
    EXPECT_FALSE(W::UnlockChild(Shops(), 9));
    // Workshop 3 opened while 2 stayed locked, so unlocking does not have to follow the chain.
    EXPECT_EQ(Unlocked(), (Ids{1, 3}));
    EXPECT_EQ(CarsTest::Trace(), (Names{Told("unlock", 3)}));
}

TEST_F(WorkShopTest, AStartIdWithoutARowLeavesEveryWorkshopLockedWithOneError) {
    // Done by hand instead of through Fresh, because expectedErrors has to be set between the old
    // game's end and the new boot, which logs one error.
    TearDown();
    rows = Rows({{1, 0}, {2, 0}});
    startId = 7;
    expectedErrors = 1;
    SetUp();
    EXPECT_EQ(Order(), (Ids{1, 2}));
    EXPECT_TRUE(Unlocked().empty());
    // With no start workshop there is no current one, and so no next one either, although both
    // rows exist.
    EXPECT_EQ(W::GetCurrent(Shops()), nullptr);
    EXPECT_EQ(W::GetNextUnlockChild(Shops()), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "the start workshop 7 has no row"), 1);
    EXPECT_TRUE(CarsTest::Trace().empty());
}

TEST_F(WorkShopTest, TheNextUnlockChildFollowsTheCurrentRowAndFallsBackAtTheEnd) {
    struct Case {
        const char* what;
        std::vector<DocWorkShop> rows;
        Ids open; // besides the first
        int32_t expected; // 0: none
    };
    // Workshop 1 is current in each case. A next id with a row wins, open or not, and just one
    // step is followed, so a loop does no harm: 1 leads to 2. With next id 0, or 5 without a row,
    // the answer falls back to workshop 1, not to the locked 2, and to none once every workshop is
    // open.
    const Case cases[] = {
        {"the next row", Rows({{1, 2}, {2, 0}}), {}, 2},
        {"the next row, open already", Rows({{1, 2}, {2, 0}}), {2}, 2},
        {"the end, one locked", Rows({{1, 0}, {2, 0}}), {}, 1},
        {"the end, every one open", Rows({{1, 0}, {2, 0}}), {2}, 0},
        {"the end, a single workshop", Rows({{1, 0}}), {}, 0},
        {"a next id without a row", Rows({{1, 5}, {2, 0}}), {}, 1},
        {"a looping chain", Rows({{1, 2}, {2, 1}}), {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(c.rows);
        for (int32_t id : c.open) W::UnlockChild(Shops(), id);
        WorkShop* next = W::GetNextUnlockChild(Shops());
        // None is written as 0, which no row here uses as its id.
        EXPECT_EQ(next != nullptr ? next->configId : 0, c.expected);
    }
}

TEST_F(WorkShopTest, TheGateOpensOnceAtItsThreshold) {
    const int32_t level = Threshold();
    ASSERT_GT(level, 0);
    // Creation has already told the start workshop's unlock, which would spoil the comparison at
    // the end.
    CarsTest::Trace().clear();
    // The threshold is inclusive: one below it is refused and the level itself opens the gate.
    // Activate returns true just for the call that opens it, so the repeat gives false while the
    // gate stays open.
    EXPECT_FALSE(W::Activate(Shops(), level - 1));
    EXPECT_FALSE(W::IsActivate(Shops()));
    EXPECT_TRUE(W::Activate(Shops(), level));
    EXPECT_TRUE(W::IsActivate(Shops()));
    EXPECT_FALSE(W::Activate(Shops(), level));
    EXPECT_TRUE(W::IsActivate(Shops()));
    EXPECT_EQ(CarsTest::Trace(), (Names{"workshop active"})) << "told once";
}

TEST_F(WorkShopTest, TheSweepOffersTheGateTheCarsLevel) {
    // The owner finds the workshops of the player's scene, or of the client's current scene.
    WorkShopFeatureGate gate;
    const FeatureSweep withPlayer{Client(), UnitFactory::CreatePlayer(Current())};
    gate.Check(withPlayer, Threshold() - 1);
    EXPECT_FALSE(W::IsActivate(Shops()));
    gate.Check(withPlayer, Threshold());
    EXPECT_TRUE(W::IsActivate(Shops()));

    // A new game closes the gate again. The second sweep is built afterwards, because the first
    // came from the client and player of the game just torn down.
    Fresh(Rows({{1, 0}}));
    const FeatureSweep withoutPlayer{Client()};
    gate.Check(withoutPlayer, Threshold());
    EXPECT_TRUE(W::IsActivate(Shops()));
}

TEST_F(WorkShopTest, ShowAndHideSetTheFlagAndTellIt) {
    CarsTest::Trace().clear();
    WorkShopSystem::Show(Shop(1));
    EXPECT_TRUE(Shop(1).isShow);
    WorkShopSystem::Hide(Shop(1));
    EXPECT_FALSE(Shop(1).isShow);
    EXPECT_EQ(CarsTest::Trace(), (Names{Told("show", 1), Told("hide", 1)}));
}

TEST_F(WorkShopTest, TheComponentIsWrittenInItsMemberOrderAndReadBackIdentical) {
    WorkShop& shop = Shop(1);
    const auto* flag = shop.GetComponent<WrapUnlockComponent>();
    const auto* reset = shop.GetComponent<WrapResetComponent>();
    const auto* store = shop.GetComponent<EquipStoreComponent>();
    ASSERT_NE(store, nullptr);
    const auto* gate = Shops().GetComponent<WrapFeatureComponent>();
    // The expected bytes are written out by hand: three tagged components in the order unlock,
    // reset, store, then the row id and the entity id. Entity ids come from the live objects. The
    // store's part is its own serialization, so this pins where the store sits and not how it is
    // laid out.
    const std::vector<uint8_t> shopBytes = ByteBuilder()
                                               .Raw({4})
                                               .I32(3)
                                               .WideTag(1003)
                                               .Append(ByteBuilder().Raw({4}).Null().Bool(true).Null().I64(flag->Id).bytes)
                                               .WideTag(1011)
                                               .Append(ByteBuilder().Raw({4}).Null().I32(0).Null().I64(reset->Id).bytes)
                                               .WideTag(9046)
                                               .Append(PackHelper::Serialize(*store))
                                               .I32(1)
                                               .Null()
                                               .I64(shop.Id)
                                               .bytes;
    EXPECT_EQ(PackHelper::Serialize(shop), shopBytes);
    // The whole component wraps the shop's bytes from above, after the gate's block. A member
    // added, removed or reordered in either type breaks this comparison, and with it the reading
    // of existing saves.
    const std::vector<uint8_t> expected =
        ByteBuilder()
            .Raw({4})
            .I32(1)
            .WideTag(1005)
            .Append(ByteBuilder().Raw({5}).Null().I32(Tables().TbWorkShopConfig.WorkShopFeatureId).Null().I64(gate->Id).Bool(false).bytes)
            .I32(1)
            .I32(1)
            .WideTag(9043)
            .Append(shopBytes)
            .I64(Shops().Id)
            .bytes;
    EXPECT_EQ(PackHelper::Serialize(Shops()), expected);
    // Reading and writing again must give the same bytes, which shows that no written value is
    // lost on the way in.
    Ref<WorkShopComponent> read = PackHelper::Deserialize<WorkShopComponent>(expected);
    ASSERT_TRUE(read);
    EXPECT_EQ(PackHelper::Serialize(*read), expected);

    // Through the save file and a restart, byte for byte.
    Load();
    // Equality holds here because the start workshop was already current and hidden before the
    // save, so the load had nothing to reset.
    EXPECT_EQ(PackHelper::Serialize(Shops()), expected);
}

TEST_F(WorkShopTest, ALoadKeepsTheFlagsAndTheGateAndMakesTheFirstCurrentAndHidden) {
    Fresh(Rows({{1, 2}, {2, 3}, {3, 0}}));
    W::UnlockChild(Shops(), 3);
    W::Activate(Shops(), Threshold());
    // Set directly, and two workshops are shown, so that the save holds a state the load must
    // override.
    Shops().currentId = 3;
    WorkShopSystem::Show(Shop(3));
    WorkShopSystem::Show(Shop(1));
    Load();
    EXPECT_EQ(Order(), (Ids{1, 2, 3}));
    EXPECT_EQ(Unlocked(), (Ids{1, 3}));
    EXPECT_EQ(Shops().currentId, 1);
    for (int32_t id : Order()) EXPECT_FALSE(Shop(id).isShow) << id;
    EXPECT_TRUE(W::IsActivate(Shops()));
    // Counted from workshop 1 again: its next id is 2. From the saved current 3, which ends the
    // chain, the answer would have been the fallback.
    EXPECT_EQ(W::GetNextUnlockChild(Shops())->configId, 2);
    // Resetting the current workshop and the shown flags is part of every load, not a mend, so it
    // logs nothing.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0);
}

TEST_F(WorkShopTest, RowsGoneSinceTheSaveAreDroppedAndRowsAddedJoinLockedAtTheirPlace) {
    Fresh(Rows({{1, 3}, {3, 4}, {4, 0}}));
    // Workshop 4 is opened first, so dropping it has to clear the unlocked list as well as the
    // children.
    W::UnlockChild(Shops(), 4);
    // Rows 1, 3, 4 become 1, 2, 3: row 2 joins between two saved ones, which tests its place and
    // not just its presence.
    Load(Rows({{1, 2}, {2, 3}, {3, 0}}));
    EXPECT_EQ(Order(), (Ids{1, 2, 3}));
    EXPECT_EQ(Unlocked(), (Ids{1}));
    EXPECT_FALSE(WorkShopSystem::IsUnlock(Shop(2)));
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "workshop 2 is new since the save; it is added locked"), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "the saved workshop 4 has no row any more; it is dropped"), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 2);
    // The mended set is saved: the same entities come back, with nothing more to mend.
    const int64_t added = Shop(2).Id;
    const std::vector<uint8_t> mended = PackHelper::Serialize(Shops());
    Load();
    EXPECT_EQ(Shop(2).Id, added);
    EXPECT_EQ(PackHelper::Serialize(Shops()), mended);
    // The log carries on over the reboot, so a count still at 2 means the second load added no
    // warning.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 2);
}

TEST_F(WorkShopTest, TheStartWorkshopIsThereAndOpenAfterAnyLoad) {
    // The start row is new since the save: its workshop is made, open.
    Fresh(Rows({{1, 2}, {2, 0}}));
    // Row 5 is both new and the start, so it is made open where another new row would be locked.
    // Workshop 1 keeps its saved unlock though it is no longer the start.
    Load(Rows({{1, 2}, {2, 5}, {5, 0}}), 5);
    EXPECT_EQ(Order(), (Ids{1, 2, 5}));
    EXPECT_EQ(Unlocked(), (Ids{1, 5}));
    EXPECT_EQ(W::GetCurrent(Shops()), &Shop(5));
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "the start workshop 5 is missing from the save; it is created"), 1);
    // The start workshop gets its own warning in place of the one for new rows, not both.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);

    // The start moved onto a saved, locked workshop: it is opened.
    Fresh(Rows({{1, 2}, {2, 0}}));
    // The rows stay the same and only the start id moves, from 1 to 2.
    Load(std::nullopt, 2);
    EXPECT_EQ(Unlocked(), (Ids{1, 2}));
    EXPECT_EQ(Shops().currentId, 2);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "the start workshop 2 was locked in the save; it is unlocked"), 1);
}

TEST_F(WorkShopTest, ASecondSavedWorkshopOfOneRowIsDropped) {
    // Added as a child behind the component's back, so the save holds two workshops of row 1.
    WorkShop* twin = Shops().AddChild<WorkShop>(1);
    const int64_t twinId = twin->Id;
    Load();
    EXPECT_EQ(Order(), (Ids{1}));
    // The workshop that was there first is kept; the later twin is the one dropped.
    EXPECT_NE(Shop(1).Id, twinId);
    // Counts the children themselves, since a twin left in the tree but absent from childDict
    // would pass the order check.
    EXPECT_EQ(Shops().ChildrenOrNull()->Count(), 1u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "a second saved workshop 1 is dropped"), 1);
}

TEST_F(WorkShopTest, EveryWorkshopCarriesItsOwnFullStoreAfterItsUnlockAndReset) {
    Fresh(Rows({{1, 2}, {2, 0}}));
    const size_t pages = Tables().TbEquipStorePage.DataList().size();
    ASSERT_GT(pages, 0u);
    for (int32_t id : {1, 2}) {
        const auto* store = Shop(id).GetComponent<EquipStoreComponent>();
        ASSERT_NE(store, nullptr) << id;
        EXPECT_EQ(store->childDict.size(), pages) << id;
        // The three are the unlock, the reset and the store; a fourth would change the saved
        // bytes.
        EXPECT_EQ(Shop(id).ComponentsOrNull()->Count(), 3u) << id;
    }
    // Each workshop has a store of its own, so what happens in one cannot show up in the other.
    EXPECT_NE(Shop(1).GetComponent<EquipStoreComponent>(), Shop(2).GetComponent<EquipStoreComponent>());
}

TEST_F(WorkShopTest, ASaveFromBeforeTheStoreGetsAFullStoreWithAWarningAndKeepsItThen) {
    // Taking the store off before saving produces the same kind of save as one written without it.
    Shop(1).RemoveComponent<EquipStoreComponent>();
    Load();
    const auto* store = Shop(1).GetComponent<EquipStoreComponent>();
    ASSERT_NE(store, nullptr);
    // The replacement has a page for each page row, so it is as full as the store of a new
    // workshop.
    EXPECT_EQ(store->childDict.size(), Tables().TbEquipStorePage.DataList().size());
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "had no parts store; a new one is made"), 1);
    // The made store is saved like any other: the next load keeps it, silently.
    const std::vector<uint8_t> bytes = PackHelper::Serialize(Shops());
    Load();
    EXPECT_EQ(PackHelper::Serialize(Shops()), bytes);
    // Still 1 in a log that spans both loads, so the second one found the store and made no other.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "had no parts store; a new one is made"), 1);
}

} // namespace

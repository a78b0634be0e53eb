/*
 * Exercises table loading from two sides: whole sets of assets go through Tables::LoadFrom, and
 * single tables are built straight on a TableByteReader. Bytes come from rows serialised by
 * AssetOf or are written out by hand, and WithAsset swaps or drops one asset of the shipped set so
 * that an error can be tied to it. A whole load reports failure through its result and error text,
 * while a table built directly throws. The remaining tests pin down key lookup, the value derived
 * for a currency row, the debug text of rows and the translate pass.
 */
#include "TableTestData.h"

#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Quarvel;
using TableTest::AssetOf;
using TableTest::ShippedAssets;
using TableTest::WithAsset;

namespace {

using Bytes = std::vector<uint8_t>;

TEST(Tables, ShippedAssetsLoad) {
    // The size is pinned, so adding or removing a shipped asset means changing this number as
    // well.
    ASSERT_EQ(ShippedAssets().size(), 74u);
    TablesLoadResult result = Tables::LoadFrom(ShippedAssets());
    ASSERT_TRUE(result) << result.error;
    EXPECT_TRUE(result.error.empty());
}

TEST(Tables, OneRowTableNeedsExactlyOneRow) {
    TableByteWriter none;
    // Only the row count is written and no row follows it, which makes a well-formed table of zero
    // rows.
    none.WriteInt(0);
    AudioConfig row;
    const Bytes two = AssetOf(std::vector<AudioConfig>{row, row});
    for (const Bytes& bytes : {none.Bytes(), two}) {
        TableByteReader reader(bytes);
        try {
            TbAudioConfig table(reader);
            // Reaching this line means the constructor accepted the wrong count, since the only
            // expected way out is the exception.
            ADD_FAILURE() << "a one-row table loaded with another row count";
        } catch (const TableFormatError& e) {
            EXPECT_STREQ(e.what(), "table mode=one, but size != 1");
        }
        // The same bytes now pass through the whole load, which turns the exception into an error
        // text: the message stays as thrown and gains the table's name and its asset name in
        // front.
        TablesLoadResult result = Tables::LoadFrom(WithAsset("tbaudioconfig", &bytes));
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, "TbAudioConfig (\"tbaudioconfig\"): table mode=one, but size != 1");
    }
}

// Each of these fails the whole load: no tables, and an error that names the table.
TEST(Tables, BrokenSetsLoadNothing) {
    const Bytes duplicateKey = TableTest::DuplicateKeyFeatures();
    const Bytes duplicateMapKey = TableTest::DuplicateMapKeyStageConfig();
    // The two rows have different Ids, 0 and 1, so the integer key accepts both and only the index
    // over Symbol can refuse them.
    DocNumberUnit k{0, "K"}, alsoK{1, "K"};
    const Bytes duplicateSymbol = AssetOf(std::vector<DocNumberUnit>{k, alsoK});

    // The first byte is the row count, and the data then stops before the announced rows are
    // complete.
    const Bytes truncated{0x02, 0x01};

    struct Case {
        std::vector<Platform::ResourceFile> assets;
        std::string error;
    };
    std::vector<Platform::ResourceFile> twice = ShippedAssets();
    // Passing push_back an element of the same vector is allowed even when it has to reallocate.
    // The copy has the same name as the first asset, and the repeated name alone must fail the
    // load.
    twice.push_back(twice.front());
    const Case cases[] = {
        {WithAsset("tbfeature", &duplicateKey), "TbFeature (\"tbfeature\"): row 2: key 7 occurs twice"},
        {WithAsset("tbnumberunit", &duplicateSymbol), "TbNumberUnit (\"tbnumberunit\"): symbol \"K\" occurs twice"},
        {WithAsset("tbstageconfig", &duplicateMapKey), "TbStageConfig (\"tbstageconfig\"): row 1: a key occurs twice in a map"},
        {WithAsset("tbnumberunit", nullptr), "TbNumberUnit: no table asset \"tbnumberunit\""},
        {WithAsset("worldconfig_tbworld", &truncated), "WorldConfig.TbWorld (\"worldconfig_tbworld\"): row 1: table asset ends early"},
        {twice, "two table assets are named \"" + twice.front().name + "\""},
    };
    for (const Case& c : cases) {
        TablesLoadResult result = Tables::LoadFrom(c.assets);
        EXPECT_FALSE(result);
        // Only the start of the error is compared, so the loader may add detail after it. With a
        // start of 0, substr cannot throw: an error shorter than expected is returned whole and
        // simply compares unequal.
        EXPECT_EQ(result.error.substr(0, c.error.size()), c.error);
    }
}

TEST(Tables, BytesAfterTheLastRowAreIgnored) {
    Bytes bytes;
    for (const auto& asset : ShippedAssets())
        if (asset.name == "tbitem") bytes = asset.bytes;
    // The row count at the front of the asset is left as it was, so these four bytes lie beyond
    // the last row it announces.
    bytes.insert(bytes.end(), {0xF0, 0xFF, 0x13, 0x37});
    TablesLoadResult padded = Tables::LoadFrom(WithAsset("tbitem", &bytes));
    TablesLoadResult plain = Tables::LoadFrom(ShippedAssets());
    ASSERT_TRUE(padded) << padded.error;
    ASSERT_TRUE(plain);
    // The count is compared with an unpadded load instead of a fixed number, so the test holds
    // when rows are added to the item table.
    EXPECT_EQ(padded.tables->TbItem.DataList().size(), plain.tables->TbItem.DataList().size());
}

TEST(KeyedTable, LookupByKey) {
    // The keys descend, 3 before 1, because with ascending keys a table that sorted its rows would
    // look the same as one that keeps file order.
    DocFeature a{3, {10}}, b{1, {20, 30}};
    const Bytes bytes = AssetOf(std::vector<DocFeature>{a, b});
    TableByteReader reader(bytes);
    TbFeature table(reader);
    ASSERT_EQ(table.DataList().size(), 2u);
    EXPECT_EQ(table.DataList()[0].Id, 3); // file order, not key order
    EXPECT_EQ(table.Get(1).Params, (std::vector<int32_t>{20, 30}));
    // Addresses are compared, not values: a lookup must hand out the row held in DataList and not
    // a copy of it. The same goes for the pointers in DataMap.
    EXPECT_EQ(&table[3], &table.DataList()[0]);
    EXPECT_EQ(table.DataMap().at(1), &table.DataList()[1]);
    ASSERT_EQ(table.DataMap().size(), 2u);
    EXPECT_EQ(table.DataMap().begin()->first, 3); // DataMap iterates in file order too
    EXPECT_THROW(table.DataMap().at(2), TableKeyNotFound);
    // On a missing key GetOrDefault is the one lookup that answers with null; at, Get and the
    // index operator throw.
    EXPECT_EQ(table.GetOrDefault(2), nullptr);
    EXPECT_THROW(table.Get(2), TableKeyNotFound);
    EXPECT_THROW(table[2], TableKeyNotFound);
}

TEST(KeyedTable, CountOfZeroOrLessIsEmpty) {
    // The single byte is a count of zero and the five-byte form is the negative case. Neither may
    // be treated as an error or as a huge unsigned count.
    for (const Bytes& bytes : {Bytes{0x00}, Bytes{0xF0, 0xFF, 0xFF, 0xFF, 0xFF}}) {
        TableByteReader reader(bytes);
        TbFeature table(reader);
        EXPECT_TRUE(table.DataList().empty());
        // An empty table must report a miss for key 0 too, and not answer with a default row whose
        // Id happens to be 0.
        EXPECT_EQ(table.GetOrDefault(0), nullptr);
        EXPECT_THROW(table.Get(0), TableKeyNotFound);
    }
}

TEST(KeyedTable, StringKeysAndSecondIndex) {
    DocNumberUnit k{0, "K"}, m{1, "M"};
    const Bytes bytes = AssetOf(std::vector<DocNumberUnit>{k, m});
    TableByteReader reader(bytes);
    TbNumberUnit units(reader);
    // The argument's type picks the index: a string searches by Symbol and an integer by Id, so
    // "M" finds the row with Id 1 and 0 finds the row with symbol "K".
    EXPECT_EQ(units.Get(std::string("M")).Id, 1);
    EXPECT_EQ(units.Get(0).Symbol, "K");
    EXPECT_EQ(units.GetOrDefault(std::string("B")), nullptr);
    EXPECT_THROW(units.Get(std::string("B")), TableKeyNotFound);

    TablesLoadResult result = Tables::LoadFrom(ShippedAssets());
    ASSERT_TRUE(result);
    const DocL10N* text = result.tables->TbL10N.GetOrDefault("地图/阶段");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->EN, "Stage {0}");
    EXPECT_EQ(result.tables->TbL10N.GetOrDefault(" 地图/阶段"), nullptr); // keys compare exactly
}

TEST(DocCurrency, InfoFollowsTheKind) {
    struct Case {
        CurrencyType type;
        int32_t value;
        int32_t power;
        CurrencyInfo info;
    };
    // Money fills the floating-point amount and Gem the whole-number one. The other two kinds
    // listed leave a default CurrencyInfo, whatever their value is: Petrol with 5 yields an empty
    // one.
    const Case cases[] = {
        {CurrencyType::Money, 500, 0, {CurrencyType::Money, 500.0, 0}},
        {CurrencyType::Money, 500, 3, {CurrencyType::Money, 500.0, 0}}, // the power is not applied
        {CurrencyType::Gem, 30, 0, {CurrencyType::Gem, 0.0, 30}},
        {CurrencyType::Petrol, 5, 0, {}},
        {CurrencyType::AdTicket, 5, 0, {}},
    };
    for (const Case& c : cases) {
        // Info is left unset on this row, so the Info found after the round trip has to be worked
        // out from the fields that were set.
        DocCurrency row;
        row.Type = c.type;
        row.Value = c.value;
        row.ValuePower = c.power;
        TableByteWriter w;
        row.Serialize(w);
        TableByteReader r(w.Bytes());
        EXPECT_EQ(DocCurrency::DeserializeDocCurrency(r).Info, c.info) << row.ToString();
    }
}

TEST(DocRewardSet, FirstReward) {
    DocRewardSet set;
    // An empty reward list throws, so callers must make sure there is a reward before they ask for
    // the first one.
    EXPECT_THROW(set.GetFirstReward(), std::out_of_range);
    set.RewardList.push_back(DocReward{1, ERewardType::Gem, "gem", 20, 0, 0});
    EXPECT_EQ(set.GetFirstReward().Count, 20);
}

TEST(TableRow, DebugText) {
    DocReward reward{1, ERewardType::Prop, "Icon/Prop", 2, 9001, 0};
    EXPECT_EQ(reward.ToString(), "{ Id:1,Type:Prop,Image:Icon/Prop,Count:2,Param:9001,Weight:0,}");
    DocRewardPack pack{4, "Pack", {reward, DocReward{}}};
    // Each field ends with a comma, the last one included, while list elements have commas only
    // between them. That is why the text shows "Weight:0,}" but no comma before "]".
    EXPECT_EQ(pack.ToString(), "{ Id:4,Name:Pack,Rewards:[{ Id:1,Type:Prop,Image:Icon/Prop,Count:2,Param:9001,Weight:0,},"
                               "{ Id:0,Type:None,Image:,Count:0,Param:0,Weight:0,}],}");
    DocItemConfig config;
    config.SpeedUpItemId = 9001;
    // The value 42 has no name in the enum, so it is printed as its number instead of failing or
    // being left out.
    config.BaseEquipmentList = {EquipmentType::Frame, static_cast<EquipmentType>(42)};
    EXPECT_EQ(config.ToString(),
              "{ NormalChestId:0,PremiumChestId:0,SpeedUpItemId:9001,BaseEquipmentList:[Frame,42],GarageEquipmentList:[],}");
    DocMapConfig clips;
    clips.CarSpeedUpClips = {"a", "b"};
    EXPECT_EQ(clips.ToString(), "{ CarSpeedUpClips:[a,b],}");
    DocSkillAction action;
    // Vector parts are printed without padding zeros: 1.5 stays "1.5" and -2 does not become
    // "-2.0".
    action.Position = {1.5f, -2, 0};
    action.Params3 = {{0, 0.25f, 1}};
    EXPECT_EQ(action.ToString(), "{ Id:0,Name:,InvokeTime:0,Position:(1.5, -2, 0),Scale:(0, 0, 0),Params:[],Params2:[],"
                                 "Params3:[(0, 0.25, 1)],}");
}

TEST(Tables, TranslatePassChangesNothing) {
    TablesLoadResult result = Tables::LoadFrom(ShippedAssets());
    ASSERT_TRUE(result);
    // The text is copied out before the pass, because the row itself could be changed by it.
    const std::string before = result.tables->TbL10N.Get("地图/阶段").ToString();
    int calls = 0;
    // The callback would add "!" to whatever it is given, so a field passed to it by mistake shows
    // up in the call count, and in the text if it belongs to this row.
    result.tables->TranslateText([&](const std::string&, const std::string& text) {
        ++calls;
        return text + "!";
    });
    EXPECT_EQ(calls, 0); // no row field is translatable
    EXPECT_EQ(result.tables->TbL10N.Get("地图/阶段").ToString(), before);
}

} // namespace

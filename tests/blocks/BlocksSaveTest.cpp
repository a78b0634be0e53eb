// Byte-exact save records of the saved building blocks.
#include "support/ByteBuilder.h"
#include "BlocksTestSupport.h"
#include "blocks/values/GameStatsComponent.h"
#include "blocks/values/NumericType.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "blocks/unlocks/WrapUnlockComponent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

using namespace Quarvel;

namespace {

using Bytes = std::vector<uint8_t>;

using TestSupport::ByteBuilder;

// Gives the player a fixed Id with eight different bytes, so the expected records can be written
// out in full and a wrong byte order in an Id would show.
class BlocksSaveTest : public BlocksTest::BlocksFixture {
protected:
    void SetUp() override {
        BlocksFixture::SetUp();
        NewPlayer();
        player->Id = 0x0102030405060708;
        // Components carry their unit's Id.
        for (Entity* e : {static_cast<Entity*>(&Numeric()), static_cast<Entity*>(&Currency())}) e->Id = player->Id;
    }
};

TEST_F(BlocksSaveTest, NumericComponentKeepsItsKeysInWrittenOrder) {
    NumericComponent& n = Numeric();
    NumericComponentSystem::SetNoEvent(n, NumericType::Speed, 5);
    // A record opens with its member count, here 4. Each null takes four bytes, so the map starts
    // at byte 5 and, with 4 + 4 + 4 + 8 bytes, ends before byte 25. Key 1003 is 0x03EB, written
    // low byte first as EB 03.
    Bytes one = ByteBuilder().Raw({4}).Null().I32(1).I32(1003).Pad(4).I64(5).Null().I64(player->Id).bytes;
    ExpectRoundTrip(n, one);
    // The map alone: count, key, four padding bytes, value.
    EXPECT_EQ(Bytes(one.begin() + 5, one.begin() + 25),
              (Bytes{1, 0, 0, 0, 0xEB, 3, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}));

    // The keys go in as 1003, 2002, 1000, which is no sorted order, so a map that sorted them
    // would fail. The values cover a negative number and one too large for 32 bits.
    NumericComponentSystem::SetNoEvent(n, NumericType::Gem, -1);
    NumericComponentSystem::SetNoEvent(n, NumericType::Hp, int64_t{1} << 40);
    Bytes three = ByteBuilder()
                      .Raw({4})
                      .Null()
                      .I32(3)
                      .I32(1003).Pad(4).I64(5)
                      .I32(2002).Pad(4).I64(-1)
                      .I32(1000).Pad(4).I64(int64_t{1} << 40)
                      .Null()
                      .I64(player->Id)
                      .bytes;
    ExpectRoundTrip(n, three);
    Ref<NumericComponent> back = PackHelper::Deserialize<NumericComponent>(three);
    EXPECT_EQ(back->numericDic, n.numericDic);
}

TEST_F(BlocksSaveTest, CurrencyComponentEndsWithItsMoney) {
    // Overwrites the start balance that the component was given when it was added.
    Currency().money = 1234567;
    ExpectRoundTrip(Currency(), ByteBuilder().Raw({4}).Null().Null().I64(player->Id).Fixed(1234567.0).bytes);
}

TEST_F(BlocksSaveTest, UnlockAndFeatureRecords) {
    auto* unlock = player->AddComponent<WrapUnlockComponent>();
    unlock->isUnlock = true;
    ExpectRoundTrip(*unlock, ByteBuilder().Raw({4}).Null().Raw({1}).Null().I64(player->Id).bytes);

    auto* gate = player->AddComponent<WrapFeatureComponent>(int32_t{9});
    gate->active = true;
    // The active flag is the last member and one byte long, so the two altered records below need
    // only a new count and one byte less or more.
    Bytes gateBytes = ByteBuilder().Raw({5}).Null().I32(9).Null().I64(player->Id).Raw({1}).bytes;
    ExpectRoundTrip(*gate, gateBytes);

    // An older record of four members leaves `active` at its default; six members are refused.
    Bytes older = gateBytes;
    // Count and content must change together: the reader takes the number of members from the
    // first byte.
    older[0] = 4;
    older.pop_back();
    Ref<WrapFeatureComponent> back = PackHelper::Deserialize<WrapFeatureComponent>(older);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->configId, 9);
    EXPECT_FALSE(back->active);
    Bytes newer = gateBytes;
    // The extra byte makes the record complete for six members, so the count itself is what gets
    // refused and not a record that ends too soon.
    newer[0] = 6;
    newer.push_back(0);
    EXPECT_THROW(PackHelper::Deserialize<WrapFeatureComponent>(newer), SaveFormatError);
}

TEST_F(BlocksSaveTest, GameStatsDictionariesInInsertionOrder) {
    auto* stats = player->AddComponent<GameStatsComponent>();
    // SetBool stores true under key 7 and TryAddBool stores false under key 1. Each entry takes 8
    // bytes: the key, one byte for the flag and three of padding.
    GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasEnterGarage);
    GameStatsComponentSystem::TryAddBool(*stats, GameStatsType::HasRate);
    // The ids of one type form a list in the order they were set: type 3 writes 2, 30, 10 and type
    // 4 writes 1, 20. This dictionary comes after the Id, at the end of the record.
    GameStatsComponentSystem::SetExist(*stats, GameStatsType::HasGotItem, 30);
    GameStatsComponentSystem::SetExist(*stats, GameStatsType::HasGotItem, 10);
    GameStatsComponentSystem::SetExist(*stats, GameStatsType::HasEquipWeapon, 20);
    Bytes expected = ByteBuilder()
                         .Raw({5})
                         .Null()
                         .I32(2).I32(7).Raw({1}).Pad(3).I32(1).Raw({0}).Pad(3) // boolDict
                         .Null()
                         .I64(player->Id)
                         .I32(2).I32(3).I32(2).I32(30).I32(10).I32(4).I32(1).I32(20) // existDict
                         .bytes;
    ExpectRoundTrip(*stats, expected);
}

TEST_F(BlocksSaveTest, ThePlayerCarriesItsSavedComponentsButNotItsNumerics) {
    // A plain holder stands for the unit, whose own config-id component is not the point here.
    auto* holder = Scene().AddChild<TestPlayerUnit>();
    holder->Id = player->Id;
    holder->AddComponent<NumericComponent>();
    // Set after AddComponent, so that it replaces whatever the component starts with.
    holder->AddComponent<CurrencyComponent>()->money = 5;
    holder->AddComponent<GameStatsComponent>();
    holder->AddComponent<WrapUnlockComponent>();
    holder->AddComponent<WrapFeatureComponent>(int32_t{3});
    // The components took the holder's Id before or after it was set by hand; writing it again
    // here makes the expected bytes certain.
    for (Entity* e : *holder->ComponentsOrNull()) e->Id = holder->Id;
    Bytes bytes = PackHelper::Serialize(*holder);
    // Tags in their wide form: 2002, 9001, 1003, 1005; the numerics go through the unit cache.
    ByteBuilder b;
    // Three members, then a list of four components although five were added: the numeric
    // component is left out. Each one opens with FA and its tag, low byte first, so D2 07 is
    // 0x07D2 = 2002, and then its own member count.
    b.Raw({3}).I32(4);
    b.Raw({0xFA, 0xD2, 0x07, 4}).Null().Null().I64(player->Id).Fixed(5.0);
    // Dictionaries that are empty but exist are written as a count of 0, not as null.
    b.Raw({0xFA, 0x29, 0x23, 5}).Null().I32(0).Null().I64(player->Id).I32(0);
    b.Raw({0xFA, 0xEB, 0x03, 4}).Null().Raw({0}).Null().I64(player->Id);
    b.Raw({0xFA, 0xED, 0x03, 5}).Null().I32(3).Null().I64(player->Id).Raw({0});
    b.Null().I64(player->Id);
    EXPECT_EQ(bytes, b.bytes);

    Ref<TestPlayerUnit> back = PackHelper::Deserialize<TestPlayerUnit>(bytes);
    ASSERT_TRUE(back);
    // Compared before the unit joins the scene, so nothing that attaching does can change the
    // bytes.
    EXPECT_EQ(PackHelper::Serialize(*back), bytes);
    Scene().AddChild(*back);
    ASSERT_NE(back->GetComponent<CurrencyComponent>(), nullptr);
    EXPECT_EQ(back->GetComponent<CurrencyComponent>()->money, 5); // no awake system on load
    EXPECT_EQ(back->GetComponent<WrapFeatureComponent>()->configId, 3);
    // The numeric component does not come back with the load; whoever needs it has to add it
    // again.
    EXPECT_EQ(back->GetComponent<NumericComponent>(), nullptr);
}

} // namespace

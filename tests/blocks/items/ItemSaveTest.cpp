// Byte-exact save records of the level block, items, prop stacks and the bag.
#include "support/ByteBuilder.h"
#include "../ItemTestSupport.h"
#include "blocks/items/ADItemComponent.h"
#include "blocks/items/BagHelper.h"
#include "blocks/items/ItemCountComponent.h"
#include "blocks/items/ItemFactory.h"
#include "blocks/values/WrapLevelComponent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

using namespace Quarvel;
using ItemsTest::Ids;

namespace {

using Bytes = std::vector<uint8_t>;

using TestSupport::ByteBuilder;

class ItemSaveTest : public ItemsTest::ItemsFixture {};

// The leading byte is the number of members that follow, here five: null, experience, null, id,
// level. A component without children or components of its own writes null in those places.
Bytes LevelRecord(float exp, int64_t id, int32_t level) {
    return ByteBuilder().Raw({5}).Null().F32(exp).Null().I64(id).I32(level).bytes;
}

// Has the same shape as the level record, but max is saved along with the count.
Bytes CountRecord(int32_t count, int64_t id, int32_t max) {
    return ByteBuilder().Raw({5}).Null().I32(count).Null().I64(id).I32(max).bytes;
}

TEST_F(ItemSaveTest, LevelBlockSavesExperienceAndLevelOnly) {
    auto* block = player->AddComponent<WrapLevelComponent>();
    block->exp = 2.5f;
    block->level = 7;
    block->totalExp = 1;
    block->maxLevel = 9;
    // The id in the record is the player's, because a component shares the id of the entity it
    // sits on.
    Ref<WrapLevelComponent> back = ExpectRoundTrip(*block, LevelRecord(2.5f, player->Id, 7));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->level, 7);
    EXPECT_EQ(back->exp, 2.5f);
    // The limits are the owner's to set again.
    EXPECT_EQ(back->totalExp, 100.0f);
    EXPECT_EQ(back->maxLevel, 100);
}

TEST_F(ItemSaveTest, ItemsCarryTheirKindsComponent) {
    Item* reward = ItemFactory::CreateItem(Scene(), Ids::RewardItem);
    reward->price = 12.5;
    reward->isUsing = true;
    // isUsing has no place in the five members, which is why it comes back false although it was
    // set before saving.
    Ref<Item> back = ExpectRoundTrip(
        *reward, ByteBuilder().Raw({5}).Null().I32(Ids::RewardItem).Null().I64(reward->Id).F64(12.5).bytes);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isUsing);
    EXPECT_EQ(back->price, 12.5);

    Item* part = ItemFactory::CreateItem(Scene(), Ids::Part);
    part->GetComponent<WrapLevelComponent>()->exp = 0.75f;
    part->price = 3e15;
    // The first member is now a list instead of null: one entry, the type tag of the level
    // component, then its complete record nested inside. The 1 that ends that record is the part's
    // level.
    ExpectRoundTrip(*part, ByteBuilder()
                               .Raw({5})
                               .I32(1)
                               .WideTag(1006)
                               .Append(LevelRecord(0.75f, part->Id, 1))
                               .I32(Ids::Part)
                               .Null()
                               .I64(part->Id)
                               .F64(3e15)
                               .bytes);
}

// The count record takes -3 as it stands; refusing such a number is left to the bag when it is
// attached.
TEST_F(ItemSaveTest, CountAndAdItemRecords) {
    Item* item = ItemFactory::CreateItem(Scene(), Ids::AdItem);
    auto* count = item->AddComponent<ItemCountComponent>();
    count->count = -3;
    count->max = 99;
    ExpectRoundTrip(*count, CountRecord(-3, item->Id, 99));
    auto* ad = item->AddComponent<ADItemComponent>(int32_t{Ids::AdItem});
    // Four members here, as the row id is the only value of its own.
    ExpectRoundTrip(*ad, ByteBuilder().Raw({4}).Null().I32(Ids::AdItem).Null().I64(item->Id).bytes);
}

TEST_F(ItemSaveTest, BagSavesItsStacksAsChildren) {
    // An empty bag writes null for its children, not a list of length 0.
    ExpectRoundTrip(*bag, ByteBuilder().Raw({3}).Null().Null().I64(player->Id).bytes);

    BagHelper::Add(Scene(), Ids::SpeedUp, 7);
    Item* stack = BagComponentSystem::Get(*bag, Ids::SpeedUp);
    // The stack holds its count as a component, so the count sits in the first member. 7 is the
    // amount added and 99 the Max that the bag took from the prop row.
    Bytes stackRecord = ByteBuilder()
                            .Raw({5})
                            .I32(1)
                            .WideTag(9054)
                            .Append(CountRecord(7, stack->Id, 99))
                            .I32(Ids::SpeedUp)
                            .Null()
                            .I64(stack->Id)
                            .F64(0)
                            .bytes;
    // Stacks go into the second member, the children, whereas an item's parts go into the first.
    // childMap adds no bytes.
    Ref<BagComponent> back = ExpectRoundTrip(
        *bag, ByteBuilder().Raw({3}).Null().I32(1).WideTag(9008).Append(stackRecord).I64(player->Id).bytes);
    EXPECT_EQ(PackHelper::Serialize(*stack), stackRecord);
}

} // namespace

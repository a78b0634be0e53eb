/*
 * Checks how items are made, recycled and looked up. The factory reads the tables, takes an item
 * from the pool, hangs it under the scene and adds the component its kind needs; disposing the
 * item sends it back to the pool with its state cleared. Lookups come in two manners: DocData
 * throws for an unknown row, while the ItemHelper functions answer null. The arithmetic of the
 * count component is tested by itself, without an item around it.
 */
#include "../ItemTestSupport.h"
#include "blocks/items/ADItemComponent.h"
#include "blocks/items/ItemCountComponent.h"
#include "blocks/items/ItemFactory.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/WrapLevelComponent.h"
#include "core/ObjectPool.h"
#include "tables/TableErrors.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace Quarvel;
using ItemsTest::Ids;

namespace {

class ItemTest : public ItemsTest::ItemsFixture {
protected:
    // Null slots of the child list are skipped, so the number can be compared before and after a
    // failed creation.
    size_t SceneChildren() {
        const ChildMap* children = Scene().ChildrenOrNull();
        size_t n = 0;
        if (children != nullptr)
            for (Entity* e : *children) n += e != nullptr;
        return n;
    }
};

// Only equipment gets a level and only props get a count; reward and ad items get neither from the
// factory.
TEST_F(ItemTest, EachKindGetsWhatItNeeds) {
    struct Case {
        int32_t id;
        ItemType type;
        bool level, count;
    };
    const std::vector<Case> cases = {
        {Ids::Part, ItemType::Equipment, true, false},
        {Ids::SpeedUp, ItemType::Prop, false, true},
        {Ids::RewardItem, ItemType::Reward, false, false},
        {Ids::AdItem, ItemType::ADItem, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Item* item = ItemFactory::CreateItem(Scene(), c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Parent(), &Scene());
        EXPECT_EQ(item->configId, c.id);
        EXPECT_EQ(item->price, 0);
        EXPECT_EQ(item->DocData().Type, c.type);
        EXPECT_TRUE(item->HasStatus(EntityStatus::IsFromPool));
        auto* level = item->GetComponent<WrapLevelComponent>();
        auto* count = item->GetComponent<ItemCountComponent>();
        ASSERT_EQ(level != nullptr, c.level);
        ASSERT_EQ(count != nullptr, c.count);
        if (level != nullptr) {
            // The starting level comes from the equipment row, not from a constant.
            EXPECT_EQ(level->level, Tables().TbEquipment.Get(c.id).Level);
        }
        if (count != nullptr) {
            EXPECT_EQ(count->count, 0);
            // The factory leaves max at 0; the bag fills it from the prop row when it adds the
            // stack.
            EXPECT_EQ(count->max, 0);
        }
    }
}

TEST_F(ItemTest, IdsWithoutAnItemRowCreateNothing) {
    size_t before = SceneChildren();
    for (int32_t id : {0, -1, -1001, 424242}) EXPECT_EQ(ItemFactory::CreateItem(Scene(), id), nullptr) << id;
    // A part whose equipment row is missing fails before anything is made.
    EXPECT_THROW(ItemFactory::CreateItem(Scene(), Ids::PartWithoutEquipment), TableKeyNotFound);
    EXPECT_EQ(SceneChildren(), before);
}

// A Ref to a pooled object outlives its disposal, so the address alone does not tell whether it is
// still the same item; the instance id does.
TEST_F(ItemTest, PooledItemsComeBackWithNewInstanceIdsAndFreshState) {
    Item* prop = ItemFactory::CreateItem(Scene(), Ids::SpeedUp);
    prop->price = 250;
    prop->isUsing = true;
    Ref<Item> held(*prop);
    int64_t firstInstance = prop->InstanceId();
    prop->Dispose();
    EXPECT_EQ(held->configId, 0); // the destroy system ran
    EXPECT_TRUE(held->IsDisposed());
    EXPECT_EQ(ObjectPool::Instance()->Count<Item>(), 1);

    Item* reward = ItemFactory::CreateItem(Scene(), Ids::RewardItem);
    EXPECT_EQ(reward, held.get()); // the same object, out of the pool
    EXPECT_NE(reward->InstanceId(), 0);
    EXPECT_NE(reward->InstanceId(), firstInstance);
    EXPECT_EQ(reward->configId, Ids::RewardItem);
    EXPECT_EQ(reward->price, 0);
    EXPECT_FALSE(reward->isUsing);
    // The count component of the former prop must not survive into the reward.
    EXPECT_EQ(reward->GetComponent<ItemCountComponent>(), nullptr);
}

TEST_F(ItemTest, DocDataIsStrict) {
    Item* item = ItemFactory::CreateItem(Scene(), Ids::Part);
    EXPECT_EQ(item->DocData().Id, Ids::Part);
    // DocData looks the row up by configId at each call, so a changed id takes effect at once.
    item->configId = 424242;
    EXPECT_THROW(item->DocData(), TableKeyNotFound);
}

TEST_F(ItemTest, LookupsAreLenient) {
    for (int32_t id : {0, -1, 424242}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ItemHelper::GetItemDoc(id), nullptr);
        EXPECT_EQ(ItemHelper::GetItemEquipmentDoc(id), nullptr);
        EXPECT_EQ(ItemHelper::GetAnimDoc(id), nullptr);
    }
    // Addresses are compared, as the helper hands out the table's own row and not a copy.
    EXPECT_EQ(ItemHelper::GetItemDoc(Ids::SpeedUp), &Tables().TbItem.Get(Ids::SpeedUp));
    EXPECT_EQ(ItemHelper::GetItemEquipmentDoc(Ids::Part), &Tables().TbEquipment.Get(Ids::Part));
    EXPECT_EQ(ItemHelper::GetItemEquipmentDoc(Ids::SpeedUp), nullptr);
    EXPECT_EQ(ItemHelper::GetAnimDoc(Ids::Part), &Tables().TbAnim.Get(Ids::Part));

    const std::string* icon = ItemHelper::GetItemStoreIcon("AB", "CD");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(*icon, "Icon/Test/ABCD");
    EXPECT_EQ(ItemHelper::GetItemStoreIcon("AB", ""), nullptr);
    // Joined, the two parts would give the existing key ABCD, yet an empty part is refused before
    // the lookup.
    EXPECT_EQ(ItemHelper::GetItemStoreIcon("", "ABCD"), nullptr);
    EXPECT_EQ(ItemHelper::GetItemStoreIcon("AB", "C"), nullptr);
    EXPECT_EQ(ItemHelper::GetKey(EquipmentType::Exhaust), 10);
}

// Add returns whether the count has reached max and Reduce whether it is at or below 0: 4 + 3 = 7
// of 5 is true, 3 - 1 = 2 is false. Reduce may go below zero, as 0 - 2 = -2 shows. At the ends of
// int32_t both stop at the limit instead of wrapping, so IntMax - 1 plus 5 stays at IntMax.
TEST_F(ItemTest, CountAddAndReduce) {
    constexpr int32_t IntMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t IntMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t count, max;
        bool add; // else reduce
        int32_t v;
        int32_t countAfter;
        bool result;
    };
    const std::vector<Case> cases = {
        {4, 5, true, 3, 7, true},   {1, 5, true, 1, 2, false},   {5, 5, true, 0, 5, true},
        {1, 5, false, 1, 0, true},  {3, 5, false, 1, 2, false},  {0, 5, false, 2, -2, true},
        {IntMax - 1, 5, true, 5, IntMax, true}, {IntMin + 1, 5, false, 5, IntMin, true},
    };
    auto* count = player->AddComponent<ItemCountComponent>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << (c.add ? " + " : " - ") << c.v);
        count->count = c.count;
        count->max = c.max;
        bool result = c.add ? ItemCountComponentSystem::Add(*count, c.v) : ItemCountComponentSystem::Reduce(*count, c.v);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(count->count, c.countAfter);
        EXPECT_EQ(ItemCountComponentSystem::IsMax(*count), c.countAfter >= c.max);
        EXPECT_EQ(ItemCountComponentSystem::IsEmpty(*count), c.countAfter <= 0);
    }
}

// The component holds a row id of its own beside the item's. Disposing the item destroys it too
// and sets that id to 0, which has no row, so DocData then throws.
TEST_F(ItemTest, AdItemComponentKeepsItsRowUntilDestroyed) {
    Item* item = ItemFactory::CreateItem(Scene(), Ids::AdItem);
    auto* ad = item->AddComponent<ADItemComponent>(int32_t{Ids::AdItem});
    EXPECT_EQ(ad->configId, Ids::AdItem);
    EXPECT_EQ(ad->DocData().Type, ItemType::ADItem);
    Ref<ADItemComponent> held(*ad);
    item->Dispose();
    EXPECT_EQ(held->configId, 0);
    EXPECT_THROW(held->DocData(), TableKeyNotFound);
}

} // namespace

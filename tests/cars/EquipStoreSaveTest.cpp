// The parts store in the save: the bytes of a small store, a load that gives the same bytes, the
// mends of a load on changed rows, and rows that would loop or index twice.
#include "StoreTestSupport.h"

#include "blocks/values/NumericHelper.h"
#include "core/PackHelper.h"
#include "support/ByteBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Quarvel;
using TestSupport::ByteBuilder;

namespace {

using Ids = std::vector<int32_t>;
using Bytes = std::vector<uint8_t>;

// A start of 0 makes a page without items, which the tests use for pages that merely have to
// exist.
DocEquipStorePage PageRow(int32_t id, EquipStorePageType type, int32_t start) {
    DocEquipStorePage row;
    row.Id = id;
    row.Type = type;
    row.ItemStartId = start;
    return row;
}

// Builds a free item with one part as its reward, so it can be claimed without money or adverts. A
// next id of 0 ends the chain.
DocEquipStoreItem ItemRow(int32_t id, int32_t next, int32_t part) {
    DocEquipStoreItem row;
    row.Id = id;
    row.Name = "Store/Item/" + std::to_string(id);
    row.NextId = next;
    row.CostType = EquipStoreCostType::Free;
    DocReward reward;
    reward.Type = ERewardType::Equipment;
    reward.Count = 1;
    reward.Param = part;
    row.Rewards.push_back(reward);
    return row;
}

class StoreSaveTest : public CarsTest::StoreFixture {
protected:
    // The store read back from `bytes` and adopted by the current scene, as a load does.
    EquipStoreComponent& Load(const Bytes& bytes) {
        Ref<EquipStoreComponent> back = PackHelper::Deserialize<EquipStoreComponent>(bytes);
        // An EXPECT, since the fatal ASSERT form cannot be used in a function that returns a
        // value; bytes that fail to load are reported here, before the dereference below.
        EXPECT_TRUE(back);
        Current().AddComponent(*back);
        return *back;
    }
    // Counts warnings that contain the text, so "store:" gives the total of the store's warnings
    // and a longer phrase picks out one of them.
    int Warnings(const char* text) { return log.Count(Platform::LogLevel::Warning, text); }
};

// One rear-wing page of two items.
class SmallStoreTest : public StoreSaveTest {
protected:
    // The rows are set in the constructor, which gtest runs before SetUp, so they are in place
    // before the first boot.
    SmallStoreTest() {
        pageRows = {PageRow(5, EquipStorePageType::RearWingPage, 501)};
        itemRows = {ItemRow(501, 502, 4001), ItemRow(502, 0, 4002)};
    }
};

// An item and its claimed flag, which is a component and so shares the item's Id.
Bytes ItemBytes(const EquipStoreItem& item, bool claimed) {
    // The leading 4 matches the four members that follow. In the flag these are a null, the bool,
    // a null and the Id; in the item they are the component map (a count of 1, a tag and the
    // flag), the row id, a null and the Id.
    const Bytes flagBytes = ByteBuilder().Raw({4}).Null().Bool(claimed).Null().I64(item.Id).bytes;
    return ByteBuilder().Raw({4}).I32(1).WideTag(1003).Append(flagBytes).I32(item.configId).Null().I64(item.Id).bytes;
}

TEST_F(SmallStoreTest, AStoreIsWrittenInItsMemberOrderAndLoadsToTheSameBytes) {
    EquipStoreComponent& store = NewStore();
    // Claims the second item alone, so the two flags differ and a swap of the items would change
    // the bytes.
    EquipStoreItemSystem::ClaimReward(Item(store, 502));
    const EquipStorePage& page = *EquipStoreComponentSystem::GetPage(store, EquipStorePageType::RearWingPage);
    // Four members again: a null, row id 5, the children (a count of 2, then each item behind its
    // tag) and the page's Id.
    const Bytes pageBytes = ByteBuilder()
                                .Raw({4})
                                .Null()
                                .I32(5)
                                .I32(2)
                                .WideTag(9048)
                                .Append(ItemBytes(Item(store, 501), false))
                                .WideTag(9048)
                                .Append(ItemBytes(Item(store, 502), true))
                                .I64(page.Id)
                                .bytes;
    // The store has three members: a null, one page behind its tag, and the store's Id.
    const Bytes expected = ByteBuilder().Raw({3}).Null().I32(1).WideTag(9047).Append(pageBytes).I64(store.Id).bytes;
    // Fatal, because the rest of the test loads these expected bytes and would mean little if the
    // written ones differed.
    ASSERT_EQ(PackHelper::Serialize(store), expected);

    // The store, page and items made above end with this call. The expected bytes are a plain copy
    // and carry over.
    Reboot();
    EquipStoreComponent& back = Load(expected);
    EXPECT_EQ(PackHelper::Serialize(back), expected);
    EXPECT_EQ(ItemIds(back, EquipStorePageType::RearWingPage), (Ids{501, 502}));
    EXPECT_FALSE(EquipStoreItemSystem::HasBuy(Item(back, 501)));
    EXPECT_TRUE(EquipStoreItemSystem::HasBuy(Item(back, 502)));
    // The item's own reference must point at the very component that was loaded, not at a second
    // one, or a later claim would change a flag that is not saved.
    EXPECT_EQ(Item(back, 502).itemUnlockComponent.get(), Item(back, 502).GetComponent<WrapUnlockComponent>());
    EXPECT_EQ(Warnings("store:"), 0);
}

// Broken rows: the chain of 501 comes back to itself, a second page claims the first's type, and
// item 502 has a cost type the store does not know.
class BrokenStoreTest : public StoreSaveTest {
protected:
    BrokenStoreTest() {
        pageRows = {PageRow(5, EquipStorePageType::RearWingPage, 501), PageRow(9, EquipStorePageType::RearWingPage, 0)};
        itemRows = {ItemRow(501, 502, 4001), ItemRow(502, 501, 4002)};
        (*itemRows)[1].CostType = static_cast<EquipStoreCostType>(7);
    }
};

TEST_F(BrokenStoreTest, ALoopingChainAndADoubledPageTypeEachEndInOneError) {
    // Building follows 501 to 502 and back to 501, where it stops with the first error; page 9,
    // whose type page 5 already has, gives the second.
    EquipStoreComponent& store = NewStore();
    // Tells the teardown that these two errors are meant; a third would still fail the test.
    expectedErrors = 2;
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "loops back to row 501"), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "which another page already has"), 1);
    // The loop costs no items: both rows are kept, once each.
    EXPECT_EQ(ItemIds(store, EquipStorePageType::RearWingPage), (Ids{501, 502}));
    EXPECT_EQ(EquipStoreComponentSystem::GetPage(store, EquipStorePageType::RearWingPage)->configId, 5);
    EXPECT_EQ(store.ChildrenOrNull()->Count(), 1u) << "the second page is dropped, not kept unindexed";

    EquipStoreItem& unknown = Item(store, 502);
    // With a full purse, a refusal can come only from the unknown cost type and not from a lack of
    // money.
    SetPurse(1e9, 1000);
    EXPECT_FALSE(EquipStoreItemSystem::CanBuy(unknown));
    // Emptied so that the check below sees just what the claim publishes, which must be nothing.
    CarsTest::Trace().clear();
    EquipStoreItemSystem::ClaimReward(unknown);
    EXPECT_FALSE(EquipStoreItemSystem::HasBuy(unknown));
    EXPECT_TRUE(CarsTest::Trace().empty());
    EXPECT_DOUBLE_EQ(NumericHelper::GetMoney(Current()), 1e9);
}

// The shipped store saved, then loaded on changed rows.
class StoreLoadTest : public StoreSaveTest {
protected:
    // The shipped items with row `id` taken out of its chain, or with a row `id` added after `after`.
    void ItemsWithout(int32_t id) {
        // The row before the removed one is linked to its successor: without 503, row 502 points
        // at 504. Page rows are left alone, so the id must not be the first of a page. The current
        // tables do not change; the new rows count from the next Reboot.
        std::vector<DocEquipStoreItem> rows;
        for (const DocEquipStoreItem& row : Tables().TbEquipStoreItem.DataList())
            if (row.Id != id) rows.push_back(row);
        for (DocEquipStoreItem& row : rows)
            if (row.NextId == id) row.NextId = Tables().TbEquipStoreItem.Get(id).NextId;
        itemRows = rows;
    }
    void ItemsWithAdded(int32_t id, int32_t after) {
        // The copy of row `after` keeps its old successor, and `after` is then pointed at the
        // copy: adding 509 after 501 turns 501, 502 into 501, 509, 502. Price and rewards are
        // those of the copied row.
        std::vector<DocEquipStoreItem> rows = Tables().TbEquipStoreItem.DataList();
        DocEquipStoreItem added = Tables().TbEquipStoreItem.Get(after);
        added.Id = id;
        for (DocEquipStoreItem& row : rows)
            if (row.Id == after) row.NextId = id;
        rows.push_back(added);
        itemRows = rows;
    }
    void PagesWithout(EquipStorePageType type) {
        std::vector<DocEquipStorePage> rows;
        for (const DocEquipStorePage& row : Tables().TbEquipStorePage.DataList())
            if (row.Type != type) rows.push_back(row);
        pageRows = rows;
    }
    void PagesWithAdded(const DocEquipStorePage& added) {
        std::vector<DocEquipStorePage> rows = Tables().TbEquipStorePage.DataList();
        rows.push_back(added);
        pageRows = rows;
    }
};

TEST_F(StoreLoadTest, ARemovedRowDropsItsItemOrPageAndKeepsEveryClaim) {
    EquipStoreComponent& store = NewStore();
    SetPurse(1e9, 1000);
    SetAdverts(Ads::Removed); // so the advert item 504 is claimed at once
    for (int32_t id : {502, 504, 601}) EquipStoreItemSystem::ClaimReward(Item(store, id));
    // Packed while the old rows are still in force, so the bytes hold item 503 and page 6, which
    // the next boot no longer knows.
    const Bytes saved = PackHelper::Serialize(store);
    ItemsWithout(503);
    PagesWithout(EquipStorePageType::ExhaustPage);

    Reboot();
    EquipStoreComponent& back = Load(saved);
    EXPECT_EQ(ItemIds(back, EquipStorePageType::RearWingPage), (Ids{501, 502, 504}));
    EXPECT_TRUE(EquipStoreItemSystem::HasBuy(Item(back, 504)));
    EXPECT_FALSE(EquipStoreItemSystem::HasBuy(Item(back, 501)));
    EXPECT_EQ(EquipStoreComponentSystem::GetPage(back, EquipStorePageType::ExhaustPage), nullptr);
    // The shipped store has eight pages and one was removed. The index and the children must
    // agree, or the dropped page would be written again with the next save.
    EXPECT_EQ(back.childDict.size(), 7u);
    EXPECT_EQ(back.ChildrenOrNull()->Count(), 7u) << "the dropped page leaves the save";
    EXPECT_EQ(Warnings("the saved item 503 of page 5 is no longer in its chain"), 1);
    EXPECT_EQ(Warnings("the saved page 6 has no row any more"), 1);
    // Two in total, the two named above, so the load mended nothing else.
    EXPECT_EQ(Warnings("store:"), 2);
}

TEST_F(StoreLoadTest, ARowAddedSinceTheSaveIsMadeUnclaimedAtItsPlace) {
    EquipStoreComponent& store = NewStore();
    EquipStoreItemSystem::ClaimReward(Item(store, 501));
    const Bytes saved = PackHelper::Serialize(store);
    ItemsWithAdded(509, 501);
    PagesWithAdded(PageRow(9, EquipStorePageType::Global, 0));

    Reboot();
    EquipStoreComponent& back = Load(saved);
    // The new item stands between 501 and 502 because the order comes from the row chain, not from
    // the saved order.
    EXPECT_EQ(ItemIds(back, EquipStorePageType::RearWingPage), (Ids{501, 509, 502, 503, 504}));
    EXPECT_TRUE(EquipStoreItemSystem::HasBuy(Item(back, 501)));
    EXPECT_FALSE(EquipStoreItemSystem::HasBuy(Item(back, 509)));
    ASSERT_NE(EquipStoreComponentSystem::GetPage(back, EquipStorePageType::Global), nullptr);
    // The added page starts at 0, so it is created and indexed without items.
    EXPECT_TRUE(EquipStoreComponentSystem::GetPage(back, EquipStorePageType::Global)->childDict.empty());
    EXPECT_EQ(back.childDict.size(), 9u);
    EXPECT_EQ(Warnings("item 509 of page 5 is new since the save"), 1);
    EXPECT_EQ(Warnings("page 9 is new since the save"), 1);
    EXPECT_EQ(Warnings("store:"), 2);

    // From now on the new item is saved: the same entity comes back, with nothing to mend.
    const int64_t added = Item(back, 509).Id;
    // Packed after the mend, so these bytes already contain item 509 and page 9.
    const Bytes mended = PackHelper::Serialize(back);
    Reboot();
    EquipStoreComponent& again = Load(mended);
    EXPECT_EQ(ItemIds(again, EquipStorePageType::RearWingPage), (Ids{501, 509, 502, 503, 504}));
    // An equal Id shows that the item was read from the save; one made again for its row would not
    // carry the saved Id.
    EXPECT_EQ(Item(again, 509).Id, added);
    EXPECT_EQ(PackHelper::Serialize(again), mended);
    // The log keeps its lines over a Reboot, so an unchanged total of 2 means that this last load
    // added no warning.
    EXPECT_EQ(Warnings("store:"), 2);
}

} // namespace

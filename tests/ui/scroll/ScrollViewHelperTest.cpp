// The child entities behind the items of a scroll list.
#include "../ScrollFixture.h"

#include "core/EntityScene.h"
#include "ui/scroll/ScrollViewHelper.h"

#include <map>
#include <optional>

using namespace Quarvel;
using namespace scrolltest;

namespace {

using Items = std::optional<std::map<int, Ref<ScrollTestItem>>>;

// Gives the tests one live parent entity, added under the root's entity scene, so that both the
// child count and the parent link of the items can be checked against it.
class ScrollViewHelperTest : public ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        owner = Ref<ScrollTestItem>(*Root::Instance()->EntityScene()->AddChild<ScrollTestItem>());
    }
    void TearDown() override {
        // Released before the base teardown, in the reverse of the set-up order.
        owner = nullptr;
        ScrollTest::TearDown();
    }
    // The instance ids of the entities in the map, by key.
    static std::map<int, int64_t> Ids(const Items& items) {
        // The optional is dereferenced unchecked, so the caller must know that a map exists. The
        // ids are copied as plain numbers and can still be compared after the entities are
        // disposed.
        std::map<int, int64_t> out;
        for (const auto& [key, item] : *items) out[key] = item->InstanceId();
        return out;
    }
    Ref<ScrollTestItem> owner;
};

TEST_F(ScrollViewHelperTest, AddReplacesTheEntitiesUnderKeysFromZero) {
    Items items;
    ScrollViewHelper::AddUIScrollItems(*owner, items, 3);
    ASSERT_TRUE(items);
    std::map<int, int64_t> first = Ids(items);
    ASSERT_EQ(first.size(), 3u);
    for (const auto& [key, item] : *items) {
        EXPECT_EQ(item->Parent(), owner.get()) << key;
        EXPECT_FALSE(item->IsDisposed());
    }
    EXPECT_EQ(first.begin()->first, 0);
    EXPECT_EQ(first.rbegin()->first, 2);

    // Copying the references keeps the first three entities reachable once the helper has replaced
    // the map. An instance id that differs from the recorded one is the sign of disposal.
    std::map<int, Ref<ScrollTestItem>> old = *items;
    ScrollViewHelper::AddUIScrollItems(*owner, items, 2);
    for (const auto& [key, item] : old) EXPECT_NE(item->InstanceId(), first[key]) << "not disposed: " << key;
    std::map<int, int64_t> second = Ids(items);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second.begin()->first, 0);
    EXPECT_EQ(second.rbegin()->first, 1);
    // Two children rather than five: the first three have left the owner as well as the map.
    EXPECT_EQ(owner->Children().Count(), 2u);
}

TEST_F(ScrollViewHelperTest, ACountBelowOneOnlyMakesTheMap) {
    Items items;
    ScrollViewHelper::AddUIScrollItems(*owner, items, 0);
    ASSERT_TRUE(items);
    EXPECT_TRUE(items->empty());
    ScrollViewHelper::AddUIScrollItems(*owner, items, 2);
    // A negative count must not clear anything, so the two items made just before remain.
    ScrollViewHelper::AddUIScrollItems(*owner, items, -1);
    EXPECT_EQ(items->size(), 2u); // kept as they were
}

TEST_F(ScrollViewHelperTest, RemoveDisposesAndLetsTheMapGo) {
    Items items;
    ScrollViewHelper::RemoveUIScrollItems(items); // no map: nothing
    EXPECT_FALSE(items);
    ScrollViewHelper::AddUIScrollItems(*owner, items, 2);
    std::map<int, int64_t> ids = Ids(items);
    // The call below empties the optional, so the old entities can be examined through this copy
    // alone.
    std::map<int, Ref<ScrollTestItem>> kept = *items;
    ScrollViewHelper::RemoveUIScrollItems(items);
    EXPECT_FALSE(items);
    for (const auto& [key, item] : kept) EXPECT_NE(item->InstanceId(), ids[key]) << key;
    EXPECT_TRUE(owner->Children().Empty());
}

} // namespace

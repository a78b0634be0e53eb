/*
 * Tests the containers around the entity tree: two multimaps, a pooled list and the ordered map
 * that holds an entity's children. The child map is driven both through a real parent entity and
 * directly, beside a plain vector that serves as its model. It keeps members in insertion order
 * while an index answers lookups by key, so the tests remove, re-add and grow, then compare walk
 * order, count and lookups. Members carry an index of their own, which lets a test read the order
 * without relying on keys.
 */
#include "core/Entity.h"
#include "core/EntityMap.h"
#include "core/EntityScene.h"
#include "core/ListComponent.h"
#include "core/ObjectPool.h"
#include "core/Root.h"
#include "core/UnOrderMultiMap.h"
#include "support/AllocationCounter.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

class Member : public Entity {
    KIV_ENTITY(Member)
public:
    int index = 0;
};

class EntityContainersTest : public TestSupport::CoreTest {
protected:
    void RegisterTypes(TypeRegistry& r) override { r.Entity<Member>(); }
};

// Gives the walk order as plain numbers. The cast holds because the maps passed in contain Member
// entities only.
std::vector<int> Indices(const ChildMap& map) {
    std::vector<int> out;
    for (Entity* e : map) out.push_back(static_cast<Member*>(e)->index);
    return out;
}

} // namespace

TEST(UnOrderMultiMapTest, ListsPerKey) {
    UnOrderMultiMap<int, std::string> map;
    map.Add(1, "a");
    map.Add(1, "b");
    map.Add(1, "a");
    EXPECT_EQ(map.GetAll(1), (std::vector<std::string>{"a", "b", "a"}));
    // An absent key reads as an empty list from GetAll, null from Get and a default value from
    // GetOne, here the empty string.
    EXPECT_TRUE(map.GetAll(2).empty());
    EXPECT_EQ(map.Get(2), nullptr);
    EXPECT_EQ(map.GetOne(1), "a");
    EXPECT_EQ(map.GetOne(2), "");
    EXPECT_TRUE(map.Contains(1, "b"));
    EXPECT_FALSE(map.Contains(2, "b"));
    EXPECT_TRUE(map.Remove(1, "a")); // the first occurrence
    EXPECT_EQ(*map.Get(1), (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(map.Remove(1, "c"));
    EXPECT_FALSE(map.Remove(3, "a"));
    EXPECT_TRUE(map.Remove(1, "b"));
    EXPECT_TRUE(map.Remove(1, "a"));
    EXPECT_EQ(map.count(1), 0u); // the key goes with its last value
}

TEST(UnOrderMultiMapTest, SetsPerKeyInInsertionOrder) {
    UnOrderMultiMapSet<int, int> map;
    EXPECT_TRUE(map[5].Empty()); // an absent key reads as an empty set that is not stored
    EXPECT_EQ(map.GetDictionary().size(), 0u);
    map.Add(1, 30);
    map.Add(1, 10);
    // 30 is already in the set, so this changes nothing: it keeps its first place, and the count
    // over both keys is 2 + 1 = 3.
    map.Add(1, 30);
    map.Add(2, 20);
    EXPECT_EQ(map[1].Items(), (std::vector<int>{30, 10}));
    EXPECT_EQ(map.Count(), 3u);
    EXPECT_TRUE(map.Contains(2, 20));
    EXPECT_FALSE(map.Contains(3, 20));
    EXPECT_FALSE(map.Remove(2, 21));
    EXPECT_TRUE(map.Remove(2, 20));
    EXPECT_EQ(map.GetDictionary().count(2), 0u);
    // Removal closes the gap without reordering: {30, 10, 40} less 30 leaves {10, 40}.
    map.Add(1, 40);
    EXPECT_TRUE(map.Remove(1, 30));
    EXPECT_EQ(map[1].Items(), (std::vector<int>{10, 40}));
}

TEST_F(EntityContainersTest, ListComponentGoesBackToThePoolEmpty) {
    std::vector<int>* first = nullptr;
    {
        // At the end of this block the list goes back to the pool and not to the heap, which is
        // why its address can be compared afterwards.
        auto list = ListComponent<int>::Create();
        list->push_back(3);
        first = list.get();
    }
    EXPECT_EQ(ObjectPool::Instance()->Count<ListComponent<int>>(), 1);
    auto again = ListComponent<int>::Create();
    // The same object comes back, and the 3 pushed in its first use must be gone.
    EXPECT_EQ(again.get(), first);
    EXPECT_TRUE(again->empty());
}

TEST_F(EntityContainersTest, ChildrenKeepInsertionOrderThroughRemovalsAndTheIndex) {
    EntityScene* scene = Root::Instance()->EntityScene();
    Entity* parent = scene->AddChild<Member>();
    std::vector<Member*> members;
    for (int i = 0; i < 40; ++i) {
        members.push_back(parent->AddChildWithId<Member>(1000 - i)); // keys unrelated to order
        members.back()->index = i;
    }
    // Remove most, so the storage compacts on later additions.
    std::vector<int> expected;
    // The multiples of five stay, which are 8 of 40 (0, 5, up to 35); the other 32 are disposed.
    for (int i = 0; i < 40; ++i) {
        if (i % 5 == 0) expected.push_back(i);
        else members[static_cast<size_t>(i)]->Dispose();
    }
    EXPECT_EQ(Indices(*parent->ChildrenOrNull()), expected);
    for (int i = 40; i < 60; ++i) {
        Member* m = parent->AddChildWithId<Member>(1000 - i);
        m->index = i;
        expected.push_back(i);
    }
    // A key freed earlier can be taken again; it goes to the back.
    Member* reused = parent->AddChildWithId<Member>(1000 - 1);
    // Key 999 belonged to the member with index 1, disposed above. The number 99 tells the
    // newcomer apart, and it is expected last rather than in the old second place.
    reused->index = 99;
    expected.push_back(99);
    EXPECT_EQ(Indices(*parent->ChildrenOrNull()), expected);
    EXPECT_EQ(parent->ChildrenOrNull()->Count(), expected.size());
    for (int i = 0; i < 60; ++i) {
        // Present are the survivors of the first forty and all twenty added later. Key 999 is
        // checked apart, as it was freed and then taken again.
        bool present = i % 5 == 0 || i >= 40;
        Member* found = parent->GetChild<Member>(1000 - i);
        if (i == 1) EXPECT_EQ(found, reused);
        else EXPECT_EQ(found != nullptr, present) << i;
    }
}

TEST_F(EntityContainersTest, RemovingMembersWhileWalkingTheMapIsSafe) {
    EntityScene* scene = Root::Instance()->EntityScene();
    Entity* parent = scene->AddChild<Member>();
    for (int i = 0; i < 20; ++i) parent->AddChild<Member>()->index = i;
    std::vector<int> seen;
    // Disposing a member takes it out of the very map being walked. The walk must still visit 20
    // members although 18 leave on the way.
    for (Entity* e : *parent->ChildrenOrNull()) {
        seen.push_back(static_cast<Member*>(e)->index);
        // Two members stay, because a parent whose last child goes has no child map any more and
        // the count below needs one.
        if (seen.size() <= 18) e->Dispose();
    }
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_EQ(parent->ChildrenOrNull()->Count(), 2u);
}

// The map against a plain model through adds, refused duplicates, removals and re-adds that reuse
// the index cells their probes end on, for keys that cluster in the index in different ways.
TEST_F(EntityContainersTest, MemberMapAgreesWithAModelThroughAddsRemovalsAndReAdds) {
    struct Case {
        const char* name;
        int64_t first;
        int64_t step;
    };
    const Case cases[] = {{"neighbours", 1, 1}, {"far apart", 7, int64_t{1} << 24}, {"negative", -5000, -37}};
    EntityScene* scene = Root::Instance()->EntityScene();
    std::vector<Member*> pool;
    // The entities serve as values only. They stay children of the scene, while the map under test
    // lists them under keys of its own.
    for (int i = 0; i < 64; ++i) pool.push_back(scene->AddChild<Member>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildMap map;
        std::vector<std::pair<int64_t, Entity*>> model; // insertion order
        // For the negative case this gives -5000, -5037, -5074 and so on.
        auto key = [&c](int i) { return c.first + c.step * i; };
        // Compares the count, the walk order and the lookup of all 64 keys, so absent keys are
        // tried too and must give null. A failed ASSERT in here leaves only this lambda; the test
        // itself goes on.
        auto check = [&] {
            ASSERT_EQ(map.Count(), model.size());
            std::vector<Entity*> walked;
            for (Entity* e : map) walked.push_back(e);
            std::vector<Entity*> expected;
            for (const auto& entry : model) expected.push_back(entry.second);
            EXPECT_EQ(walked, expected);
            for (int i = 0; i < 64; ++i) {
                auto it = std::find_if(model.begin(), model.end(), [&](auto& p) { return p.first == key(i); });
                EXPECT_EQ(map.Find(key(i)), it == model.end() ? nullptr : it->second) << i;
            }
        };
        for (int i = 0; i < 48; ++i) {
            ASSERT_TRUE(map.Add(key(i), *pool[static_cast<size_t>(i)]));
            model.emplace_back(key(i), pool[static_cast<size_t>(i)]);
        }
        EXPECT_FALSE(map.Add(key(3), *pool[60])); // taken: refused, nothing changes
        check();
        map.Freeze(); // removals while frozen leave their slots and index cells in place
        for (int i = 0; i < 48; ++i) {
            // Every fourth key stays, so 12 of the 48 remain.
            if (i % 4 == 0) continue;
            EXPECT_TRUE(map.Remove(key(i)));
            model.erase(std::find_if(model.begin(), model.end(), [&](auto& p) { return p.first == key(i); }));
        }
        // Key 1 went in the loop above, so a second removal must find nothing even with its old
        // cell still in the index.
        EXPECT_FALSE(map.Remove(key(1)));
        check();
        // Takes 1, 9, 17, 25, 33 and 41. None is a multiple of four, so each was removed above and
        // must be accepted again, which makes 18 entries with the 12 kept.
        for (int i = 1; i < 48; i += 8) { // back in, each at the end, past the cells left behind
            ASSERT_TRUE(map.Add(key(i), *pool[static_cast<size_t>(i)]));
            model.emplace_back(key(i), pool[static_cast<size_t>(i)]);
        }
        map.Thaw();
        check();
        for (int i = 48; i < 64; ++i) { // the first compacts the storage, later ones grow the index
            ASSERT_TRUE(map.Add(key(i), *pool[static_cast<size_t>(i)]));
            model.emplace_back(key(i), pool[static_cast<size_t>(i)]);
        }
        check();
        map.Clear();
        TestSupport::AllocationCounter counter; // a cleared map keeps its storage
        // These are 64 entries at once, more than the 48 that were present together at the peak,
        // and they still have to fit into the storage at hand.
        for (int i = 0; i < 64; ++i) map.Add(key(i), *pool[static_cast<size_t>(i)]);
        EXPECT_EQ(counter.Count(), 0u);
        map.Clear();
    }
}

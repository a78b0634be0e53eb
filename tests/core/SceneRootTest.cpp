/*
 * Checks how scenes and entities hang together below the root scene, and how live entities are
 * found by instance id. The scene tests begin at the root scene that the fixture picks up, grow
 * scenes and entities under it, then dispose them and look them up again. The table tests need no
 * scene: they drive an InstanceIdTable directly with made-up pointers, which they only compare.
 * Both sides expect the same rule, that an id already present is refused and its first owner
 * stays.
 */
#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/EntitySceneFactory.h"
#include "core/EntitySceneHelper.h"
#include "core/Root.h"
#include "support/AllocationCounter.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

using namespace Quarvel;

namespace {

// An entity with nothing of its own, standing for whatever may grow below a scene.
class Prop : public Entity {
    KIV_ENTITY(Prop)
};

class SceneRootTest : public TestSupport::CoreTest {
protected:
    void SetUp() override {
        // Must come first: the root and its scene are read right after it.
        CoreTest::SetUp();
        root = Root::Instance();
        process = root->EntityScene();
    }
    void RegisterTypes(TypeRegistry& r) override { r.Entity<Prop>(); }
    Root* root = nullptr;
    EntityScene* process = nullptr;
};

} // namespace

TEST_F(SceneRootTest, TheRootSceneIsItsOwnParentAndDomain) {
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->Name, "Process");
    EXPECT_EQ(process->Id, 0);
    EXPECT_EQ(process->Zone(), 0);
    EXPECT_EQ(process->SceneType(), SceneType::Process);
    // A walk up the parents meets no null at the top; it has to stop at the scene that is its own
    // parent.
    EXPECT_EQ(process->Parent(), process);
    EXPECT_EQ(process->Domain(), process);
    EXPECT_NE(process->InstanceId(), 0);
    EXPECT_EQ(root->Get(process->InstanceId()), process);
    // Compares the whole set of flags, so an additional flag fails as much as a missing one.
    EXPECT_EQ(process->Status(), EntityStatus::IsCreated | EntityStatus::IsNew | EntityStatus::IsRegister);
    EXPECT_EQ(EntitySceneHelper::DomainScene(*process), process);
    EXPECT_EQ(static_cast<int>(SceneType::All), 2147483647);
}

TEST_F(SceneRootTest, ASceneUnderAParentIsItsChildAndTheDomainOfWhatGrowsBelow) {
    Ref<EntityScene> client = EntitySceneFactory::CreateScene(7, SceneType::Client, "Client", process);
    EXPECT_EQ(client->Id, 7);
    EXPECT_EQ(client->Zone(), 7);
    EXPECT_EQ(client->Parent(), process);
    EXPECT_EQ(client->Domain(), client.get());
    EXPECT_EQ(process->GetChild<EntityScene>(7), client.get());
    EXPECT_EQ(root->Get(client->InstanceId()), client.get());

    // Two levels deep, so the domain has to be the scene above and not simply the direct parent.
    Prop* prop = client->AddChild<Prop>()->AddChild<Prop>();
    EXPECT_EQ(prop->Domain(), client.get());
    EXPECT_EQ(EntitySceneHelper::DomainScene(*prop), client.get());
    EXPECT_EQ(EntitySceneHelper::DomainZone(*prop), 7);

    // A second scene with the same Id under one parent is refused.
    EXPECT_THROW(EntitySceneFactory::CreateScene(7, SceneType::Battle, "Again", process), std::runtime_error);
    EXPECT_EQ(process->GetChild<EntityScene>(7), client.get());

    // Read before the disposal, because the lookup afterwards needs the id the entity had while
    // alive.
    int64_t propInstance = prop->InstanceId();
    client->Dispose();
    EXPECT_EQ(process->GetChild<EntityScene>(7), nullptr);
    EXPECT_EQ(root->Get(propInstance), nullptr);
    EXPECT_TRUE(prop->IsDisposed());
    // Once disposed, the entity no longer answers with its old scene and zone 7, but with null and
    // 0.
    EXPECT_EQ(EntitySceneHelper::DomainScene(*prop), nullptr);
    EXPECT_EQ(EntitySceneHelper::DomainZone(*prop), 0);
}

TEST_F(SceneRootTest, TheTableOfLiveEntities) {
    Prop* prop = process->AddChild<Prop>();
    int64_t instance = prop->InstanceId();
    size_t live = root->AllEntities().Count();
    EXPECT_EQ(root->Get(instance), prop);
    // An instance id already present is refused.
    EXPECT_THROW(root->Add(*prop), std::runtime_error);
    // Scene id 3 is free; the clash is the second argument, the instance id that prop already
    // holds.
    EXPECT_THROW(EntitySceneFactory::CreateScene(3, instance, 3, SceneType::Battle, "Clash", nullptr),
                 std::runtime_error);
    EXPECT_EQ(root->Get(instance), prop);
    prop->Dispose();
    EXPECT_EQ(root->Get(instance), nullptr);
    // One less than with prop alive, so the two refused additions left no entry behind either.
    EXPECT_EQ(root->AllEntities().Count(), live - 1);
}

TEST(InstanceIdTableTest, AddRemoveAndLookUpThroughGrowthAndCollisions) {
    InstanceIdTable table;
    std::vector<Entity*> fake(5000);
    // Distinct, non-null values 16 apart; they point at no entity and must not be followed.
    for (size_t i = 0; i < fake.size(); ++i) fake[i] = reinterpret_cast<Entity*>(0x1000 + 16 * i);
    // The ids are multiples of 2^18, from 262144 upwards, so their low 18 bits are all zero.
    for (size_t i = 0; i < fake.size(); ++i) ASSERT_TRUE(table.Add(static_cast<int64_t>(i + 1) << 18, fake[i]));
    EXPECT_FALSE(table.Add(1 << 18, fake[0]));
    // Even indexes go, which takes out 2500 of the 5000 ids, the first one included.
    for (size_t i = 0; i < fake.size(); i += 2) ASSERT_TRUE(table.Remove(static_cast<int64_t>(i + 1) << 18));
    EXPECT_FALSE(table.Remove(1 << 18));
    EXPECT_EQ(table.Count(), fake.size() / 2);
    for (size_t i = 0; i < fake.size(); ++i) {
        Entity* expected = i % 2 == 0 ? nullptr : fake[i];
        ASSERT_EQ(table.Get(static_cast<int64_t>(i + 1) << 18), expected) << i;
    }
}

// Runs of neighbouring ids as the generator hands them out (several seconds, each counting up from
// 0), taken out in another order, then made again on a warm table.
TEST(InstanceIdTableTest, RunsOfNeighbouringIdsComeAndGoWithoutAllocatingOnceWarm) {
    // The second sits from bit 36 up, a fixed 1 at bit 18, and the value below it, so a value must
    // stay under 262144. For example, idOf(5, 3) is 343597645827.
    auto idOf = [](int64_t second, int64_t value) { return second << 36 | int64_t{1} << 18 | value; };
    auto fake = [](int64_t id) { return reinterpret_cast<Entity*>(static_cast<uintptr_t>(id) * 16); };
    InstanceIdTable table;
    std::map<int64_t, Entity*> expected;
    // With `record` false the map is left alone, so its nodes do not count as allocations in the
    // warm run. A failed ASSERT leaves only this lambda, not the test.
    auto makeRuns = [&](bool record) {
        for (int64_t second : {5, 6, 9})
            for (int64_t value = 0; value < 3000; ++value) {
                int64_t id = idOf(second, value);
                ASSERT_TRUE(table.Add(id, fake(id)));
                if (record) expected[id] = fake(id);
            }
    };
    makeRuns(true);
    // The id is taken, so the other pointer is refused and the lookup still gives the first.
    EXPECT_FALSE(table.Add(idOf(6, 17), fake(1)));
    EXPECT_EQ(table.Get(idOf(6, 17)), fake(idOf(6, 17)));
    // Every third id, then a whole second, leave: pages empty out part way and completely.
    for (int64_t value = 0; value < 3000; value += 3) {
        // Values 0, 3, 6 up to 2997 leave, 1000 ids in all.
        ASSERT_TRUE(table.Remove(idOf(5, value)));
        expected.erase(idOf(5, value));
    }
    for (int64_t value = 2999; value >= 0; --value) {
        ASSERT_TRUE(table.Remove(idOf(9, value)));
        expected.erase(idOf(9, value));
    }
    EXPECT_FALSE(table.Remove(idOf(9, 5)));
    EXPECT_FALSE(table.Remove(idOf(5, 3)));
    EXPECT_EQ(table.Get(idOf(9, 5)), nullptr);
    // No id of second 7 was ever added, though its neighbour 6 is full.
    EXPECT_EQ(table.Get(idOf(7, 0)), nullptr);
    // 2000 ids are left of second 5 and 3000 of second 6, so 5000.
    EXPECT_EQ(table.Count(), expected.size());
    std::map<int64_t, Entity*> visited;
    table.ForEach([&](int64_t id, Entity* entity) { visited[id] = entity; });
    EXPECT_EQ(visited, expected);

    // Only the table shrinks inside the loop; the map being walked is cleared after it.
    for (auto& [id, entity] : expected) ASSERT_TRUE(table.Remove(id));
    expected.clear();
    EXPECT_EQ(table.Count(), 0u);
    // Counting starts with the same table emptied, not a new one, since the memory it kept is what
    // makes the second run free of allocations.
    TestSupport::AllocationCounter allocations;
    makeRuns(false);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(table.Count(), 9000u);
    EXPECT_EQ(table.Get(idOf(9, 2999)), fake(idOf(9, 2999)));
}

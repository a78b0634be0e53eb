#include "platform/Host.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Platform;

namespace {

// The instance table sweeps its holes out once they are many; finding by id must not care when.
TEST(ObjectTest, FindInstanceAcrossManyDestroyedObjects) {
    struct Case {
        const char* name;
        bool newestFirst;
        bool keepEveryThird;
    };
    for (const Case& c : {Case{"oldest first, a third kept", false, true}, Case{"newest first, a third kept", true, true},
                          Case{"all destroyed", false, false}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<Node>> made;
        for (int i = 0; i < 600; ++i) made.push_back(Node::CreateDetached("N"));
        std::vector<int64_t> ids;
        for (const auto& n : made) ids.push_back(n->GetInstanceID());

        std::vector<size_t> order;
        for (size_t i = 0; i < made.size(); ++i) order.push_back(c.newestFirst ? made.size() - 1 - i : i);
        for (size_t i : order)
            if (!c.keepEveryThird || i % 3 != 0) made[i].reset();

        for (size_t i = 0; i < made.size(); ++i) {
            if (made[i])
                EXPECT_EQ(Object::FindInstance(ids[i]), made[i].get()) << i;
            else
                EXPECT_EQ(Object::FindInstance(ids[i]), nullptr) << i;
        }
        // Made after the sweeps: found, with an id above every earlier one.
        std::unique_ptr<Node> later = Node::CreateDetached("Later");
        EXPECT_GT(later->GetInstanceID(), ids.back());
        EXPECT_EQ(Object::FindInstance(later->GetInstanceID()), later.get());
        EXPECT_EQ(Object::FindInstance(0), nullptr);
        EXPECT_EQ(Object::FindInstance(later->GetInstanceID() + 1), nullptr);
    }
}

// A handle taken of an object that is already dead (destroyed, memory not yet freed) tests dead
// too, and one that outlives the object's memory neither dangles nor comes back to life.
TEST(ObjectTest, HandlesTakenBeforeAndAfterDeath) {
    Host host;
    Node* early = host.CreateNode("Early");
    Node* late = host.CreateNode("Late");
    Handle<Node> before(early);
    host.Destroy(early);
    host.Destroy(late);
    Handle<Node> after(late);
    EXPECT_FALSE(before);
    EXPECT_FALSE(after);
    EXPECT_TRUE(late->IsDestroyed());
    EXPECT_EQ(Object::FindInstance(late->GetInstanceID()), nullptr);
    host.FlushDestroyed();
    EXPECT_FALSE(before);
    EXPECT_EQ(after.Get(), nullptr);
    EXPECT_THROW((void)after->Name(), MissingObjectError);

    std::unique_ptr<Node> detached = Node::CreateDetached("Detached");
    Handle<Node> watcher(detached.get());
    EXPECT_EQ(detached->LifeToken().use_count(), 2);
    detached.reset();
    EXPECT_FALSE(watcher);
}

// Life blocks share slabs; a handle keeps its block after the object and all its slab-mates are
// gone, and blocks freed in any order are handed out again without mixing up whose death is whose.
TEST(ObjectTest, HandlesOutliveTheirObjectsInEveryOrder) {
    constexpr size_t kCount = 1500; // several slabs' worth
    std::vector<std::unique_ptr<Node>> first;
    for (size_t i = 0; i < kCount; ++i) first.push_back(Node::CreateDetached("First"));
    std::vector<Handle<Node>> kept;
    for (size_t i = 0; i < kCount; i += 7) kept.emplace_back(first[i].get());
    for (size_t i = 0; i < kCount; i += 2) first[i].reset();
    for (size_t i = 1; i < kCount; i += 2) first[kCount - i].reset();
    for (const auto& h : kept) EXPECT_FALSE(h);

    std::vector<std::unique_ptr<Node>> second;
    for (size_t i = 0; i < kCount; ++i) second.push_back(Node::CreateDetached("Second"));
    std::vector<Handle<Node>> fresh;
    for (const auto& n : second) fresh.emplace_back(n.get());
    kept.clear();
    for (size_t i = 0; i < kCount; ++i) {
        ASSERT_TRUE(fresh[i]) << i;
        EXPECT_EQ(fresh[i]->Name(), "Second");
    }
    second.resize(kCount / 3);
    for (size_t i = 0; i < kCount; ++i) EXPECT_EQ(static_cast<bool>(fresh[i]), i < kCount / 3) << i;
}

} // namespace

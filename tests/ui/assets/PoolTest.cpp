/*
 * Exercises the ways a scene object is lent out and given back: the keyed pool container of a
 * scene, the load and unload components built on it, and the small pool of a single template. A
 * fetch takes a free instance from the top of its key's stack or makes a new one, and a recycle
 * marks it, switches it off and parks it under the pool's root. The BehaviourPoolObject on each
 * instance carries the key and the pooled flag that these steps rely on. The load components
 * remember by which route an object came, so that disposing the owner sends it back the same way.
 */
#include "../UiFixture.h"

#include "platform/Node.h"
#include "support/AllocationCounter.h"
#include "ui/assets/AssetCatalogComponent.h"
#include "ui/assets/BehaviourPoolObject.h"
#include "ui/assets/SceneObjectComponent.h"
#include "ui/assets/SceneObjectLoadComponent.h"
#include "ui/assets/SceneObjectPool.h"
#include "ui/assets/SceneObjectPoolContainer.h"
#include "ui/assets/SceneObjectRefContainer.h"

using namespace Quarvel;
using namespace uitest;
using Platform::AsyncLoadPolicy;
using Platform::Handle;
using Platform::LogLevel;
using Platform::Node;

namespace {

// Adds a pool container to the fixture's scene, and a parent node for the fetched objects to hang
// under.
class PoolTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        pool = Ref<SceneObjectPoolContainer>(*scene->AddComponent<SceneObjectPoolContainer>());
        parent = host.CreateNode("Parent");
        // Off the origin, so that a local position of zero differs from a world position of zero
        // and a reset in the wrong space would show.
        parent->SetPosition({5, 5, 5});
    }
    void TearDown() override {
        // The reference is let go before the base fixture tears down.
        pool = nullptr;
        UiTest::TearDown();
    }
    // Goes through the resource back-end, as the last argument is false. That is why the result
    // can be read without running a frame.
    Node* Fetch(const std::string& key = "ES_Item") {
        KivTask<Node*> task = SceneObjectPoolContainerSystem::FetchAsync(pool, key, parent, false);
        EXPECT_TRUE(task.IsCompleted()); // the resource back-end completes inside the call
        return task.GetResult();
    }
    // Counts lent and pooled instances alike, so an unchanged number after a fetch proves that an
    // instance was reused.
    int Live() { return Store().LiveInstanceCount("ui/objects/ES_Item"); }

    Ref<SceneObjectPoolContainer> pool;
    Node* parent = nullptr;
};

TEST_F(PoolTest, FetchRecycleFetchGivesTheSameInstanceReset) {
    Node* first = Fetch();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Parent(), parent);
    EXPECT_EQ(pool->pools.count("ES_Item"), 1u);
    EXPECT_EQ(Live(), 1);
    // All three parts of the transform are changed here, so that the second fetch shows which of
    // them are reset and which are left.
    first->SetLocalPosition({1, 2, 3});
    first->SetLocalEulerAngles({0, 90, 0});
    first->SetLocalScale({2, 2, 2});

    SceneObjectPoolContainerSystem::Recycle(*pool, first);
    auto* marker = first->GetComponent<BehaviourPoolObject>();
    EXPECT_TRUE(marker->IsPooled);
    EXPECT_FALSE(first->ActiveSelf());
    ASSERT_NE(first->Parent(), nullptr);
    EXPECT_EQ(first->Parent()->Name(), "SceneObjectPoolRoot");
    EXPECT_EQ(first->Parent()->Position(), (Platform::Vec3{0, 1000, 0}));

    Node* again = Fetch();
    EXPECT_EQ(again, first);
    EXPECT_FALSE(marker->IsPooled);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->Parent(), parent);
    EXPECT_EQ(again->LocalPosition(), (Platform::Vec3{0, 0, 0}));
    EXPECT_EQ(again->LocalRotation(), Platform::Quat::Identity());
    EXPECT_EQ(again->LocalScale(), (Platform::Vec3{2, 2, 2})); // scale is the caller's
    EXPECT_EQ(Live(), 1);
}

// The free objects form a stack: a goes in first and b second, so b comes out first. The live
// count stays at 2 because the later fetches make nothing new.
TEST_F(PoolTest, TwoFetchesInOneFrameAndLastInFirstOut) {
    Node* a = Fetch();
    Node* b = Fetch();
    EXPECT_NE(a, b);
    SceneObjectPoolContainerSystem::Recycle(*pool, a);
    SceneObjectPoolContainerSystem::Recycle(*pool, b);
    EXPECT_EQ(pool->pools["ES_Item"].size(), 2u);
    EXPECT_EQ(Fetch(), b);
    EXPECT_EQ(Fetch(), a);
    EXPECT_EQ(Live(), 2);
}

TEST_F(PoolTest, RecycleMends) {
    Node* item = Fetch();
    SceneObjectPoolContainerSystem::Recycle(*pool, item);
    // Twice: the second is ignored, so one fetch cannot hand the instance out twice.
    SceneObjectPoolContainerSystem::Recycle(*pool, item);
    EXPECT_EQ(log.Count(LogLevel::Warning, "in its pool already"), 1);
    EXPECT_EQ(pool->pools["ES_Item"].size(), 1u);

    // A key without a stack: logged, and the object does not stay active somewhere.
    Node* stray = Fetch("ES_Other");
    // Recycle picks the stack by the key on the marker, so changing the key leads it to a stack
    // that does not exist.
    stray->GetComponent<BehaviourPoolObject>()->Key = "ES_Unknown";
    // A handle turns false once its node is destroyed, which lets the test see the destruction
    // without touching the node.
    Handle<Node> watch(stray);
    SceneObjectPoolContainerSystem::Recycle(*pool, stray);
    EXPECT_EQ(log.Count(LogLevel::Error, "no pool for the key ES_Unknown"), 1);
    EXPECT_FALSE(watch);

    // The parent node was never pooled and has no marker, and that is an error of the caller, not
    // a case to mend.
    EXPECT_THROW(SceneObjectPoolContainerSystem::Recycle(*pool, parent), std::invalid_argument);
}

// All three are fetched before any is recycled, which makes them three different instances. Two go
// down with the pool's root and the lent one lives on, leaving 3 - 2 = 1.
TEST_F(PoolTest, ContainerDestroyedWithFreeAndLentInstances) {
    Node* free1 = Fetch();
    Node* free2 = Fetch();
    Handle<Node> lent = Fetch();
    SceneObjectPoolContainerSystem::Recycle(*pool, free1);
    SceneObjectPoolContainerSystem::Recycle(*pool, free2);
    Handle<Node> root = pool->poolRoot;
    pool->Dispose();
    // Pending destruction is carried out before the handles and the count are looked at.
    host.FlushDestroyed();
    EXPECT_FALSE(root);
    EXPECT_TRUE(lent); // handed out: its user's
    EXPECT_EQ(Live(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The second container sits on another scene. If the roots were shared, disposing it would take
// the first container's free objects along.
TEST_F(PoolTest, EachContainerHasItsOwnRoot) {
    auto* second = other->AddComponent<SceneObjectPoolContainer>();
    ASSERT_TRUE(second->poolRoot);
    EXPECT_NE(second->poolRoot.Get(), pool->poolRoot.Get());
    second->Dispose();
    EXPECT_TRUE(pool->poolRoot);
}

// ---- load components

class LoadComponentTest : public PoolTest {
protected:
    // Adds what the load modes need beyond the pool: a catalog component on the scene, and a
    // holder node whose reference container lists ES_Item. The immediate policy lets catalog loads
    // finish inside the call.
    void SetUp() override {
        PoolTest::SetUp();
        scene->AddComponent<AssetCatalogComponent>();
        holder = host.CreateNode("Holder");
        refs = holder->AddComponent<SceneObjectRefContainer>();
        AssetRefSceneObject::Fill({"ES_Item"}, refs->childList, refs->childDict);
        Store().SetAsyncPolicy(AsyncLoadPolicy::Immediate());
    }
    // The component that receives the loaded object, and the loader attached to it. Disposing the
    // first is what gives the object back.
    struct Owner {
        SceneObjectComponent* object;
        Ref<SceneObjectLoadComponent> loader;
    };
    Owner MakeOwner() {
        auto* object = scene->AddChild<SceneObjectComponent>();
        return {object, Ref<SceneObjectLoadComponent>(*object->AddComponent<SceneObjectLoadComponent>())};
    }
    Node* holder = nullptr;
    SceneObjectRefContainer* refs = nullptr;
};

// Runs one load and one disposal per mode. Two things tell the routes apart: whether the object
// survives in the pool, and whether the catalog tracks it while it is loaded.
TEST_F(LoadComponentTest, EveryModeTakesAndGivesBackByItsRoute) {
    struct Case {
        SceneObjectLoadMode mode;
        bool pooledAfter; // back in the pool, not destroyed
        int trackedWhileLoaded;
    };
    const Case cases[] = {
        {SceneObjectLoadMode::ResPool, true, 0},
        {SceneObjectLoadMode::CatalogPool, true, 0}, // fetched through the resource back-end too
        {SceneObjectLoadMode::Ref, false, 1},
        {SceneObjectLoadMode::Res, false, 0},
        {SceneObjectLoadMode::Catalog, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Owner owner = MakeOwner();
        // Ref mode finds its template in the reference container of the node it is given, so it
        // needs the holder. In the other modes the node just serves as the parent.
        Node* at = c.mode == SceneObjectLoadMode::Ref ? holder : parent;
        KivTask<> load = SceneObjectLoadComponentSystem::Load(owner.loader, "ES_Item", at, c.mode);
        ASSERT_TRUE(load.IsCompleted());
        // A load that failed would be completed as well; reading the result brings its error out.
        load.GetResult();
        // Taken before the disposal, because the owner's own reference is cleared by it.
        Handle<Node> object = owner.object->SceneObject;
        ASSERT_TRUE(object);
        EXPECT_EQ(object->Parent(), at);
        EXPECT_TRUE(owner.loader->hasLoaded);
        EXPECT_FALSE(owner.loader->isLoading);
        EXPECT_EQ(Catalog().TrackedInstanceCount(), c.trackedWhileLoaded);

        owner.object->Dispose();
        EXPECT_EQ(static_cast<bool>(object), c.pooledAfter);
        if (c.pooledAfter) {
            EXPECT_TRUE(object->GetComponent<BehaviourPoolObject>()->IsPooled);
        }
        EXPECT_EQ(Catalog().TrackedInstanceCount(), 0);
        EXPECT_FALSE(owner.object->SceneObject);
    }
}

// Load is a task, so the bad mode comes out of GetResult and not out of the call. GiveBack is a
// plain function and throws at once.
TEST_F(LoadComponentTest, ModeOutOfRangeThrowsNamingLoadMode) {
    Owner owner = MakeOwner();
    KivTask<> load = SceneObjectLoadComponentSystem::Load(owner.loader, "ES_Item", parent, static_cast<SceneObjectLoadMode>(5));
    ASSERT_TRUE(load.IsCompleted());
    try {
        load.GetResult();
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("loadMode"), std::string::npos);
    }
    EXPECT_FALSE(owner.loader->isLoading); // a later load may try again
    EXPECT_THROW(SceneObjectLoadComponentSystem::GiveBack(scene, static_cast<SceneObjectLoadMode>(-1), "ES_Item", parent, parent), std::out_of_range);
}

// A loader takes one object. While a load is under way, or after it has succeeded, further calls
// complete at once and change nothing; a failure clears the way for another try.
TEST_F(LoadComponentTest, SecondLoadReturnsAtOnceAndAFailedLoadIsRetried) {
    Owner owner = MakeOwner();
    // Delivery on the next frame keeps the first load pending while the second is asked for.
    Store().SetAsyncPolicy(AsyncLoadPolicy::NextFrame());
    KivTask<> first = SceneObjectLoadComponentSystem::Load(owner.loader, "ES_Item", parent, SceneObjectLoadMode::Catalog);
    EXPECT_FALSE(first.IsCompleted());
    // Another key and another mode, so that a second load wrongly let through would change the
    // object's name.
    EXPECT_TRUE(SceneObjectLoadComponentSystem::Load(owner.loader, "ES_Other", parent, SceneObjectLoadMode::ResPool).IsCompleted());
    RunFrames(1);
    ASSERT_TRUE(first.IsCompleted());
    first.GetResult();
    EXPECT_EQ(owner.object->SceneObject->Name(), "ES_Item");
    EXPECT_TRUE(SceneObjectLoadComponentSystem::Load(owner.loader, "ES_Other", parent, SceneObjectLoadMode::ResPool).IsCompleted());
    EXPECT_EQ(owner.object->SceneObject->Name(), "ES_Item");

    Owner failing = MakeOwner();
    Store().SetAsyncPolicy(AsyncLoadPolicy::Failing());
    KivTask<> failed = SceneObjectLoadComponentSystem::Load(failing.loader, "ES_Item", parent, SceneObjectLoadMode::Catalog);
    RunFrames(1);
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_EQ(failed.Status(), AwaiterStatus::Faulted);
    EXPECT_FALSE(failing.loader->isLoading);
    Store().SetAsyncPolicy(AsyncLoadPolicy::Immediate());
    // The same loader as the failed one, now with loads succeeding again.
    SceneObjectLoadComponentSystem::Load(failing.loader, "ES_Item", parent, SceneObjectLoadMode::Catalog).GetResult();
    EXPECT_TRUE(failing.object->SceneObject);
}

// The owner goes away between the request and its delivery. The load still completes without an
// error, but the late instance must be released: none is tracked, and none is left under the
// parent.
TEST_F(LoadComponentTest, OwnerDisposedMidLoadGetsNothingAndTheObjectGoesBack) {
    Store().SetAsyncPolicy(AsyncLoadPolicy::NextFrame());
    Owner owner = MakeOwner();
    KivTask<> load = SceneObjectLoadComponentSystem::Load(owner.loader, "ES_Item", parent, SceneObjectLoadMode::Catalog);
    owner.object->Dispose();
    RunFrames(1);
    ASSERT_TRUE(load.IsCompleted());
    load.GetResult();
    EXPECT_EQ(Catalog().TrackedInstanceCount(), 0);
    EXPECT_EQ(parent->ChildCount(), 0u);
}

// Here the object exists before the component does. The component notes mode, key and object, and
// its disposal returns the object by that mode, in this case to the pool it was fetched from.
TEST_F(LoadComponentTest, UnloadComponentRecyclesWhatItRecorded) {
    Node* cell = Fetch();
    auto* view = scene->AddChild<SceneObjectComponent>();
    auto* unload = view->AddComponent<SceneObjectUnloadComponent>();
    SceneObjectUnloadComponentSystem::Load(*unload, static_cast<int>(SceneObjectLoadMode::CatalogPool), "ES_Item", cell);
    view->Dispose();
    EXPECT_TRUE(cell->GetComponent<BehaviourPoolObject>()->IsPooled);
}

// ---- the simple pool of one template

TEST_F(PoolTest, SimplePoolOfOneTemplate) {
    SceneObjectPool simple;
    EXPECT_EQ(simple.Fetch(parent), nullptr); // before Init
    Node* poolRoot = host.CreateNode("Cells");
    Node* tpl = ResourcesComponentSystem::Instantiate(*resources, "ES_Item", poolRoot);
    // The template is itself an instance under the pool's root. Fetch gives null until this call
    // has been made.
    simple.Init(poolRoot, tpl);
    simple.Init(parent, parent); // the first Init holds
    EXPECT_EQ(simple._rootTransform.Get(), poolRoot);

    BehaviourPoolObject* cell = simple.Fetch(parent);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Key, "ES_Item");
    simple.Recycle(cell->Trans);
    EXPECT_TRUE(cell->IsPooled);
    EXPECT_EQ(cell->Trans->Parent(), poolRoot);
    EXPECT_EQ(simple.Fetch(parent), cell);

    // Another template's object is left alone; an object without the mark is logged.
    Node* foreign = Fetch("ES_Other");
    // The call must leave the foreign object's flag alone; were it set, this pool could take in an
    // object that belongs to the keyed pool.
    simple.Recycle(foreign);
    EXPECT_FALSE(foreign->GetComponent<BehaviourPoolObject>()->IsPooled);
    simple.Recycle(parent);
    EXPECT_EQ(log.Count(LogLevel::Error, "Parent不是一个BehaviourPoolObject对象"), 1);

    // The last fetch lent the cell out again, so it has to be free for Destroy to take it down.
    // Afterwards the pool is back in its state before Init.
    simple.Recycle(cell->Trans);
    Handle<Node> free(cell->Trans);
    simple.Destroy();
    EXPECT_FALSE(free);
    EXPECT_EQ(simple.Fetch(parent), nullptr);
}

TEST_F(PoolTest, SimplePoolRecycledTwiceLendsTheObjectToOneOwner) {
    SceneObjectPool simple;
    Node* poolRoot = host.CreateNode("Cells");
    simple.Init(poolRoot, ResourcesComponentSystem::Instantiate(*resources, "ES_Item", poolRoot));
    BehaviourPoolObject* cell = simple.Fetch(parent);
    ASSERT_NE(cell, nullptr);
    simple.Recycle(cell->Trans);
    simple.Recycle(cell->Trans); // ignored: it is free already
    EXPECT_EQ(log.Count(LogLevel::Warning, "in its pool already"), 1);
    EXPECT_EQ(simple._objectStack.size(), 1u);

    BehaviourPoolObject* first = simple.Fetch(parent);
    // The stack held one entry and the first fetch took it, so this one must create an object.
    // With two entries for the cell, both fetches would have returned it.
    BehaviourPoolObject* second = simple.Fetch(parent);
    EXPECT_EQ(first, cell);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "one object lent to two owners";
    EXPECT_FALSE(first->IsPooled);
    simple.Destroy();
}

} // namespace

namespace {

TEST_F(PoolTest, WarmFetchAndRecycleAllocateNothing) {
    // Warm up: the instance, its stack, the task and frame pools.
    for (int i = 0; i < 3; ++i) SceneObjectPoolContainerSystem::Recycle(*pool, Fetch());
    // Counting starts after three warm-up rounds, since the first ones create the instance and
    // fill the pools.
    TestSupport::AllocationCounter allocations;
    for (int i = 0; i < 100; ++i) {
        // Called directly, which keeps the helper's check out of the counted stretch. Each round
        // returns the object before the next begins, so one instance serves all 103 rounds.
        KivTask<Node*> task = SceneObjectPoolContainerSystem::FetchAsync(pool, "ES_Item", parent, false);
        SceneObjectPoolContainerSystem::Recycle(*pool, task.GetResult());
    }
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(Live(), 1);
}

} // namespace

/*
 * Drives the asset catalog component and the reference containers built on the same catalog, from
 * a load through instancing to release. Requests return tasks, and the store's async policy
 * decides when they finish: by default a test has to run a frame, while under the Immediate policy
 * it can take the result at once. Most checks compare the component's handle maps with the
 * catalog's own counters, and Platform::Handle values show whether a node still exists after its
 * owner has let go.
 */
#include "../UiFixture.h"

#include "platform/AssetReference.h"
#include "platform/Node.h"
#include "ui/assets/AssetCatalogComponent.h"
#include "ui/assets/AssetCatalogGlobal.h"
#include "ui/assets/AssetCatalogUtil.h"
#include "ui/assets/AssetRefSceneObject.h"
#include "ui/assets/SceneObjectRefContainer.h"
#include "ui/assets/SceneObjectRefPool.h"

#include <memory>

using namespace Quarvel;
using namespace uitest;
using Platform::AsyncLoadPolicy;
using Platform::Node;
using Platform::Template;

namespace {

class AssetCatalogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Sits on the root scene, so it can only be added once the base SetUp has booted the core.
        component = Ref<AssetCatalogComponent>(*scene->AddComponent<AssetCatalogComponent>());
    }
    void TearDown() override {
        // The Ref is dropped before the core it belongs to shuts down.
        component = nullptr;
        UiTest::TearDown();
    }
    // Owner and address together form the key of the kept handle, so tests vary either one to get
    // a separate load.
    KivTask<Template*> Load(int64_t owner, const std::string& address) {
        return AssetCatalogComponentSystem::LoadAssetAsync<Template>(component, owner, address);
    }
    Ref<AssetCatalogComponent> component;
};

TEST_F(AssetCatalogTest, OneLoadPerOwnerAndAddressUntilReleased) {
    KivTask<Template*> first = Load(1, "ES_Item");
    EXPECT_FALSE(first.IsCompleted()); // the next frame step by default
    RunFrames(1);
    ASSERT_TRUE(first.IsCompleted());
    Template* asset = first.GetResult();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(Catalog().LoadCount(), 1);

    KivTask<Template*> second = Load(1, "ES_Item");
    // No frame has run since this request: a finished load kept for the same owner is answered at
    // once.
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.GetResult(), asset);
    EXPECT_EQ(Catalog().LoadCount(), 1);

    KivTask<Template*> otherOwner = Load(2, "ES_Item");
    RunFrames(1);
    EXPECT_EQ(otherOwner.GetResult(), asset);
    EXPECT_EQ(component->handles.size(), 2u);
    // Two owners hold two handles to one asset. The counter counts requests to the catalog, not
    // distinct assets.
    EXPECT_EQ(Catalog().LoadCount(), 2);

    AssetCatalogComponentSystem::Release(*component, 1, "ES_Item");
    EXPECT_EQ(component->handles.size(), 2u); // found invalid by the next lookup
    KivTask<Template*> afterRelease = Load(1, "ES_Item");
    // Counted before the frame runs, so the released handle was replaced as soon as the request
    // was made.
    EXPECT_EQ(Catalog().LoadCount(), 3);
    RunFrames(1);
    EXPECT_EQ(afterRelease.GetResult(), asset);
}

TEST_F(AssetCatalogTest, RequestDuringAPendingLoadGetsItsResult) {
    // Both requests end on the third frame. The second is made after one frame and so waits only
    // two more, which shows it joined the first load.
    Store().SetAsyncPolicy(AsyncLoadPolicy::AfterFrames(3));
    KivTask<Template*> first = Load(1, "ES_Item");
    RunFrames(1);
    KivTask<Template*> second = Load(1, "ES_Item");
    RunFrames(1);
    EXPECT_FALSE(second.IsCompleted());
    RunFrames(1);
    ASSERT_TRUE(second.IsCompleted());
    Template* result = second.GetResult();
    EXPECT_NE(result, nullptr);
    EXPECT_EQ(first.GetResult(), result);
    EXPECT_EQ(Catalog().LoadCount(), 1);
}

TEST_F(AssetCatalogTest, FailedLoadIsDroppedAndRetried) {
    struct Case {
        const char* what;
        const char* address;
        AsyncLoadPolicy policy;
    };
    const Case cases[] = {
        {"failing policy", "ES_Item", AsyncLoadPolicy::Failing()},
        {"no such address", "ES_Nope", AsyncLoadPolicy::NextFrame()},
        {"no asset behind the address", "ES_Missing", AsyncLoadPolicy::NextFrame()},
    };
    // The three causes must look alike to a caller: the task completes as Faulted and no handle
    // stays under the key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store().SetAsyncPolicy(c.policy);
        KivTask<Template*> failed = Load(7, c.address);
        RunFrames(1);
        ASSERT_TRUE(failed.IsCompleted());
        EXPECT_EQ(failed.Status(), AwaiterStatus::Faulted);
        EXPECT_EQ(component->handles.count(AssetCatalogComponentSystem::GetKey(7, c.address)), 0u);
    }
    Store().SetAsyncPolicy(AsyncLoadPolicy::NextFrame());
    // Same owner and address as in the first case, so a failed handle left in the map would be
    // found here.
    KivTask<Template*> retried = Load(7, "ES_Item");
    RunFrames(1);
    EXPECT_NE(retried.GetResult(), nullptr);
}

TEST_F(AssetCatalogTest, DestroyReleasesHandlesInstancesAndScenes) {
    Store().SetAsyncPolicy(AsyncLoadPolicy::Immediate());
    ASSERT_NE(Load(1, "ES_Item").GetResult(), nullptr);
    // A copy of the handle, so its validity can still be checked after the component is disposed.
    Platform::CatalogHandle held = component->handles.begin()->second;
    Platform::Handle<Node> instance = AssetCatalogComponentSystem::InstantiateAsync(component, "ES_Item", nullptr, false).GetResult();
    ASSERT_TRUE(instance);
    Platform::Handle<Node> sceneRoot =
        AssetCatalogComponentSystem::LoadSceneAsync(component, 1, "UI_Test", Platform::SceneLoadMode::Additive, true).GetResult();
    ASSERT_TRUE(sceneRoot);
    // The scene is still held for owner 1 and this address, and a second load under the same key
    // is refused.
    EXPECT_THROW(AssetCatalogComponentSystem::LoadSceneAsync(component, 1, "UI_Test", Platform::SceneLoadMode::Additive, true).GetResult(),
                 std::invalid_argument);

    component->Dispose();
    EXPECT_FALSE(held->IsValid());
    EXPECT_FALSE(instance);
    EXPECT_FALSE(sceneRoot);
    EXPECT_EQ(Catalog().TrackedInstanceCount(), 0);
}

TEST_F(AssetCatalogTest, ScenesLoadByAddressReplaceOrAddAndUnload) {
    Store().SetAsyncPolicy(AsyncLoadPolicy::Immediate());
    Platform::Handle<Node> a = AssetCatalogComponentSystem::LoadSceneAsync(component, 1, "UI_Test", Platform::SceneLoadMode::Single, true).GetResult();
    Platform::Handle<Node> b = AssetCatalogComponentSystem::LoadSceneAsync(component, 2, "ES_Other", Platform::SceneLoadMode::Additive, true).GetResult();
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    // Single mode replaces the scenes loaded so far, including the additive one and those of other
    // owners. The last argument leaves the new root inactive.
    Platform::Handle<Node> c = AssetCatalogComponentSystem::LoadSceneAsync(component, 3, "ES_Item", Platform::SceneLoadMode::Single, false).GetResult();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->ActiveSelf());
    KivTask<> unload = AssetCatalogComponentSystem::UnloadSceneAsync(component, 3, "ES_Item");
    EXPECT_TRUE(unload.IsCompleted());
    EXPECT_FALSE(c);
    EXPECT_EQ(component->sceneHandles.count(AssetCatalogComponentSystem::GetKey(3, "ES_Item")), 0u);
    EXPECT_TRUE(AssetCatalogComponentSystem::UnloadSceneAsync(component, 9, "ES_Item").IsCompleted()); // none kept
}

TEST_F(AssetCatalogTest, InstantiateAndLabelLoads) {
    // The result is taken without running a frame, so an empty address gives null at once and
    // starts no load.
    EXPECT_EQ(AssetCatalogComponentSystem::InstantiateAsync(component, "", nullptr, false).GetResult(), nullptr);
    Node* parent = host.CreateNode("Parent");
    KivTask<Node*> made = AssetCatalogComponentSystem::InstantiateAsync(component, "ES_Item", parent, false);
    RunFrames(1);
    Node* instance = made.GetResult();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Parent(), parent);
    EXPECT_EQ(component->instanceHandles.size(), 1u);
    AssetCatalogComponentSystem::ReleaseInstance(*component, instance);
    EXPECT_TRUE(component->instanceHandles.empty());

    // In world space the copy keeps the template's world placement.
    parent->SetPosition({5, 0, 0});
    // The parent stands at x = 5 and the template at the origin: kept in world space the copy
    // stays at 0, placed locally it ends at 5.
    KivTask<Node*> inWorld = AssetCatalogComponentSystem::InstantiateAsync(component, "Fx/Spark", parent, true);
    KivTask<Node*> inLocal = AssetCatalogComponentSystem::InstantiateAsync(component, "Fx/Spark", parent, false);
    RunFrames(1);
    Node* world = inWorld.GetResult();
    Node* local = inLocal.GetResult();
    EXPECT_EQ(world->Parent(), parent);
    EXPECT_EQ(world->Position(), (Platform::Vec3{0, 0, 0}));
    EXPECT_EQ(local->Position(), (Platform::Vec3{5, 0, 0}));

    size_t count = 0;
    // The callback writes to count by reference, so count has to outlive the pending load.
    KivTask<> labels = AssetCatalogComponentSystem::LoadAssetsAsyncHandle<Platform::TextAsset>(
        component, "table", [&](std::vector<Platform::TextAsset*>& list) { count = list.size(); });
    RunFrames(1);
    EXPECT_TRUE(labels.IsCompleted());
    EXPECT_EQ(count, 0u); // the test data has no Configs folder
}

TEST_F(AssetCatalogTest, AddressOfAReference) {
    struct Case {
        const char* key;
        const char* address;
    };
    // An unknown or empty key gives an empty address and a result that can be read, whereas
    // loading the unknown "ES_Nope" faults.
    const Case cases[] = {{"ES_Item", "ES_Item"}, {"Fx/Spark", "Fx/Spark"}, {"ES_Nope", ""}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        KivTask<std::string> address = AssetCatalogUtil::GetAddressFromAssetReference(Platform::AssetReference(c.key));
        RunFrames(1);
        ASSERT_TRUE(address.IsCompleted());
        EXPECT_EQ(address.GetResult(), c.address);
    }
}

TEST_F(AssetCatalogTest, GlobalInitialisesOnce) {
    AssetCatalogGlobal& global = AssetCatalogGlobal::Instance();
    // The instance is shared by the whole process, so the flag is cleared in case an earlier test
    // has set it.
    global.isInit = false;
    KivTask<> first = global.Init();
    EXPECT_TRUE(global.isInit);
    EXPECT_FALSE(first.IsCompleted());
    // The flag is set when Init starts, not when it ends. A second call therefore completes at
    // once while the first is still pending, and its completion does not mean the catalog is
    // ready.
    EXPECT_TRUE(global.Init().IsCompleted());
    RunFrames(1);
    EXPECT_TRUE(first.IsCompleted());
}

TEST_F(AssetCatalogTest, ReferenceClearReleasesInstancesThenTemplate) {
    Store().SetAsyncPolicy(AsyncLoadPolicy::Immediate());
    auto entry = AssetRefSceneObject::Make("ES_Item");
    entry->LoadAsset().GetResult();
    EXPECT_TRUE(entry->value.IsValid());
    Node* parent = host.CreateNode("Parent");
    Platform::Handle<Node> a = entry->InstantiateAsync(parent).GetResult();
    Platform::Handle<Node> b = entry->InstantiateAsync(parent).GetResult();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(entry->_instanceList.size(), 2u);
    // Clear has to empty the instance list and also release the loaded template; the handles a and
    // b show that the nodes themselves are gone.
    entry->Clear();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(entry->_instanceList.empty());
    EXPECT_FALSE(entry->value.IsValid());
    EXPECT_EQ(Catalog().TrackedInstanceCount(), 0);
}

TEST_F(AssetCatalogTest, RefContainerInstantiatesUnderItselfAndCleansUp) {
    Store().SetAsyncPolicy(AsyncLoadPolicy::Immediate());
    Node* holder = host.CreateNode("Holder");
    auto* container = holder->AddComponent<SceneObjectRefContainer>();
    ASSERT_TRUE(container->IsAwake());
    // Fills the list and the dictionary together; Load and the lookups by key depend on them.
    AssetRefSceneObject::Fill({"ES_Item", "ES_Other"}, container->childList, container->childDict);
    KivTask<> loaded = container->Load();
    EXPECT_TRUE(loaded.IsCompleted());
    Platform::Handle<Node> made = container->InstantiateAsync("ES_Other").GetResult();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Parent(), holder);
    EXPECT_EQ(container->Get("ES_Nope"), nullptr);
    // Thrown by the call itself, before there is a task to look at. The pool's FetchAsync reports
    // an unknown key through a faulted task instead.
    EXPECT_THROW((void)container->InstantiateAsync("ES_Nope"), std::out_of_range);
    // Only the component is destroyed, not the holder node, so the instance goes through the
    // container's own cleanup.
    host.Destroy(container);
    EXPECT_FALSE(made);
    EXPECT_EQ(Catalog().TrackedInstanceCount(), 0);
}

TEST_F(AssetCatalogTest, RefPoolFetchesRecyclesAndClearsOnDestroy) {
    Store().SetAsyncPolicy(AsyncLoadPolicy::Immediate());
    Node* holder = host.CreateNode("Pools");
    auto* refPool = holder->AddComponent<SceneObjectRefPool>();
    AssetRefSceneObject::Fill({"ES_Item", "ES_Item"}, refPool->childList, refPool->childDict);
    EXPECT_THROW((void)refPool->Load(), std::invalid_argument); // a key twice
    // The failed Load has already entered the key here, and a second Load would meet it again as a
    // duplicate.
    refPool->_stackDict.clear();
    refPool->childList.erase(refPool->childList.begin()); // keep the one the dictionary holds
    EXPECT_TRUE(refPool->Load().IsCompleted());

    Node* user = host.CreateNode("User");
    BehaviourPoolObject* first = refPool->FetchAsync("ES_Item", user).GetResult();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Trans->Parent(), user);
    // Recycling goes by node: the object is marked as pooled, moved back under the pool's node and
    // switched off.
    refPool->Recycle(first->Trans);
    EXPECT_TRUE(first->IsPooled);
    EXPECT_EQ(first->Trans->Parent(), holder);
    EXPECT_FALSE(first->Trans->ActiveSelf());
    // The same object comes back, so the pool reuses it before making a new instance.
    EXPECT_EQ(refPool->FetchAsync("ES_Item", user).GetResult(), first);
    EXPECT_EQ(refPool->FetchAsync("ES_Nope", user).Status(), AwaiterStatus::Faulted);
    // A node that is no pool object is reported in the log and does not throw.
    refPool->Recycle(user);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "User不是一个BehaviourPoolObject对象"), 1);

    // The object was fetched again and hangs under the user node, so its end cannot come from the
    // pool's own node.
    Platform::Handle<Node> lent(first->Trans);
    host.Destroy(refPool);
    EXPECT_FALSE(lent); // the entries release their live instances
    EXPECT_EQ(Catalog().TrackedInstanceCount(), 0);
}

// Uses a host of its own, without the fixture, because the host has to be destroyed in the middle
// of the test. The load is still waiting for a frame that will not come, and its task must
// complete instead of hanging; a faulted task counts as completed too.
TEST(AssetCatalogClose, PendingOperationsFailWhenTheHostGoes) {
    auto host = std::make_unique<Platform::Host>();
    host->Assets().SetRoot(DataDir());
    KivTask<> wait = AssetCatalogComponentSystem::WaitFor(host->Catalog().LoadAssetAsync("ES_Item", Platform::AssetType::Template));
    EXPECT_FALSE(wait.IsCompleted());
    host.reset();
    EXPECT_TRUE(wait.IsCompleted());
}

} // namespace

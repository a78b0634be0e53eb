/*
 * Checks loading through a scene's resource component and through the facade that chooses between
 * resources and catalog. The component turns a key into a path and caches the asset under that
 * path, so the engine is asked once per scene and path. The facade passes loads on as tasks and
 * marks the instances it makes, and a later release reads that mark to find the right back-end.
 * Engine requests, live instances and log entries are counted to see which route was taken.
 */
#include "../UiFixture.h"

#include "platform/Node.h"
#include "ui/assets/AssetCatalogComponent.h"
#include "ui/assets/AssetLabelManagement.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/assets/ManagedAsset.h"

using namespace Quarvel;
using namespace uitest;
using Platform::LogLevel;
using Platform::Node;
using Platform::Template;

namespace {

using ResourcesTest = UiTest;

// Works with differences of the request count: one request for the first scene however often and
// by whichever key it asks, and a second one for the other scene. The template is the same object
// in both.
TEST_F(ResourcesTest, OneEngineLoadPerSceneAndPath) {
    int before = Store().RequestCount();
    auto* first = ResourcesComponentSystem::Load<Template>(*resources, "ES_Item");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ResourcesComponentSystem::Load<Template>(*resources, "ES_Item"), first);
    // A second key of the same path shares the entry.
    EXPECT_EQ(ResourcesComponentSystem::Load<Template>(*resources, "ES_ItemAlias"), first);
    EXPECT_EQ(resources->childDict.size(), 1u);
    EXPECT_EQ(Store().RequestCount(), before + 1);

    // Another scene's component has its own cache: it asks the engine again.
    EXPECT_EQ(ResourcesComponentSystem::Load<Template>(*otherResources, "ES_Item"), first);
    EXPECT_EQ(Store().RequestCount(), before + 2);
    EXPECT_EQ(ResourcesComponentSystem::Load<Template>(*otherResources, "ES_Item"), first);
    EXPECT_EQ(Store().RequestCount(), before + 2);
}

TEST_F(ResourcesTest, DestroyedCachedAssetIsReplacedByTheFreshLoad) {
    auto* first = ResourcesComponentSystem::Load<Template>(*resources, "ES_Item");
    ASSERT_NE(first, nullptr);
    // The asset is destroyed behind the cache's back, leaving an entry that points to nothing. The
    // next load must notice this and overwrite the entry.
    Store().Unload(first);
    auto* again = ResourcesComponentSystem::Load<Template>(*resources, "ES_Item");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    // Get is asked by path, while Load is asked by key.
    EXPECT_EQ(ResourcesComponentSystem::Get(*resources, std::string("ui/objects/ES_Item")), again);
}

// Separates the quiet nulls from the logged ones. A wrong type or an absent resource passes
// without an error, but a key outside the table and a null path are each logged once.
TEST_F(ResourcesTest, LookupsThatGiveNull) {
    // A cached asset of another type: null without an error.
    ASSERT_NE(ResourcesComponentSystem::Load<Template>(*resources, "ES_Item"), nullptr);
    EXPECT_EQ(ResourcesComponentSystem::Load<Platform::Sprite>(*resources, "ES_Item"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // A key whose resource does not exist: null, no error.
    EXPECT_EQ(ResourcesComponentSystem::Load<Template>(*resources, "ES_Missing"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // A key the table lacks.
    EXPECT_EQ(ResourcesComponentSystem::Load<Template>(*resources, "ES_Nope"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "asset key not in key table: ES_Nope"), 1);
    EXPECT_EQ(ResourcesComponentSystem::Get(*resources, std::nullopt), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "the path is null"), 1);
}

// Through the facade an unknown key faults the task, whereas a known key without a resource
// completes with null. Instantiating cannot go on from null, so there the same missing resource is
// a fault and is logged.
TEST_F(ResourcesTest, FacadeFailuresFaultTheTask) {
    KivTask<Template*> missingKey = AssetManagementHelper::LoadAssetAsync<Template>(Ref<EntityScene>(*scene), 1, "ES_Nope", false);
    ASSERT_TRUE(missingKey.IsCompleted());
    EXPECT_EQ(missingKey.Status(), AwaiterStatus::Faulted);
    try {
        missingKey.GetResult();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "asset key not in key table: ES_Nope");
    }
    KivTask<Template*> missingAsset = AssetManagementHelper::LoadAssetAsync<Template>(Ref<EntityScene>(*scene), 1, "ES_Missing", false);
    ASSERT_TRUE(missingAsset.IsCompleted());
    EXPECT_EQ(missingAsset.GetResult(), nullptr);

    // Clears what the loads above have logged, so the count below belongs to the instantiation.
    log.Clear();
    KivTask<Node*> made = AssetManagementHelper::InstantiateAsync(Ref<EntityScene>(*scene), "ES_Missing", nullptr, false);
    ASSERT_TRUE(made.IsCompleted());
    EXPECT_EQ(made.Status(), AwaiterStatus::Faulted);
    EXPECT_EQ(log.Count(LogLevel::Error, "Cant Load Key:ES_Missing"), 1);
}

TEST_F(ResourcesTest, InstancesAreMarkedAndGoBackTheirWay) {
    scene->AddComponent<AssetCatalogComponent>();
    Catalog().SetKeysFolder("ui/keys");
    // Lets the catalog round finish inside the call, as the resource round does.
    Store().SetAsyncPolicy(Platform::AsyncLoadPolicy::Immediate());
    for (bool catalog : {false, true}) {
        SCOPED_TRACE(catalog ? "catalog" : "resources");
        KivTask<Node*> made = AssetManagementHelper::InstantiateAsync(Ref<EntityScene>(*scene), "ES_Item", nullptr, catalog);
        ASSERT_TRUE(made.IsCompleted());
        Platform::Handle<Node> node = made.GetResult();
        ASSERT_TRUE(node);
        ASSERT_NE(node->GetComponent<ManagedAsset>(), nullptr);
        EXPECT_EQ(node->GetComponent<ManagedAsset>()->IsFromAssetCatalog, catalog);
        EXPECT_EQ(Catalog().TrackedInstanceCount(), catalog ? 1 : 0);
        // No back-end is named here: the mark on the instance decides. The catalog's count falls
        // from 1 to 0 in the second round and stays at 0 in the first.
        AssetManagementHelper::ReleaseInstance(*scene, node.Get());
        EXPECT_FALSE(node);
        EXPECT_EQ(Catalog().TrackedInstanceCount(), 0);
    }
    // An object the facade did not make needs the flag form.
    Node* plain = host.CreateNode("Plain");
    // Without a mark the back-end cannot be told, so the call refuses and leaves the node alive
    // for the flagged release below.
    EXPECT_THROW(AssetManagementHelper::ReleaseInstance(*scene, plain), std::invalid_argument);
    Platform::Handle<Node> watch(plain);
    AssetManagementHelper::ReleaseInstance(*scene, plain, false);
    EXPECT_FALSE(watch);
}

// Giving an asset back here does not unload it: the scene's entry and the engine's copy both stay,
// so other users of the path are not disturbed.
TEST_F(ResourcesTest, ReleaseOnTheResourceBackEndKeepsTheCache) {
    ASSERT_NE(ResourcesComponentSystem::Load<Template>(*resources, "ES_Item"), nullptr);
    AssetManagementHelper::Release(*scene, 1, "ES_Item", false);
    EXPECT_EQ(resources->childDict.size(), 1u);
    EXPECT_TRUE(Store().IsLoaded("ui/objects/ES_Item", Platform::AssetType::Template));
}

TEST_F(ResourcesTest, LoadAllCallsBackOnceAndUnloads) {
    int calls = 0;
    // Starts at a value no result here has, so that 0 proves the callback ran and saw an empty
    // list.
    size_t count = 99;
    ResourcesComponentSystem::LoadAll<Template>(*resources, "nowhere", [&](std::vector<Template*>& list) {
        ++calls;
        count = list.size();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(count, 0u);
    // The assets are unloaded once the callback has returned, so pointers from the list must not
    // be kept beyond it.
    ResourcesComponentSystem::LoadAll<Template>(*resources, "ui/objects", [&](std::vector<Template*>& list) { count = list.size(); });
    EXPECT_EQ(count, 4u);
    EXPECT_FALSE(Store().IsLoaded("ui/objects/ES_Item", Platform::AssetType::Template));
}

TEST_F(ResourcesTest, LabelsByFolderName) {
    struct Case {
        const char* folder;
        const char* label;
    };
    // The name has to match exactly: "configs" in lower case gets no label, and neither does an
    // empty name.
    const Case cases[] = {{"Configs", "table"}, {"1", nullptr}, {"configs", nullptr}, {"", nullptr}, {"Audio", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        auto label = AssetLabelManagement::GetLabel(std::string(c.folder));
        EXPECT_EQ(label.has_value(), c.label != nullptr);
        if (label && c.label) {
            EXPECT_EQ(*label, c.label);
        }
    }
    EXPECT_EQ(AssetLabelManagement::GetLabel(EAssetFolder::Configs), "table");
}

TEST_F(ResourcesTest, EngineLookupsByIdAndUnusedAssets) {
    Node* node = ResourcesComponentSystem::Instantiate(*resources, "ES_Item", nullptr);
    EXPECT_EQ(ResourcesComponentSystem::InstanceIDToObject(*resources, node->GetInstanceID()), node);
    EXPECT_EQ(Store().LiveInstanceCount("ui/objects/ES_Item"), 1);
    ResourcesComponentSystem::ReleaseInstance(*resources, node);
    EXPECT_EQ(ResourcesComponentSystem::InstanceIDToObject(*resources, node->GetInstanceID()), nullptr);
    EXPECT_EQ(Store().LiveInstanceCount("ui/objects/ES_Item"), 0);
    EXPECT_TRUE(ResourcesComponentSystem::UnloadUnusedAssets(*resources)->IsDone());
    // Unlike a release, this takes the key's entry out of the cache.
    ResourcesComponentSystem::UnloadAsset(*resources, "ES_Item");
    EXPECT_TRUE(resources->childDict.empty());
}

} // namespace

/*
 * Starts the whole game without a display and checks which asset components its scenes end up
 * with, and that a faulty key table prevents the start. The first test boots on the regular data
 * and looks at the root, client and current scenes. The second boots on a temporary data folder
 * whose key file lists one key twice.
 */
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/Root.h"
#include "support/HeadlessGame.h"
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "ui/assets/AssetCatalogComponent.h"
#include "ui/assets/ResourcesComponent.h"
#include "ui/assets/SceneObjectPoolContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Quarvel;
namespace fs = std::filesystem;

namespace {

// A missing scene counts as having no component, so a check on it fails instead of crashing.
template <class T>
bool Has(EntityScene* scene) {
    return scene != nullptr && scene->GetComponent<T>() != nullptr;
}

TEST(StartupAssets, EveryScenesBackEndsAndPools) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    game.RunFrames(5);
    EntityScene* root = Root::Instance()->EntityScene();
    EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
    ASSERT_NE(client, nullptr);
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(*client);
    ASSERT_NE(current, nullptr);
    struct Case {
        const char* scene;
        EntityScene* s;
        bool catalog, resources, pool;
    };
    // Resources are on all three scenes, the pool is missing on the root, and the catalog is on
    // the current scene alone.
    const Case cases[] = {{"root", root, false, true, false}, {"client", client, false, true, true}, {"current", current, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(Has<AssetCatalogComponent>(c.s), c.catalog);
        EXPECT_EQ(Has<ResourcesComponent>(c.s), c.resources);
        EXPECT_EQ(Has<SceneObjectPoolContainer>(c.s), c.pool);
    }
    // The back-ends share the entry object's key table.
    EXPECT_TRUE(ResourcesComponentSystem::GetPath(*root->GetComponent<ResourcesComponent>(), "UI_Merge").has_value());
    // Compares addresses: equal contents in two separate tables would not do.
    EXPECT_EQ(root->GetComponent<ResourcesComponent>()->referenceContainer.Get(),
              current->GetComponent<ResourcesComponent>()->referenceContainer.Get());
    EXPECT_TRUE(game.Finished());
}

TEST(StartupAssets, ABrokenKeyTableStopsTheStartNamingFileAndLine) {
    TestSupport::TempFolder data("vorlane-data");
    // The real configuration is linked in, which leaves the key table as the fault that stops the
    // start.
    fs::create_directory_symlink(fs::path(TestSupport::DataDir()) / "Configs", fs::path(data.Path()) / "Configs");
    fs::create_directories(fs::path(data.Path()) / "ui/keys");
    std::ofstream(fs::path(data.Path()) / "ui/keys/broken.keys") << "UI_A ui/windows/UI_A\nUI_A ui/windows/UI_B\n";
    TestSupport::HeadlessGame game;
    // Has to be set before Boot, which reads the data.
    game.dataFolder = data.Path();
    EXPECT_FALSE(game.Boot());
    EXPECT_GE(game.Log().Count(Platform::LogLevel::Error, "ui/keys/broken.keys:2: the key 'UI_A' is listed twice"), 1);
}

} // namespace

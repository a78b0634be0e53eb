/*
 * Exercises the table-loading component from its creation in the entity scene to its disposal. The
 * fixture gives each test a fresh component, and a test chooses the input by pointing the data
 * directory at the shipped assets or at a scratch copy with one asset changed. Load's outcome is
 * reduced to a string, empty for success, so success and failure are compared the same way. The
 * checks then look at the state left behind: the loaded flag, the owned tables, the static
 * instance and the language number.
 */
#include "TableTestData.h"

#include "core/EntityScene.h"
#include "core/Root.h"
#include "support/CoreFixture.h"
#include "support/TempFolder.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace Quarvel;
namespace fs = std::filesystem;

namespace {

class TableConfigComponentTest : public TestSupport::CoreTest {
protected:
    void RegisterTypes(TypeRegistry& r) override { RegisterTables(r); }

    // The base fixture runs first because the lines after it work through Root::Instance(). No
    // table is read here; each test decides when to load and from which folder.
    void SetUp() override {
        CoreTest::SetUp();
        Platform::ResourceFolder::SetDataDirectory(TableTest::DataDir());
        component = Root::Instance()->EntityScene()->AddComponent<TableConfigComponent>();
    }
    // The pointer is cleared before the base fixture tears down, so nothing can reach the
    // component through it later. The data directory is a static setting that outlives the test,
    // so it goes back to the shipped folder before the scratch folder is released.
    void TearDown() override {
        component = nullptr;
        CoreTest::TearDown();
        Platform::ResourceFolder::SetDataDirectory(TableTest::DataDir());
        scratch.reset();
    }

    // A data folder holding the shipped assets, with `name` replaced by `bytes` (left out when null).
    std::string DataWith(const std::string& name, const std::vector<uint8_t>* bytes) {
        // The data directory may still name the old folder here, so pass the returned path to
        // SetDataDirectory before loading again.
        scratch.emplace("tables-data"); // the previous folder, if any, goes first
        const fs::path configs = fs::path(scratch->Path()) / "Configs";
        fs::create_directories(configs);
        // The stem is compared, so "tbitem" leaves out tbitem.bytes whatever its extension.
        for (const auto& entry : fs::directory_iterator(fs::path(TableTest::DataDir()) / "Configs"))
            if (entry.path().stem() != name) fs::copy_file(entry.path(), configs / entry.path().filename());
        // Null means the asset is absent, while an empty vector would still create a file of zero
        // length. These are different inputs for the loader.
        if (bytes) {
            std::ofstream out(configs / (name + ".bytes"), std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        }
        return scratch->Path();
    }

    // Runs Load and returns its failure text, or "" when it succeeded.
    std::string LoadAndWait(bool useAssetCatalog = false) {
        KivTask<> task = TableConfigComponentSystem::Load(Ref<TableConfigComponent>(component), useAssetCatalog);
        // GetResult follows at once and nothing here drives a pending task, so the task must
        // already be finished. An ASSERT cannot be used because this function returns a value.
        EXPECT_TRUE(task.IsCompleted()) << "the folder load completes without waiting";
        try {
            // A failed load surfaces here as an exception, and its text becomes the return value.
            task.GetResult();
            return {};
        } catch (const std::exception& e) {
            return e.what();
        }
    }

    TableConfigComponent* component = nullptr;
    std::optional<TestSupport::TempFolder> scratch;
};

TEST_F(TableConfigComponentTest, LoadReadsEveryTableOnce) {
    // The static instance is set as soon as the component is added, before any table is loaded.
    EXPECT_EQ(TableConfigComponent::Instance, component);
    EXPECT_FALSE(component->hasLoaded);
    ASSERT_EQ(LoadAndWait(), "");
    EXPECT_TRUE(component->hasLoaded);
    ASSERT_NE(component->tables, nullptr);
    EXPECT_EQ(TableConfigComponentSystem::GetTables(*component), component->tables.get());
    const Tables& tables = *TableConfigComponent::Instance->tables;
    EXPECT_EQ(tables.TbItemConfig.SpeedUpItemId, 9001);
    // The id read from one table is used as the key in another, so this checks that 9001 leads to
    // a row as well as being stored.
    EXPECT_EQ(tables.TbProp.Get(tables.TbItemConfig.SpeedUpItemId).Script, "BP_SpeedUp");
    EXPECT_EQ(tables.TbCommonConfig.OriginGemCurrency.Info.value, 10);
    EXPECT_EQ(tables.TbNumberUnit.Get(0).Symbol, "K");

    // A second Load neither reads again nor replaces the tables, even with the assets gone.
    const Tables* first = component->tables.get();
    // The empty text shows that the missing tbitem went unnoticed, and the equal address shows
    // that the first tables object was kept.
    Platform::ResourceFolder::SetDataDirectory(DataWith("tbitem", nullptr));
    EXPECT_EQ(LoadAndWait(), "");
    EXPECT_EQ(component->tables.get(), first);
}

TEST_F(TableConfigComponentTest, FailedLoadStoresNothing) {
    // Both buffers are named locals because the cases keep only pointers to them.
    const std::vector<uint8_t> duplicateKey = TableTest::DuplicateKeyFeatures();
    const std::vector<uint8_t> duplicateMapKey = TableTest::DuplicateMapKeyStageConfig();
    struct Case {
        const char* asset;
        const std::vector<uint8_t>* bytes;
        const char* error;
    };
    // The cases cover an absent asset, a repeated row key and a repeated key inside one row's map.
    // Rows are counted from 1: the first row with key 7 is accepted and the second is reported as
    // row 2.
    const Case cases[] = {
        {"tbnumberunit", nullptr, "TbNumberUnit: no table asset \"tbnumberunit\""},
        {"tbfeature", &duplicateKey, "TbFeature (\"tbfeature\"): row 2: key 7 occurs twice"},
        {"tbstageconfig", &duplicateMapKey, "TbStageConfig (\"tbstageconfig\"): row 1: a key occurs twice in a map"},
    };
    // One component goes through all the cases, so each failure must also leave it able to try the
    // next load.
    for (const Case& c : cases) {
        Platform::ResourceFolder::SetDataDirectory(DataWith(c.asset, c.bytes));
        EXPECT_EQ(LoadAndWait(), c.error);
        EXPECT_FALSE(component->hasLoaded);
        EXPECT_EQ(component->tables, nullptr);
    }

    // Once the assets are back, a new Load succeeds.
    Platform::ResourceFolder::SetDataDirectory(TableTest::DataDir());
    EXPECT_EQ(LoadAndWait(), "");
    EXPECT_TRUE(component->hasLoaded);
}

// Only the presence of some error text is required here, not its wording. The component must look
// as it did before the call.
TEST_F(TableConfigComponentTest, AssetCatalogPathFails) {
    EXPECT_NE(LoadAndWait(true), "");
    EXPECT_FALSE(component->hasLoaded);
    EXPECT_EQ(component->tables, nullptr);
}

TEST_F(TableConfigComponentTest, LoadTextRejectsTwoAssetsOfOneName) {
    std::vector<Platform::ResourceFile> assets = TableTest::ShippedAssets();
    // Repeating the last asset gives two entries with the same name in a list that is otherwise
    // complete, so the repetition is the only difference from the shipped set.
    assets.push_back(assets.back());
    EXPECT_THROW(TableConfigComponentSystem::LoadText(*component, assets), TableLoadError);
    EXPECT_EQ(component->tables, nullptr);
    EXPECT_EQ(TableConfigHelper::CreateTables(TableTest::ShippedAssets())->TbL10N.DataList().size(),
              Tables::Create(TableTest::ShippedAssets())->TbL10N.DataList().size());
}

TEST_F(TableConfigComponentTest, LanguageSwitches) {
    ASSERT_EQ(LoadAndWait(), "");
    TableConfigComponentSystem::SwitchLanguage(*component, 15);
    EXPECT_EQ(component->CurrentLanguageType, 15);
    // The text is taken after the switch to 15, so the later comparison covers only the Cn and En
    // calls, which must leave both the number and the text unchanged.
    const std::string before = component->tables->TbL10N.Get("地图/阶段").ToString();
    TableConfigComponentSystem::SwitchLanguageToCn(*component);
    TableConfigComponentSystem::SwitchLanguageToEn(*component);
    EXPECT_EQ(component->tables->TbL10N.Get("地图/阶段").ToString(), before);
    EXPECT_EQ(component->CurrentLanguageType, 15);
}

TEST_F(TableConfigComponentTest, InstanceGoesWithTheComponent) {
    // The component pointer is not used after this call; TearDown only sets it to null.
    component->Dispose();
    EXPECT_EQ(TableConfigComponent::Instance, nullptr);
}

} // namespace

/*
 * Checks how asset keys are turned into resource paths, first on the bare table and then through
 * the component that holds one. Lookups read the fixture's ui/keys folder, while the fault cases
 * write small key files to a temporary folder so that messages carry real file names and lines. A
 * table is filled by ReadFolder, AddText or Add and then asked by key. Reading faults are gathered
 * in the caller's vector and do not stop the reading.
 */
#include "../UiFixture.h"

#include "support/AllocationCounter.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>

using namespace Quarvel;
using namespace uitest;
namespace fs = std::filesystem;

namespace {

TEST(KeyTable, DirectAndPrefixLookups) {
    std::vector<std::string> errors;
    Platform::AssetKeyTable table = Platform::AssetKeyTable::ReadFolder(DataDir(), "ui/keys", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    struct Case {
        const char* key;
        const char* path; // nullptr: none
    };
    // The text after a matched prefix is carried over to the path. With the shorter prefix,
    // Fx/Special/Spark would have become ui/objects/Fx/Special/Spark. Case counts, so es_item
    // finds nothing.
    const Case cases[] = {
        {"ES_Item", "ui/objects/ES_Item"},
        {"ES_ItemAlias", "ui/objects/ES_Item"},
        {"Fx/Spark", "ui/objects/Fx/Spark"},
        {"Fx/Special/Spark", "ui/objects/Special/Spark"}, // the longer prefix wins
        {"UI_Test", "ui/windows/UI_Test"},
        {"Fx/", nullptr}, // a prefix alone names nothing
        {"ES_Nope", nullptr},
        {"es_item", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto path = table.Resolve(c.key);
        if (c.path == nullptr) {
            EXPECT_FALSE(path.has_value());
        } else {
            // Must be an ASSERT: the next line reads the optional.
            ASSERT_TRUE(path.has_value());
            EXPECT_EQ(*path, c.path);
        }
    }
    EXPECT_EQ(table.Get("Fx/Spark"), nullptr); // only its own lines
    EXPECT_TRUE(table.HasValue("ui/objects/ES_Item"));
}

// Find returns a pointer to a string the table keeps, so a prefix path has to be built once,
// dropped when a better line arrives, and stay right when more keys are asked for than are kept.
TEST(KeyTable, PrefixPathsAreMadeOnceAndFollowTheTable) {
    std::vector<std::string> errors;
    Platform::AssetKeyTable table;
    table.AddText("Fx/* ui/objects/Fx/*\n", "a.keys", errors);
    ASSERT_TRUE(errors.empty());
    // The path made from this key is too long for a string's inline buffer, so building it again
    // would show up in the allocation count.
    const std::string key = "Fx/Special/LongEnoughToLeaveTheInlineBuffer";
    const std::string* first = table.Find(key);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, "ui/objects/Fx/Special/LongEnoughToLeaveTheInlineBuffer");
    {
        TestSupport::AllocationCounter allocations;
        EXPECT_EQ(table.Find(key), first);
        EXPECT_EQ(allocations.Count(), 0u);
    }
    // A longer prefix filed later wins over the path made before; a key of its own over both.
    table.AddText("Fx/Special/* ui/special/*\n", "b.keys", errors);
    // The remainder after Fx/Special/ is joined to ui/special/. The pointer held in first is not
    // read again once the table has changed.
    EXPECT_EQ(*table.Find(key), "ui/special/LongEnoughToLeaveTheInlineBuffer");
    ASSERT_TRUE(table.Add(key, "ui/own"));
    EXPECT_EQ(*table.Find(key), "ui/own");
    // Past the kept keys every key still resolves to its own path.
    for (size_t i = 0; i < Platform::AssetKeyTable::KeepPaths + 10; ++i) {
        const std::string spark = "Fx/Spark" + std::to_string(i);
        const std::string* path = table.Find(spark);
        ASSERT_NE(path, nullptr) << spark;
        ASSERT_EQ(*path, "ui/objects/Fx/Spark" + std::to_string(i));
        ASSERT_EQ(*table.Resolve(spark), *path);
    }
    table.Clear();
    EXPECT_EQ(table.Find("Fx/Spark1"), nullptr);
    EXPECT_EQ(table.Find(key), nullptr);
}

TEST(KeyTable, FaultsNameFileAndLine) {
    struct Case {
        const char* first;
        const char* second;
        const char* error;
    };
    const Case cases[] = {
        {"A ui/a\nA ui/b\n", "", "ui/keys/a.keys:2: the key 'A' is listed twice (first at ui/keys/a.keys:1)"},
        {"A ui/a\n", "# other\nA ui/b\n", "ui/keys/b.keys:2: the key 'A' is listed twice (first at ui/keys/a.keys:1)"},
        {"P/* ui/p/*\n", "P/* ui/q/*\n", "ui/keys/b.keys:1: the key 'P/*' is listed twice"},
        {"A\n", "", "ui/keys/a.keys:1: expected 'key path' or 'prefix* path*'"},
        {"A b c\n", "", "ui/keys/a.keys:1: expected"},
        {"P/* ui/p\n", "", "ui/keys/a.keys:1: expected"},
        {"* ui/all/*\n", "", "ui/keys/a.keys:1: expected"},
        {"\"A ui/a\n", "", "ui/keys/a.keys:1: unterminated quote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        TestSupport::TempFolder folder("vorlane-keys");
        fs::create_directories(fs::path(folder.Path()) / "ui/keys");
        std::ofstream(fs::path(folder.Path()) / "ui/keys/a.keys") << c.first;
        std::ofstream(fs::path(folder.Path()) / "ui/keys/b.keys") << c.second;
        std::vector<std::string> errors;
        Platform::AssetKeyTable::ReadFolder(folder.Path(), "ui/keys", errors);
        ASSERT_EQ(errors.size(), 1u);
        // Searching for a part lets some cases give just the start of the message.
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

// The shipped key table is read at every start; a fault in it must fail here first.
TEST(KeyTable, ShippedTableReadsCleanly) {
    std::vector<std::string> errors;
    Platform::AssetKeyTable table = Platform::AssetKeyTable::ReadFolder(TestSupport::DataDir(), ResourcesReferenceContainer::KeysFolder, errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    // An empty table would also report no errors, so the count is checked too.
    EXPECT_GT(table.Count(), 0u);
}

// The component logs a fault and still keeps the table: the first path of a doubled key stays in
// force. Its Add throws on a known key.
TEST(KeyTable, ContainerLogsItsFaultsAndAddRefusesADuplicate) {
    TestSupport::TempFolder folder("vorlane-keys");
    fs::create_directories(fs::path(folder.Path()) / "ui/keys");
    std::ofstream(fs::path(folder.Path()) / "ui/keys/a.keys") << "A ui/a\nA ui/b\n";
    Platform::Host host;
    Platform::LogCapture log;
    auto* container = host.CreateNode("Global")->AddComponent<ResourcesReferenceContainer>();
    container->Load(folder.Path());
    EXPECT_EQ(container->LoadErrors().size(), 1u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "ui/keys/a.keys:2"), 1);
    EXPECT_EQ(*container->Get("A"), "ui/a");
    EXPECT_THROW(container->Add("A", "ui/c"), std::invalid_argument);
    container->Add("B", "ui/b");
    EXPECT_TRUE(container->HasKey("B"));
    container->Clear();
    EXPECT_FALSE(container->HasKey("A"));
}

} // namespace

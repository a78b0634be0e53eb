// The key table of a folder: its ".keys" files and those of its sub-folders, merged in path order.
#include "platform/AssetKeyTable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// The first file in path order keeps a key, and each later listing of it is reported as an error
// without stopping the merge.
TEST(AssetKeyTableFolderTest, SubFoldersMergeInPathOrderAndOnlyKeysFilesCount) {
    TestSupport::TempFolder folder{"vorlane-key-folder"};
    const fs::path dir = fs::path(folder.Path()) / "ui/keys";
    const auto write = [&](const std::string& name, const std::string& text) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    };
    // A folder's files come before its neighbours' ('/' sorts first), whatever the characters say.
    write("a-b.keys", "Dup ui/from-a-b\nSide ui/side\n");
    write("a/z.keys", "Dup ui/from-a\n");
    write("b.keys", "Dup ui/from-b\n");
    // A name that is nothing but ".keys" has no extension by the rules of std::filesystem, and its
    // key must not appear.
    write(".keys", "Hidden ui/hidden\n");
    write("notes.txt", "Notes ui/notes\n");
    write("deep/er/most.keys", "Deep ui/deep\n");
    // The link is read as a file of its own, so b.keys repeats Dup under a second name and causes
    // the third error.
    fs::create_symlink(dir / "b.keys", dir / "c.keys");
    // Both spellings must give the same table and the same error paths, without a doubled slash.
    for (const std::string& given : {std::string("ui/keys"), std::string("ui/keys/")}) {
        SCOPED_TRACE(given);
        std::vector<std::string> errors;
        const AssetKeyTable table = AssetKeyTable::ReadFolder(folder.Path(), given, errors);
        EXPECT_EQ(table.Resolve("Dup"), "ui/from-a");
        EXPECT_EQ(table.Resolve("Side"), "ui/side");
        EXPECT_EQ(table.Resolve("Deep"), "ui/deep");
        EXPECT_EQ(table.Resolve("Hidden"), std::nullopt);
        EXPECT_EQ(table.Resolve("Notes"), std::nullopt);
        EXPECT_EQ(errors, (std::vector<std::string>{
                              "ui/keys/a-b.keys:1: the key 'Dup' is listed twice (first at ui/keys/a/z.keys:1)",
                              "ui/keys/b.keys:1: the key 'Dup' is listed twice (first at ui/keys/a/z.keys:1)",
                              "ui/keys/c.keys:1: the key 'Dup' is listed twice (first at ui/keys/a/z.keys:1)",
                          }));
    }
    std::vector<std::string> errors;
    // A folder that does not exist gives an empty table and adds no error.
    EXPECT_EQ(AssetKeyTable::ReadFolder(folder.Path(), "ui/none", errors).Count(), 0u);
    EXPECT_TRUE(errors.empty());
}

} // namespace

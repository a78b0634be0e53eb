// The engine's resource folders: every regular file of one folder, by name without its extension.
#include "platform/ResourceFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// The data directory is static state shared by the whole process, so the fixture saves the old
// value and puts it back. Members are initialized before the constructor's body, so the temporary
// folder exists when its path is set; the destructor's body runs before the folder member is
// destroyed.
class ResourceFolderTest : public ::testing::Test {
protected:
    ResourceFolderTest() : previous_(ResourceFolder::DataDirectory()) { ResourceFolder::SetDataDirectory(folder.Path()); }
    ~ResourceFolderTest() override { ResourceFolder::SetDataDirectory(previous_); }
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    }

    TestSupport::TempFolder folder{"vorlane-resources"};
    // Must stay declared after folder, whose path it is initialized from.
    fs::path dir = folder.Path();

private:
    std::string previous_;
};

TEST_F(ResourceFolderTest, LoadAllReadsTheFolderItselfSortedByName) {
    Write("Configs/tbitem.bytes", "item");
    Write("Configs/tbanim.bytes", "anim");
    Write("Configs/.hidden", "hidden");
    Write("Configs/two.dots.bytes", "dots");
    Write("Configs/deeper/tbdeep.bytes", "deep");
    Write("elsewhere/tbfar.bytes", "far");
    // A link to a file counts as a file under the link's own name, so tblinked holds "far". The
    // dangling link and the linked folder are left out, as is the real subfolder.
    fs::create_symlink(dir / "elsewhere/tbfar.bytes", dir / "Configs/tblinked.bytes");
    fs::create_symlink(dir / "Configs/none.bytes", dir / "Configs/tbdangling.bytes");
    fs::create_directory_symlink(dir / "elsewhere", dir / "Configs/linkedfolder");
    std::vector<std::pair<std::string, std::string>> found;
    for (const ResourceFile& file : ResourceFolder::LoadAll("Configs")) found.emplace_back(file.name, std::string(file.bytes.begin(), file.bytes.end()));
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                         {".hidden", "hidden"}, {"tbanim", "anim"}, {"tbitem", "item"}, {"tblinked", "far"}, {"two.dots", "dots"}}));
    EXPECT_TRUE(ResourceFolder::LoadAll("missing").empty());
    EXPECT_TRUE(ResourceFolder::LoadAll("Configs/tbitem.bytes").empty());
    EXPECT_EQ(ResourceFolder::Load("Configs/tbitem.bytes"), (std::vector<uint8_t>{'i', 't', 'e', 'm'}));
    // Load wants the full file name, while LoadAll reports names with the last extension cut off.
    EXPECT_EQ(ResourceFolder::Load("Configs/tbitem"), std::nullopt);
}

} // namespace

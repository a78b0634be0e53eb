// The asset store reads the data folder's file list once per folder: lookups by name, folder
// listings and missing assets are answered from it, in the order of a folder walk.
#include "platform/AssetStore.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Platform;
namespace fs = std::filesystem;

namespace {

class AssetFilesTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    }
    std::vector<std::string> TemplatePaths(const std::string& folder) {
        std::vector<std::string> out;
        for (Asset* asset : host.Assets().LoadAll(folder, AssetType::Template)) out.push_back(asset->Path());
        return out;
    }
    TestSupport::TempFolder folder{"vorlane-asset-files"};
    fs::path dir = folder.Path();
    Host host;
};

TEST_F(AssetFilesTest, ListingsFollowTheFolderWalk) {
    // '-' sorts before '/' as a character, but a folder's files come before its neighbours'.
    for (const char* name : {"ui/a-b/X.ui", "ui/a/Y.ui", "ui/a/b/Z.ui", "ui/ab.ui", "other/W.ui"}) Write(name, "Root\n");
    Write("ui/a/notes.txt", "not a template");
    host.Assets().SetRoot(dir.string());
    EXPECT_EQ(TemplatePaths("ui"), (std::vector<std::string>{"ui/a/Y", "ui/a/b/Z", "ui/a-b/X", "ui/ab"}));
    EXPECT_EQ(TemplatePaths("ui/a/"), (std::vector<std::string>{"ui/a/Y", "ui/a/b/Z"}));
    EXPECT_TRUE(TemplatePaths("ui/none").empty());
    EXPECT_EQ(TemplatePaths("").size(), 5u);
}

TEST_F(AssetFilesTest, TheWalkCountsLinkedFilesButEntersNoLinkedFolder) {
    Write("ui/real/In.ui", "Root\n");
    Write("ui/.Dot.ui", "Root\n");
    Write("outside/Far.ui", "Root\n");
    fs::create_symlink(dir / "ui/real/In.ui", dir / "ui/Linked.ui");
    fs::create_directory_symlink(dir / "outside", dir / "ui/folderlink");
    fs::create_symlink(dir / "ui/gone.ui", dir / "ui/Dangling.ui");
    host.Assets().SetRoot(dir.string());
    EXPECT_EQ(TemplatePaths("ui"), (std::vector<std::string>{"ui/.Dot", "ui/Linked", "ui/real/In"}));
    host.Assets().SetRoot((dir / "missing").string());
    EXPECT_TRUE(TemplatePaths("").empty());
}

TEST_F(AssetFilesTest, ClassNamesResolveAcrossFolders) {
    Write("ui/widgets/Cell.ui", "Cell\n");
    Write("ui/a/Twin.ui", "Twin\n");
    Write("ui/b/Twin.ui", "Twin\n");
    Write("ui/Board.ui", "Board\n  One @Cell\n  Two @Cell\n");
    Write("ui/Twins.ui", "Twins\n  T @Twin\n");
    Write("ui/Lost.ui", "Lost\n  L @Gone\n");
    host.Assets().SetRoot(dir.string());
    const Template* board = host.Assets().Load<Template>("ui/Board");
    ASSERT_NE(board, nullptr);
    LogCapture log;
    EXPECT_EQ(host.Assets().Load<Template>("ui/Twins"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "the template name 'Twin' is ambiguous: ui/a/Twin ui/b/Twin"), 1);
    EXPECT_EQ(host.Assets().Load<Template>("ui/Lost"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "unknown template '@Gone'"), 1);
}

TEST_F(AssetFilesTest, TheFolderIsReadOncePerDataFolder) {
    Write("ui/First.ui", "First\n");
    host.Assets().SetRoot(dir.string());
    ASSERT_NE(host.Assets().Load<Template>("ui/First"), nullptr);
    // Added after the first look: not there until the store is pointed at the folder again.
    Write("ui/Later.ui", "Later\n");
    Write("Configs/note.txt", "text");
    EXPECT_EQ(host.Assets().Load<Template>("ui/Later"), nullptr);
    EXPECT_EQ(host.Assets().Load<TextAsset>("Configs/note"), nullptr);
    host.Assets().SetRoot(dir.string());
    EXPECT_NE(host.Assets().Load<Template>("ui/Later"), nullptr);
    const TextAsset* note = host.Assets().Load<TextAsset>("Configs/note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Text(), "text");
}

} // namespace

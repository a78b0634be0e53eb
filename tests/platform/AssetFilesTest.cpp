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

// The tests write their files first and then call SetRoot, because the store keeps the list from
// its first look at a folder.
class AssetFilesTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    }
    // Asset paths come back relative to the root and without the file's extension, from the given
    // folder and those below it.
    std::vector<std::string> TemplatePaths(const std::string& folder) {
        std::vector<std::string> out;
        for (Asset* asset : host.Assets().LoadAll(folder, AssetType::Template)) out.push_back(asset->Path());
        return out;
    }
    TestSupport::TempFolder folder{"vorlane-asset-files"};
    fs::path dir = folder.Path();
    // Declared last, so the host is destroyed before the folder it reads from is removed.
    Host host;
};

TEST_F(AssetFilesTest, ListingsFollowTheFolderWalk) {
    // '-' sorts before '/' as a character, but a folder's files come before its neighbours'.
    for (const char* name : {"ui/a-b/X.ui", "ui/a/Y.ui", "ui/a/b/Z.ui", "ui/ab.ui", "other/W.ui"}) Write(name, "Root\n");
    Write("ui/a/notes.txt", "not a template");
    host.Assets().SetRoot(dir.string());
    EXPECT_EQ(TemplatePaths("ui"), (std::vector<std::string>{"ui/a/Y", "ui/a/b/Z", "ui/a-b/X", "ui/ab"}));
    // A slash at the end of the folder's name changes nothing. The match is on whole folder names:
    // ui/ab and ui/a-b/X also begin with "ui/a" but are not inside it.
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
    // The linked file counts as an asset of its own, under the link's path. Far is missing because
    // its folder is reached only through a link, and Dangling because its target does not exist.
    EXPECT_EQ(TemplatePaths("ui"), (std::vector<std::string>{"ui/.Dot", "ui/Linked", "ui/real/In"}));
    // A root that does not exist gives an empty listing, not a failure.
    host.Assets().SetRoot((dir / "missing").string());
    EXPECT_TRUE(TemplatePaths("").empty());
}

TEST_F(AssetFilesTest, ClassNamesResolveAcrossFolders) {
    Write("ui/widgets/Cell.ui", "Cell\n");
    Write("ui/a/Twin.ui", "Twin\n");
    Write("ui/b/Twin.ui", "Twin\n");
    // "@Cell" names a template by its bare file name, without a folder; here it is found in
    // ui/widgets, below the folder of the one that uses it.
    Write("ui/Board.ui", "Board\n  One @Cell\n  Two @Cell\n");
    Write("ui/Twins.ui", "Twins\n  T @Twin\n");
    Write("ui/Lost.ui", "Lost\n  L @Gone\n");
    host.Assets().SetRoot(dir.string());
    const Template* board = host.Assets().Load<Template>("ui/Board");
    ASSERT_NE(board, nullptr);
    LogCapture log;
    EXPECT_EQ(host.Assets().Load<Template>("ui/Twins"), nullptr);
    // A name that two files share is never settled by picking one: the template using it fails to
    // load, and the error lists both candidates in walk order.
    EXPECT_EQ(log.Count(LogLevel::Error, "the template name 'Twin' is ambiguous: ui/a/Twin ui/b/Twin"), 1);
    EXPECT_EQ(host.Assets().Load<Template>("ui/Lost"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "unknown template '@Gone'"), 1);
}

TEST_F(AssetFilesTest, TheFolderIsReadOncePerDataFolder) {
    Write("ui/First.ui", "First\n");
    host.Assets().SetRoot(dir.string());
    // This load is the first look, which fixes the list for the files written below.
    ASSERT_NE(host.Assets().Load<Template>("ui/First"), nullptr);
    // Added after the first look: not there until the store is pointed at the folder again.
    Write("ui/Later.ui", "Later\n");
    Write("Configs/note.txt", "text");
    EXPECT_EQ(host.Assets().Load<Template>("ui/Later"), nullptr);
    EXPECT_EQ(host.Assets().Load<TextAsset>("Configs/note"), nullptr);
    // The path is the same as before, yet setting it still throws the old list away.
    host.Assets().SetRoot(dir.string());
    EXPECT_NE(host.Assets().Load<Template>("ui/Later"), nullptr);
    const TextAsset* note = host.Assets().Load<TextAsset>("Configs/note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Text(), "text");
}

TEST_F(AssetFilesTest, ListFilesAreReadWholeAtTheFirstLookup) {
    // Comments, blank lines and quoted words; a bad line anywhere is reported by a lookup that misses.
    Write("ui/s/a.sprites", "# note\nOne size=1,1\n\"Two words\" size=2,2 text=\"a b\"\nBad \"open\nsize=3,3\n  \nOne size=4,4\n");
    Write("ui/s/sub/b.sprites", "Deep size=5,5\n");
    Write("ui/s/x.sprites", "Twin size=1,1\n");
    Write("ui/s/y.sprites", "Twin size=2,2 wrong\n");
    Write("ui/s/c.audio", "Clip length=1\nOne length=2\n");
    host.Assets().SetRoot(dir.string());

    const Sprite* one = host.Assets().Load<Sprite>("ui/s/One");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->size, (Vec2{4, 4})); // a later line of the same name wins
    const Sprite* two = host.Assets().Load<Sprite>("ui/s/Two words");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->size, (Vec2{2, 2}));
    EXPECT_EQ(two->text, "a b");
    // An entry's path is the folder of its list file plus its name; the list file's own name, here
    // b, does not appear in it.
    ASSERT_NE(host.Assets().Load<Sprite>("ui/s/sub/Deep"), nullptr);
    // A sprite and a clip may share a path, since the type asked for decides which list is
    // searched.
    const AudioClip* clip = host.Assets().Load<AudioClip>("ui/s/One");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->length, 2.0f);

    // The good entries above loaded despite the bad lines. Only this miss brings the errors out,
    // and it reports both lines, not just the one that names Bad.
    EXPECT_EQ(host.Assets().Load<Sprite>("ui/s/Bad"), nullptr);
    EXPECT_EQ(host.Assets().LastErrors(), (std::vector<std::string>{"ui/s/a.sprites:4: unterminated quote",
                                                                    "ui/s/a.sprites:5: a line starts with the asset's name"}));
    // The entry of the later file is the one read, and its errors name that file's line.
    LogCapture log;
    // x.sprites holds a valid Twin, but the entry in y.sprites replaces it even though it is
    // wrong. There is no going back to the earlier one.
    EXPECT_EQ(host.Assets().Load<Sprite>("ui/s/Twin"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "ui/s/y.sprites:1: bad sprite setting 'wrong'"), 1);

    std::vector<std::string> paths;
    for (Asset* asset : host.Assets().LoadAll("ui/s", AssetType::Sprite)) paths.push_back(asset->Path());
    // One is listed once in spite of its two lines, and Twin is left out because its entry does
    // not load.
    EXPECT_EQ(paths, (std::vector<std::string>{"ui/s/One", "ui/s/Two words", "ui/s/sub/Deep"}));
    paths.clear();
    for (Asset* asset : host.Assets().LoadAll("ui", AssetType::AudioClip)) paths.push_back(asset->Path());
    EXPECT_EQ(paths, (std::vector<std::string>{"ui/s/Clip", "ui/s/One"}));
}

} // namespace

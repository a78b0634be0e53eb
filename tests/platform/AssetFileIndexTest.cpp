// The data folder's index lists what a walk would find, and is passed over the moment it might not:
// a folder changed after it was written, a link that points elsewhere, a damaged index.
#include "platform/AssetFileIndex.h"
#include "platform/AssetStore.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "support/TableAssets.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace Platform;
namespace fs = std::filesystem;

namespace {

using Files = std::vector<std::string>;

// The members are public because the change functions further down reach them through a plain
// reference to this class, where protected access from the derived test would not compile.
class AssetFileIndexTest : public ::testing::Test {
public:
    void SetUp() override {
        for (const char* name : {"ui/Board.ui", "ui/a/Cell.ui", "ui/a/b/Deep.ui", "ui/a-b/Side.ui", "ui/.Dot.ui", "ui/list.sprites",
                                 "Configs/tbitem.bytes", "notes.txt"})
            Write(name, "Root\n");
        fs::create_directories(dir / "empty");
        // Three kinds of link: one to a file, which is listed under its own name; one to a folder,
        // which is not entered; and one whose target does not exist, which is left out.
        fs::create_symlink(dir / "ui/a/Cell.ui", dir / "ui/Linked.ui");
        fs::create_directory_symlink(dir / "ui/a", dir / "ui/folderlink");
        fs::create_symlink(dir / "ui/gone.ui", dir / "ui/Dangling.ui");
    }
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    }
    void WriteIndex() {
        std::string error;
        ASSERT_TRUE(AssetFileIndex::Write(root, error)) << error;
    }
    // Read as binary, so that the damaged variants are cut from the exact bytes on disk.
    std::string IndexText() {
        std::ifstream in(dir / AssetFileIndex::IndexName, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void SetIndexText(const std::string& text) { std::ofstream(dir / AssetFileIndex::IndexName, std::ios::binary | std::ios::trunc) << text; }
    // A new host each time, so that no file list or asset read by an earlier one can answer.
    Files TemplatePaths() {
        Host host;
        host.Assets().SetRoot(root);
        Files out;
        for (Asset* asset : host.Assets().LoadAll("", AssetType::Template)) out.push_back(asset->Path());
        return out;
    }

    TestSupport::TempFolder folder{"vorlane-file-index"};
    // Copies of the folder's path rather than uses of it, because one test points both at other
    // folders.
    fs::path dir = folder.Path();
    std::string root = folder.Path();
};

TEST_F(AssetFileIndexTest, TheIndexListsWhatTheWalkFinds) {
    const Files walked = AssetFileIndex::Walk(root);
    // Paths are ordered folder by folder: ui/a comes before ui/a-b although '-' sorts before '/'
    // as a character. The empty folder leaves no entry.
    EXPECT_EQ(walked, (Files{"Configs/tbitem.bytes", "notes.txt", "ui/.Dot.ui", "ui/Board.ui", "ui/Linked.ui", "ui/a/Cell.ui", "ui/a/b/Deep.ui",
                             "ui/a-b/Side.ui", "ui/list.sprites"}));
    const Files before = TemplatePaths();
    // With no index written yet there is nothing to read, which gives nullopt and not an empty
    // list.
    EXPECT_EQ(AssetFileIndex::FromIndex(root), std::nullopt);
    WriteIndex();
    // The index file itself is in no listing, walked or indexed.
    EXPECT_EQ(AssetFileIndex::Walk(root), walked);
    EXPECT_EQ(AssetFileIndex::FromIndex(root), walked);
    EXPECT_EQ(AssetFileIndex::Files(root), walked);
    // The store must return the same templates in the same order with the index as it did without.
    EXPECT_EQ(TemplatePaths(), before);
    {
        Host host;
        host.Assets().SetRoot(root);
        Files texts;
        for (Asset* asset : host.Assets().LoadAll("", AssetType::Text)) texts.push_back(asset->Path());
        EXPECT_EQ(texts, (Files{"Configs/tbitem", "notes"}));
        // The index stays out of the store as well: asking for it by name finds no text asset.
        EXPECT_EQ(host.Assets().Load<TextAsset>(std::string(AssetFileIndex::IndexName)), nullptr);
    }
    // Written again over an index of its own, it says the same.
    WriteIndex();
    EXPECT_EQ(AssetFileIndex::FromIndex(root), walked);
}

TEST_F(AssetFileIndexTest, AChangedFolderIsWalkedAgain) {
    struct Case {
        const char* what;
        std::function<void(AssetFileIndexTest&)> change;
    };
    const Case cases[] = {
        {"a file added at the top", [](AssetFileIndexTest& t) { t.Write("Top.ui", "Top\n"); }},
        {"a file added deep down", [](AssetFileIndexTest& t) { t.Write("ui/a/b/Deeper.ui", "Deeper\n"); }},
        {"a file added to an empty folder", [](AssetFileIndexTest& t) { t.Write("empty/New.ui", "New\n"); }},
        {"a file removed", [](AssetFileIndexTest& t) { fs::remove(t.dir / "ui/a/b/Deep.ui"); }},
        {"a file renamed", [](AssetFileIndexTest& t) { fs::rename(t.dir / "ui/Board.ui", t.dir / "ui/Plank.ui"); }},
        {"a folder added", [](AssetFileIndexTest& t) { t.Write("ui/c/Fresh.ui", "Fresh\n"); }},
        {"a folder removed", [](AssetFileIndexTest& t) { fs::remove_all(t.dir / "ui/a/b"); }},
        {"a folder put back as a copy", [](AssetFileIndexTest& t) {
             // Afterwards the folder holds the same names as before, and a walk gives the same
             // list. The index must still be refused, so comparing names alone would not be
             // enough.
             fs::rename(t.dir / "ui/a-b", t.dir / "moved");
             fs::copy(t.dir / "moved", t.dir / "ui/a-b");
             fs::remove_all(t.dir / "moved");
         }},
        {"a dangling link that found its file", [](AssetFileIndexTest& t) { t.Write("ui/gone.ui", "Gone\n"); }},
        {"a linked file gone", [](AssetFileIndexTest& t) { fs::rename(t.dir / "ui/a/Cell.ui", t.dir / "Cell.ui"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own folder, filled by calling SetUp by hand, so that the changes do
        // not pile up.
        TestSupport::TempFolder fresh{"vorlane-file-index"};
        dir = fresh.Path();
        root = fresh.Path();
        SetUp();
        WriteIndex();
        // The index has to hold before the change; otherwise the refusal after it would prove
        // nothing.
        ASSERT_TRUE(AssetFileIndex::FromIndex(root).has_value());
        c.change(*this);
        EXPECT_EQ(AssetFileIndex::FromIndex(root), std::nullopt);
        // Files falls back to the walk when the index is refused, so callers get the current list
        // either way.
        EXPECT_EQ(AssetFileIndex::Files(root), AssetFileIndex::Walk(root));
        Files templates;
        // The length is tested first because size() - 3 is unsigned and would wrap around for a
        // shorter name.
        for (const std::string& file : AssetFileIndex::Walk(root))
            if (file.size() > 3 && file.compare(file.size() - 3, 3, ".ui") == 0) templates.push_back(file.substr(0, file.size() - 3));
        EXPECT_EQ(TemplatePaths(), templates);
    }
}

TEST_F(AssetFileIndexTest, ACopiedFolderDoesNotTrustTheIndexItCarries) {
    WriteIndex();
    TestSupport::TempFolder other{"vorlane-file-index"};
    fs::copy(dir, other.Path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    // The index did come along with the copy, so the nullopt below is a refusal and not a missing
    // file.
    ASSERT_TRUE(fs::exists(fs::path(other.Path()) / AssetFileIndex::IndexName));
    EXPECT_EQ(AssetFileIndex::FromIndex(other.Path()), std::nullopt);
}

TEST_F(AssetFileIndexTest, ADamagedIndexIsPassedOverQuietly) {
    WriteIndex();
    const std::string good = IndexText();
    ASSERT_GT(good.size(), 100u);
    const Files walked = AssetFileIndex::Walk(root);
    const Files templates = TemplatePaths();
    std::string flipped = good;
    // "file " is five characters long, so this is the second byte after it. Flipping one bit keeps
    // the length and the number of lines, leaving only the content to give the damage away.
    flipped[good.find("file ") + 6] ^= 1;
    struct Case {
        const char* what;
        std::string text;
    };
    // The cuts go from the whole text down to a single missing byte, the last line break. Even
    // that one must be noticed.
    const Case cases[] = {
        {"empty", ""},
        {"cut after its first line", good.substr(0, good.find('\n') + 1)},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"cut before its last line break", good.substr(0, good.size() - 1)},
        {"its checksum gone", good.substr(0, good.rfind("end "))},
        {"a byte changed", flipped},
        {"another kind of file", "not an index\nend 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewriting the existing file adds and removes no folder entry, so the refusal has to come
        // from the text itself.
        SetIndexText(c.text);
        LogCapture log;
        EXPECT_EQ(AssetFileIndex::FromIndex(root), std::nullopt);
        EXPECT_EQ(AssetFileIndex::Files(root), walked);
        EXPECT_EQ(TemplatePaths(), templates);
        // Falling back to a walk is normal operation and must log nothing.
        EXPECT_TRUE(log.Lines().empty());
    }
    // A folder where the index should be reads as no index at all.
    fs::remove(dir / AssetFileIndex::IndexName);
    // The file had to go first, as a folder cannot be created over an existing file.
    fs::create_directory(dir / AssetFileIndex::IndexName);
    EXPECT_EQ(AssetFileIndex::FromIndex(root), std::nullopt);
    EXPECT_EQ(AssetFileIndex::Files(root), walked);
}

// This one looks at the real data folder instead of a made one. The lower bound on the size keeps
// an empty index from passing by matching an empty walk.
TEST(AssetFileIndexBuildTest, TheBuildsDataFolderCarriesAnIndexThatHolds) {
    const std::string data = TestSupport::DataDir();
    const auto indexed = AssetFileIndex::FromIndex(data);
    ASSERT_TRUE(indexed.has_value()) << "no usable index in " << data;
    EXPECT_EQ(*indexed, AssetFileIndex::Walk(data));
    EXPECT_GT(indexed->size(), 100u);
}

} // namespace

#include "platform/FileStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using Platform::FileStore;
namespace fs = std::filesystem;

namespace {
class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { FileStore::SetSaveFolder(folder.Path() + "/save"); }
    void TearDown() override {
        FileStore::ClearFaults();
        FileStore::SetSaveFolder(previousFolder);
    }
    std::string previousFolder = FileStore::DefaultSaveFolder();
    TestSupport::TempFolder folder{"vorlane-fs"};
};
} // namespace

TEST_F(FileStoreTest, WriteReadExistsReplaceDelete) {
    std::string path = FileStore::PathOf("a.data");
    EXPECT_FALSE(FileStore::Exists(path));
    EXPECT_FALSE(FileStore::Read(path).has_value());
    ASSERT_TRUE(FileStore::Write(path, {1, 2, 3}));
    EXPECT_TRUE(FileStore::Exists(path));
    EXPECT_EQ(*FileStore::Read(path), (std::vector<uint8_t>{1, 2, 3}));

    std::string tmp = FileStore::PathOf("a.data.tmp");
    ASSERT_TRUE(FileStore::Write(tmp, {9}));
    ASSERT_TRUE(FileStore::Replace(tmp, path));
    EXPECT_FALSE(FileStore::Exists(tmp));
    EXPECT_EQ(*FileStore::Read(path), (std::vector<uint8_t>{9}));
    ASSERT_TRUE(FileStore::Delete(path));
    EXPECT_FALSE(FileStore::Exists(path));
    ASSERT_TRUE(FileStore::Write(path, {}));
    EXPECT_TRUE(FileStore::Read(path)->empty());
}

TEST_F(FileStoreTest, InjectedFaults) {
    std::string path = FileStore::PathOf("b.data");
    ASSERT_TRUE(FileStore::Write(path, {1, 2, 3, 4}));

    FileStore::FailNextWrite();
    auto failed = FileStore::Write(path, {7, 7});
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.empty());
    EXPECT_FALSE(failed.denied); // a write fault, not a refusal
    EXPECT_EQ(*FileStore::Read(path), (std::vector<uint8_t>{1, 2, 3, 4})); // untouched
    EXPECT_TRUE(FileStore::Write(path, {5})); // only the next one failed

    FileStore::TruncateNextWrite(2);
    EXPECT_TRUE(FileStore::Write(path, {1, 2, 3, 4}));
    EXPECT_EQ(*FileStore::Read(path), (std::vector<uint8_t>{1, 2}));

    FileStore::DenyAccess(true);
    Platform::FileResult why;
    EXPECT_FALSE(FileStore::Read(path, &why).has_value());
    EXPECT_NE(why.error.find("denied"), std::string::npos);
    EXPECT_FALSE(FileStore::Write(path, {1}).ok);
    EXPECT_TRUE(FileStore::Exists(path)); // a file that may not be read is not a missing file
    // Every refused access says so in its result, not only in its text.
    EXPECT_FALSE(why.ok);
    EXPECT_TRUE(why.denied);
    for (const Platform::FileResult& refused :
         {FileStore::Write(path, {1}), FileStore::Replace(path, path + ".x"), FileStore::Delete(path)}) {
        EXPECT_FALSE(refused.ok) << refused.error;
        EXPECT_TRUE(refused.denied) << refused.error;
    }
    FileStore::DenyAccess(false);
    EXPECT_EQ(*FileStore::Read(path), (std::vector<uint8_t>{1, 2}));
}

TEST_F(FileStoreTest, AFolderWhereAFileShouldBeIsAReadErrorNotAThrow) {
    std::string path = FileStore::PathOf("c.data");
    fs::create_directories(path);
    Platform::FileResult why;
    std::optional<std::vector<uint8_t>> bytes;
    EXPECT_NO_THROW(bytes = FileStore::Read(path, &why));
    EXPECT_FALSE(bytes.has_value());
    EXPECT_NE(why.error.find(path), std::string::npos);
    EXPECT_FALSE(why.ok);
    EXPECT_FALSE(why.denied); // a read fault, not a refusal
}

TEST(FileStoreDefaults, DefaultSaveFolderIsPerUser) {
    EXPECT_FALSE(FileStore::DefaultSaveFolder().empty());
}

TEST_F(FileStoreTest, AKilledProcessKeepsWhatItWroteAndTouchesNothingMore) {
    std::string path = FileStore::PathOf("k.data");
    std::string other = FileStore::PathOf("k.other");
    ASSERT_TRUE(FileStore::Write(other, {9}));
    FileStore::KillAfter(3); // three bytes, then dead
    EXPECT_FALSE(FileStore::Write(path, {1, 2, 3, 4, 5}).ok);
    EXPECT_TRUE(FileStore::Killed());
    EXPECT_EQ(*FileStore::Read(path), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(FileStore::Write(other, {7}).ok);
    EXPECT_FALSE(FileStore::Replace(path, other).ok);
    EXPECT_FALSE(FileStore::Delete(other).ok);
    EXPECT_EQ(*FileStore::Read(other), std::vector<uint8_t>{9});
    FileStore::ClearFaults();

    // A rename is one step: a budget that ends just before it leaves both files as they were.
    FileStore::KillAfter(0);
    EXPECT_FALSE(FileStore::Replace(path, other).ok);
    FileStore::ClearFaults();
    EXPECT_EQ(*FileStore::Read(other), std::vector<uint8_t>{9});
    const uint64_t before = FileStore::Steps();
    ASSERT_TRUE(FileStore::Replace(path, other));
    EXPECT_EQ(FileStore::Steps() - before, 1u);
}

TEST_F(FileStoreTest, BoundedReadsAndReadBacks) {
    std::string path = FileStore::PathOf("r.data");
    ASSERT_TRUE(FileStore::Write(path, std::vector<uint8_t>(10000, 4)));
    std::vector<uint8_t> out{1, 2};
    EXPECT_TRUE(FileStore::ReadInto(path, out, 10000));
    EXPECT_EQ(out, std::vector<uint8_t>(10000, 4));
    Platform::FileResult refused = FileStore::ReadInto(path, out, 9999);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.tooLarge);
    EXPECT_TRUE(out.empty());

    EXPECT_TRUE(FileStore::Holds(path, std::vector<uint8_t>(10000, 4)));
    for (const std::vector<uint8_t>& other :
         {std::vector<uint8_t>(9999, 4), std::vector<uint8_t>(10001, 4), std::vector<uint8_t>(10000, 5)})
        EXPECT_FALSE(FileStore::Holds(path, other)) << other.size();
    EXPECT_FALSE(FileStore::Holds(FileStore::PathOf("missing"), {}));
}

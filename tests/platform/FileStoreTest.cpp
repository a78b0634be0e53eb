/*
 * Checks a file store's reads, writes, renames and deletes on real files, and how it reports
 * failures, both real ones and ones injected on request. The store is used through static calls,
 * so its save folder and armed faults are shared by the whole process; the fixture moves the
 * folder to a temporary place and afterwards clears the faults and puts the default folder back.
 * Most tests follow one pattern: write known bytes, arm a fault, try an operation, then read the
 * file again to see what survived. Results carry a flag for the kind of failure besides the error
 * text, and both are checked.
 */
#include "platform/FileStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

using Platform::FileStore;
namespace fs = std::filesystem;

namespace {
class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { FileStore::SetSaveFolder(folder.Path() + "/save"); }
    // The faults must go here because a test that stops at a failed ASSERT skips its own
    // ClearFaults, and an armed fault would then break the next test.
    void TearDown() override {
        FileStore::ClearFaults();
        FileStore::SetSaveFolder(previousFolder);
    }
    // Filled from DefaultSaveFolder() while the fixture is built, so TearDown leaves the store on
    // the default folder.
    std::string previousFolder = FileStore::DefaultSaveFolder();
    // Members are destroyed after TearDown, so the folder still exists while the store is being
    // pointed away from it.
    TestSupport::TempFolder folder{"vorlane-fs"};
};
} // namespace

TEST_F(FileStoreTest, WriteReadExistsReplaceDelete) {
    std::string path = FileStore::PathOf("a.data");
    EXPECT_FALSE(FileStore::Exists(path));
    // A missing file gives no value, while the empty file at the end of this test gives a value
    // with no bytes. Callers can tell the two apart.
    EXPECT_FALSE(FileStore::Read(path).has_value());
    ASSERT_TRUE(FileStore::Write(path, {1, 2, 3}));
    EXPECT_TRUE(FileStore::Exists(path));
    EXPECT_EQ(*FileStore::Read(path), (std::vector<uint8_t>{1, 2, 3}));

    std::string tmp = FileStore::PathOf("a.data.tmp");
    ASSERT_TRUE(FileStore::Write(tmp, {9}));
    // Replace moves the file over an existing one: the temporary name is gone and the target holds
    // {9} instead of {1, 2, 3}.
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

    // Arms a fault for a single write, which must fail before it touches the old content.
    FileStore::FailNextWrite();
    auto failed = FileStore::Write(path, {7, 7});
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.empty());
    EXPECT_FALSE(failed.denied); // a write fault, not a refusal
    EXPECT_EQ(*FileStore::Read(path), (std::vector<uint8_t>{1, 2, 3, 4})); // untouched
    EXPECT_TRUE(FileStore::Write(path, {5})); // only the next one failed

    // The cut write still reports success though just 2 of its 4 bytes reach the file, so the loss
    // shows only when the file is read back.
    FileStore::TruncateNextWrite(2);
    EXPECT_TRUE(FileStore::Write(path, {1, 2, 3, 4}));
    EXPECT_EQ(*FileStore::Read(path), (std::vector<uint8_t>{1, 2}));

    // Unlike the two faults above, this is a switch that stays on until it is called with false.
    FileStore::DenyAccess(true);
    Platform::FileResult why;
    // The return value can only say that there are no bytes; the reason comes back through the
    // second argument.
    EXPECT_FALSE(FileStore::Read(path, &why).has_value());
    EXPECT_NE(why.error.find("denied"), std::string::npos);
    EXPECT_FALSE(FileStore::Write(path, {1}).ok);
    EXPECT_TRUE(FileStore::Exists(path)); // a file that may not be read is not a missing file
    // Every refused access says so in its result, not only in its text.
    EXPECT_FALSE(why.ok);
    EXPECT_TRUE(why.denied);
    // All three calls run while the list is built, before the loop body starts. The read after
    // access returns shows that none of them changed the file.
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
    // Declared outside the macro so that the checks below can see what the statement inside it
    // assigned.
    std::optional<std::vector<uint8_t>> bytes;
    EXPECT_NO_THROW(bytes = FileStore::Read(path, &why));
    EXPECT_FALSE(bytes.has_value());
    EXPECT_NE(why.error.find(path), std::string::npos);
    EXPECT_FALSE(why.ok);
    EXPECT_FALSE(why.denied); // a read fault, not a refusal
}

// A plain TEST, since it changes no state of the store and needs no temporary folder.
TEST(FileStoreDefaults, DefaultSaveFolderIsPerUser) {
    EXPECT_FALSE(FileStore::DefaultSaveFolder().empty());
}

TEST_F(FileStoreTest, AKilledProcessKeepsWhatItWroteAndTouchesNothingMore) {
    std::string path = FileStore::PathOf("k.data");
    std::string other = FileStore::PathOf("k.other");
    // Gives the second file known content before the kill, so that any later write, rename or
    // delete that got through would show.
    ASSERT_TRUE(FileStore::Write(other, {9}));
    FileStore::KillAfter(3); // three bytes, then dead
    EXPECT_FALSE(FileStore::Write(path, {1, 2, 3, 4, 5}).ok);
    EXPECT_TRUE(FileStore::Killed());
    // The write failed, yet the 3 bytes inside the budget stay in the file. Reads go on working
    // after the kill, which lets the test look at what was left.
    EXPECT_EQ(*FileStore::Read(path), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(FileStore::Write(other, {7}).ok);
    EXPECT_FALSE(FileStore::Replace(path, other).ok);
    EXPECT_FALSE(FileStore::Delete(other).ok);
    EXPECT_EQ(*FileStore::Read(other), std::vector<uint8_t>{9});
    // Ends the killed state; without this the next budget would start from a store that already
    // refuses everything.
    FileStore::ClearFaults();

    // A rename is one step: a budget that ends just before it leaves both files as they were.
    FileStore::KillAfter(0);
    EXPECT_FALSE(FileStore::Replace(path, other).ok);
    FileStore::ClearFaults();
    EXPECT_EQ(*FileStore::Read(other), std::vector<uint8_t>{9});
    // Steps is a running count that includes the earlier work, so the cost of the rename is taken
    // as a difference.
    const uint64_t before = FileStore::Steps();
    ASSERT_TRUE(FileStore::Replace(path, other));
    EXPECT_EQ(FileStore::Steps() - before, 1u);
}

TEST_F(FileStoreTest, BoundedReadsAndReadBacks) {
    std::string path = FileStore::PathOf("r.data");
    ASSERT_TRUE(FileStore::Write(path, std::vector<uint8_t>(10000, 4)));
    std::vector<uint8_t> out{1, 2};
    // The limit is inclusive: 10000 bytes pass with a limit of 10000 and are refused with 9999.
    // The old {1, 2} is replaced, not added to.
    EXPECT_TRUE(FileStore::ReadInto(path, out, 10000));
    EXPECT_EQ(out, std::vector<uint8_t>(10000, 4));
    Platform::FileResult refused = FileStore::ReadInto(path, out, 9999);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.tooLarge);
    // A refusal also empties the buffer, so the 10000 bytes of the previous read cannot be taken
    // for this one's result.
    EXPECT_TRUE(out.empty());

    EXPECT_TRUE(FileStore::Holds(path, std::vector<uint8_t>(10000, 4)));
    // One byte short, one byte long, and the right length with the wrong content: a match needs
    // both size and bytes.
    for (const std::vector<uint8_t>& other :
         {std::vector<uint8_t>(9999, 4), std::vector<uint8_t>(10001, 4), std::vector<uint8_t>(10000, 5)})
        EXPECT_FALSE(FileStore::Holds(path, other)) << other.size();
    // A missing file does not count as holding empty content.
    EXPECT_FALSE(FileStore::Holds(FileStore::PathOf("missing"), {}));
}

// A folder that cannot be made says why, not that the file it was for is missing.
TEST_F(FileStoreTest, AFolderThatCannotBeMadeSaysWhy) {
    const std::string blocker = folder.Path() + "/plain-file";
    ASSERT_TRUE(FileStore::Write(blocker, {1}));
    struct Case {
        std::string folder;
        const char* cause;
    };
    // A plain file stands where a parent folder is needed, so making the folder fails with the
    // system's "Not a directory".
    std::vector<Case> cases{{blocker + "/save", "Not a directory"}};
    // The kernel's own folders refuse new ones even to root; only where that holds here.
    if (::mkdir("/sys/vorlane-probe", 0755) != 0 && errno == EPERM) cases.push_back({"/sys/vorlane-probe/save", "Operation not permitted"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // Write makes the folder it needs, so a failure to do so has to surface in its own result.
        Platform::FileResult written = FileStore::Write(c.folder + "/SaveFile1.data", {1});
        EXPECT_FALSE(written.ok);
        EXPECT_NE(written.error.find(c.cause), std::string::npos) << written.error;
        EXPECT_EQ(written.error.find("No such file"), std::string::npos) << written.error;
        Platform::FileResult made = FileStore::MakeFolder(c.folder);
        EXPECT_FALSE(made.ok);
        EXPECT_NE(made.error.find("cannot create the folder " + c.folder), std::string::npos) << made.error;
        EXPECT_NE(made.error.find(c.cause), std::string::npos) << made.error;
    }
    // Makes both missing levels in one call; the repeat must succeed too, so callers need not
    // check first.
    EXPECT_TRUE(FileStore::MakeFolder(folder.Path() + "/new/deeper"));
    EXPECT_TRUE(FileStore::MakeFolder(folder.Path() + "/new/deeper")) << "one that is there already";
}

// A read-only device and a full one, as the system reports them.
TEST_F(FileStoreTest, InjectedDeviceErrorsReadAsTheSystemsOwn) {
    const std::string path = FileStore::PathOf("d.data");
    ASSERT_TRUE(FileStore::Write(path, {1, 2}));
    // Takes an errno value and stays in force for every write, rename and folder creation until it
    // is changed or cleared.
    FileStore::FailWrites(EROFS);
    Platform::FileResult readOnly = FileStore::Write(path, {3});
    EXPECT_FALSE(readOnly.ok);
    EXPECT_NE(readOnly.error.find("Read-only file system"), std::string::npos) << readOnly.error;
    EXPECT_FALSE(FileStore::Replace(path, path + ".x").ok);
    EXPECT_FALSE(FileStore::MakeFolder(folder.Path() + "/other").ok);
    EXPECT_EQ(*FileStore::Read(path), (std::vector<uint8_t>{1, 2})) << "reads still work";

    // Replaces the read-only fault without a ClearFaults between them. This one stops new data but
    // lets a rename through.
    FileStore::FailWrites(ENOSPC);
    Platform::FileResult full = FileStore::Write(path, {3});
    EXPECT_FALSE(full.ok);
    EXPECT_NE(full.error.find("No space left on device"), std::string::npos) << full.error;
    EXPECT_FALSE(full.denied);
    EXPECT_TRUE(FileStore::Replace(path, path + ".x")) << "a full device still renames";
    FileStore::ClearFaults();
    // The rename above moved the file away, so this write creates it anew.
    EXPECT_TRUE(FileStore::Write(path, {3}));
}

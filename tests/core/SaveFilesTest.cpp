// The safe write and the moving aside of the save slot's files, with the store's fault injection.
#include "core/SaveIOComponentFiles.h"
#include "platform/Clock.h"
#include "platform/FileStore.h"
#include "SaveTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;
using Platform::FileStore;

namespace {
// Each test writes through Write, which hands the slot's paths to WriteSafely, then compares the
// slot, its .bak and the folder listing. The .bak sits beside the slot, so Names lists both, and a
// leftover .tmp would show up there too.
class SaveFilesTest : public SaveTest::SaveFolderTest {
protected:
    // A write whose slot last held `previous`.
    void Write(const Bytes& bytes, const Bytes& previous = {}) {
        // An empty previous means the slot held nothing, so no .bak is made. Later calls must pass
        // the bytes of the write before, as that is what the backup is expected to hold.
        SaveIOComponentFiles::WriteSafely(SaveSlotPaths::Of(path), bytes, previous);
    }
};
} // namespace

TEST_F(SaveFilesTest, WriteKeepsPreviousAsBackupAndLeavesNoTemp) {
    Write({1});
    EXPECT_EQ(FileBytes(path), Bytes{1});
    EXPECT_EQ(Names(), (std::vector<std::string>{"SaveFile1.data"})); // first write: nothing to back up

    Write({2, 2}, {1});
    EXPECT_EQ(FileBytes(path), (Bytes{2, 2}));
    EXPECT_EQ(FileBytes(path + ".bak"), Bytes{1});
    Write({3}, {2, 2});
    // Only one generation is kept: the third write replaces {1} in the backup with {2, 2}.
    EXPECT_EQ(FileBytes(path + ".bak"), (Bytes{2, 2}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"SaveFile1.data", "SaveFile1.data.bak"}));
}

TEST_F(SaveFilesTest, FailedWriteLeavesSlotAndBackupUntouched) {
    Write({1});
    Write({2}, {1});

    // This fault hits the next write and is then spent, whereas DenyAccess below holds until it is
    // switched off.
    FileStore::FailNextWrite();
    try {
        Write({9, 9, 9}, {2});
        FAIL() << "the write should fail";
    } catch (const SaveIOError& e) {
        EXPECT_EQ(e.kind, SaveIOError::Kind::IO);
    }
    EXPECT_EQ(FileBytes(path), Bytes{2});
    EXPECT_EQ(FileBytes(path + ".bak"), Bytes{1});
    EXPECT_FALSE(FileStore::Exists(path + ".tmp"));

    FileStore::DenyAccess(true);
    try {
        Write({9}, {2});
        FAIL() << "the write should fail";
    } catch (const SaveIOError& e) {
        EXPECT_EQ(e.kind, SaveIOError::Kind::AccessDenied);
    }
    FileStore::DenyAccess(false);
    EXPECT_EQ(FileBytes(path), Bytes{2});
}

TEST_F(SaveFilesTest, MoveAsideKeepsEveryUnreadableFile) {
    // Freezing the clock makes the suffix predictable and gives both moves below the same stamp,
    // which forces the -2 name.
    Platform::FakeClockScope clock(1735732800000); // 2025-01-01 12:00:00 UTC
    Write({7});
    std::string first = SaveIOComponentFiles::MoveAside(path);
    EXPECT_EQ(first, path + ".unreadable-20250101-120000");
    EXPECT_FALSE(FileStore::Exists(path));
    EXPECT_EQ(FileBytes(first), Bytes{7});

    // Same second again: a second name, the first file stays.
    Write({8});
    std::string second = SaveIOComponentFiles::MoveAside(path);
    EXPECT_EQ(second, path + ".unreadable-20250101-120000-2");
    EXPECT_EQ(FileBytes(first), Bytes{7});
    EXPECT_EQ(FileBytes(second), Bytes{8});

    EXPECT_THROW(SaveIOComponentFiles::MoveAside(path), SaveIOError); // nothing there
}

TEST_F(SaveFilesTest, ReadAndMoveAsideTellADenialFromAnIOFault) {
    auto kindOf = [](auto&& access) {
        try {
            access();
        } catch (const SaveIOError& e) {
            return e.kind;
        }
        // FAIL would not compile here, because it returns without a value and this lambda returns
        // a Kind. ADD_FAILURE records the missing exception, so the IO returned next cannot make a
        // check pass unnoticed.
        ADD_FAILURE() << "the access should fail";
        return SaveIOError::Kind::IO;
    };
    auto read = [&] {
        Bytes out;
        SaveIOComponentFiles::Read(path, out, 1000);
    };
    auto moveAside = [&] { SaveIOComponentFiles::MoveAside(path); };

    // Nothing there: a plain I/O fault.
    EXPECT_EQ(kindOf(read), SaveIOError::Kind::IO);
    EXPECT_EQ(kindOf(moveAside), SaveIOError::Kind::IO);

    // A file must be present now, or a missing file could be what fails instead of the denial.
    Write({1});
    FileStore::DenyAccess(true);
    EXPECT_EQ(kindOf(read), SaveIOError::Kind::AccessDenied);
    EXPECT_EQ(kindOf(moveAside), SaveIOError::Kind::AccessDenied);
    FileStore::DenyAccess(false);
    EXPECT_EQ(FileBytes(path), Bytes{1}); // the denied move left the file in place
}

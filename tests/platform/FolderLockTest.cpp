#include "platform/FolderLock.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

using Platform::FolderLock;
namespace fs = std::filesystem;

// One holder at a time: a second take (another open of the lock file, as another process makes)
// is refused, naming the folder, until the first lets go.
TEST(FolderLockTest, OneHolderAtATime) {
    TestSupport::TempFolder scratch("vorlane-lock");
    const std::string folder = scratch.Path() + "/save";
    Platform::FileResult why;
    std::optional<FolderLock> first = FolderLock::Take(folder, why);
    ASSERT_TRUE(first) << why.error;
    EXPECT_TRUE(fs::is_regular_file(fs::path(folder) / FolderLock::FileName)) << "the folder is made when needed";
    {
        Platform::FileResult busy;
        EXPECT_FALSE(FolderLock::Take(folder, busy));
        EXPECT_TRUE(busy.busy);
        EXPECT_NE(busy.error.find("the save folder " + folder + " is in use"), std::string::npos) << busy.error;
    }
    first.reset();
    Platform::FileResult again;
    EXPECT_TRUE(FolderLock::Take(folder, again)) << again.error;
}

TEST(FolderLockTest, AFolderThatCannotBeMadeIsNotLocked) {
    TestSupport::TempFolder scratch("vorlane-lock");
    const std::string blocker = scratch.Path() + "/plain-file";
    std::ofstream(blocker) << "x";
    Platform::FileResult why;
    EXPECT_FALSE(FolderLock::Take(blocker + "/save", why));
    EXPECT_FALSE(why.busy);
    EXPECT_NE(why.error.find("Not a directory"), std::string::npos) << why.error;
}

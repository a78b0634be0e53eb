// What the front ends read of the saves: the reason of the latest failure, each new reason
// logged and counted once, cleared by the next save that works.
#include "core/SaveIOComponent.h"
#include "platform/FileStore.h"
#include "platform/Log.h"
#include "SaveTestFixture.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace Quarvel;
using Platform::FileStore;
using Platform::LogLevel;

namespace {
class SaveStatusTest : public SaveTest::SaveFixture {};
} // namespace

TEST_F(SaveStatusTest, EachNewReasonIsLoggedOnceAndAWorkingSaveClearsIt) {
    SaveIOComponentSystem::SaveImmediate(*io);
    EXPECT_EQ(SaveIOComponent::saveFailure, "");
    EXPECT_EQ(SaveIOComponentSystem::FailureNotice(), "");
    const int serial = SaveIOComponent::saveFailureSerial;
    Platform::LogCapture log;

    FileStore::FailWrites(EROFS);
    for (int i = 0; i < 3; ++i) EXPECT_THROW(SaveIOComponentSystem::Save(*io), SaveIOError);
    EXPECT_EQ(log.Count(LogLevel::Error, "Read-only file system"), 1);
    EXPECT_EQ(SaveIOComponent::saveFailureSerial, serial + 1);
    EXPECT_NE(SaveIOComponentSystem::FailureNotice().find("the game cannot save: "), std::string::npos);

    FileStore::FailWrites(ENOSPC); // another reason is news
    EXPECT_THROW(SaveIOComponentSystem::Save(*io), SaveIOError);
    EXPECT_EQ(log.Count(LogLevel::Error, "No space left on device"), 1);
    EXPECT_EQ(SaveIOComponent::saveFailureSerial, serial + 2);
    EXPECT_NE(SaveIOComponent::saveFailure.find("No space left on device"), std::string::npos);

    FileStore::ClearFaults();
    SaveIOComponentSystem::Save(*io);
    EXPECT_EQ(SaveIOComponent::saveFailure, "");
    EXPECT_EQ(log.Count(LogLevel::Info, "the save works again"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

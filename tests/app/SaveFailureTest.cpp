// A session whose saves fail: the player is told at the first failure (a line in the terminal, a
// banner in the window) and each failure is logged once, not at every autosave.
#include "app/WindowRun.h"
#include "core/SaveIOComponent.h"
#include "platform/FileStore.h"
#include "support/TerminalGame.h"
#include "frontend/terminal/TerminalFrontEnd.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <sstream>
#include <string>

using namespace Quarvel;
using Platform::FileStore;
using Platform::LogLevel;

namespace {

class SaveFailureTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    void TearDown() override {
        FileStore::ClearFaults();
        front.reset();
    }
    // Runs whole minutes of frames: one autosave each.
    void Minutes(int n) { game.RunFrames(n * 3600); }

};

} // namespace

TEST_F(SaveFailureTest, ThePlayerIsToldOnceAndTheLogHasEachFailureOnce) {
    struct Case {
        const char* device;
        int error;
        const char* cause;
    };
    for (const Case& c : {Case{"read-only", EROFS, "Read-only file system"}, Case{"full", ENOSPC, "No space left on device"}}) {
        SCOPED_TRACE(c.device);
        ASSERT_TRUE(game.Boot());
        Minutes(1);
        EXPECT_TRUE(SaveIOComponent::saveFailure.empty());
        EXPECT_EQ(Vorlane::SaveBanner(), "");
        out.str({});
        game.Log().Clear();

        FileStore::FailWrites(c.error);
        Minutes(3);
        EXPECT_NE(SaveIOComponent::saveFailure.find(c.cause), std::string::npos) << SaveIOComponent::saveFailure;
        EXPECT_EQ(game.Log().Count(LogLevel::Error, c.cause), 1) << "three autosaves failed alike";
        EXPECT_EQ(Count(out.str(), "the game cannot save: "), 1) << out.str();
        EXPECT_EQ(Count(out.str(), c.cause), 1) << out.str();
        EXPECT_NE(Vorlane::SaveBanner().find(c.cause), std::string::npos) << Vorlane::SaveBanner();

        // It works again: the banner goes, and a later failure is news again.
        FileStore::ClearFaults();
        Minutes(1);
        EXPECT_TRUE(SaveIOComponent::saveFailure.empty());
        EXPECT_EQ(Vorlane::SaveBanner(), "");
        FileStore::FailWrites(c.error);
        Minutes(1);
        EXPECT_EQ(game.Log().Count(LogLevel::Error, c.cause), 2);
        EXPECT_EQ(Count(out.str(), "the game cannot save: "), 2) << out.str();
        FileStore::ClearFaults();
        // The front end lets go of the host before the host goes.
        front.reset();
        game.Shutdown();
    }
}

// What `--trace` says about the start-up hooks: every one the game left empty, by name.
#include "app/GameInstall.h"
#include "core/StartupServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;

namespace {

// The hooks live in one shared instance, so each test empties them afterwards; otherwise installed
// or cleared hooks would carry over into the next test.
class StartupHooksTest : public ::testing::Test {
protected:
    void TearDown() override { StartupServices::Reset(); }
};

// With nothing empty the description is a single summary line carrying the hook count.
TEST_F(StartupHooksTest, TheInstalledGameFillsEveryHook) {
    Vorlane::InstallGame();
    EXPECT_TRUE(StartupServices::Instance().EmptyHooks().empty());
    EXPECT_EQ(Vorlane::DescribeStartupHooks(),
              std::vector<std::string>{"start-up hooks: all " + std::to_string(StartupServices::HookCount()) + " filled"});
}

// The hooks are cleared in the opposite order to the expected lines: the report follows the
// services' own order, not the order of clearing.
TEST_F(StartupHooksTest, EachEmptyHookIsNamedInOrder) {
    Vorlane::InstallGame();
    StartupServices& services = StartupServices::Instance();
    services.CheckFeature = nullptr;
    services.AddL10NEvent = nullptr;
    EXPECT_EQ(Vorlane::DescribeStartupHooks(),
              (std::vector<std::string>{"start-up hook AddL10NEvent is empty: its step is skipped",
                                        "start-up hook CheckFeature is empty: its step is skipped"}));
    StartupServices::Reset();
    // The reference taken before the reset still serves, and now every hook counts as empty, with
    // LoadTables first.
    EXPECT_EQ(services.EmptyHooks().size(), StartupServices::HookCount());
    EXPECT_EQ(services.EmptyHooks().front(), "LoadTables");
}

} // namespace

// The executable links no display or sound library: the window is a module beside it, loaded
// for a window only. Without the module a headless run still plays and --window fails clearly.
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path AppFolder() { return fs::path(TestSupport::DataDir()).parent_path() / "app"; }

const char* const DisplayLibraries[] = {"libSDL2", "libX11", "libpulse", "libasound"};

TEST(WindowModuleTest, TheExecutableLinksNoDisplayOrSoundLibraryAndTheModuleDoes) {
    const TestSupport::ToolRun game = TestSupport::RunTool("ldd " + (AppFolder() / "vorlane").string());
    ASSERT_EQ(game.status, 0) << game.output;
    for (const char* library : DisplayLibraries) EXPECT_EQ(game.output.find(library), std::string::npos) << library << " in\n" << game.output;
    // The check can see a display library where there is one.
    const TestSupport::ToolRun module = TestSupport::RunTool("ldd " + (AppFolder() / "vorlane-window.so").string());
    ASSERT_EQ(module.status, 0) << module.output;
    EXPECT_NE(module.output.find("libSDL2"), std::string::npos) << module.output;
}

// The executable copied to a folder without the module.
class WithoutModuleTest : public ::testing::Test {
protected:
    void SetUp() override { fs::copy_file(AppFolder() / "vorlane", fs::path(folder.Path()) / "vorlane"); }
    TestSupport::ToolRun Vorlane(const std::string& flags) {
        TestSupport::TempFolder saves("vorlane-module-saves");
        return TestSupport::RunTool("env SDL_VIDEODRIVER=offscreen " + (fs::path(folder.Path()) / "vorlane").string() + " --data " +
                                    TestSupport::DataDir() + " --save-dir " + saves.Path() + " " + flags + " < /dev/null");
    }
    TestSupport::TempFolder folder{"vorlane-no-module"};
};

TEST_F(WithoutModuleTest, AWindowAskedForFailsWithTheReasonAndOtherRunsGoOn) {
    struct Case {
        const char* flags;
        int status;
        const char* output; // a part of the output
    };
    const Case cases[] = {
        {"--window --frames 5", 1, "the window cannot open: the window module cannot be loaded ("},
        {"--screenshot shot.png", 1, "vorlane-window.so: cannot open shared object file"},
        {"--headless --frames 30", 0, ""},
        {"--terminal --frames 30", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const TestSupport::ToolRun run = Vorlane(c.flags);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
    }
}

} // namespace

// The executable played through the terminal: a script on a fresh save folder, with standard input
// not a terminal.
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

class TerminalRunTest : public ::testing::Test {
protected:
    // The game's run with `flags`, its input empty, without the beginner guide's mask.
    TestSupport::ToolRun Vorlane(const std::string& flags) {
        const fs::path binary = fs::path(TestSupport::DataDir()).parent_path() / "app" / "vorlane";
        return TestSupport::RunTool("VORLANE_BEGINNER_GUIDE=off " + binary.string() + " --data " + TestSupport::DataDir() + " --save-dir " + saves.Path() + " " +
                                    flags + " < /dev/null");
    }
    std::string Script(const std::string& text) {
        const std::string path = (fs::path(folder.Path()) / "play.txt").string();
        std::ofstream(path) << text;
        return path;
    }
    bool Saved() const { return fs::exists(fs::path(saves.Path()) / "SaveFile1.data"); }
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
        return n;
    }

    TestSupport::TempFolder saves{"vorlane-term-saves"};
    TestSupport::TempFolder folder{"vorlane-term-script"};
};

TEST_F(TerminalRunTest, AScriptRunsItsLinesPrintsItsScreensAndQuits) {
    const std::string script = Script("# set the money, then look\nSetMoney 5000\n\nlook\nwait 0.5\nquit\nSetMoney 1\n");
    TestSupport::ToolRun run = Vorlane("--script " + script);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("> SetMoney 5000\nmoney: 5000\n== frame "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(", money 5000, gems "), std::string::npos) << run.output;
    // The game's own screens: the loading screen first, then the currency bar with its button.
    const size_t loading = run.output.find(": UI_Loading\n  Loading...\n");
    ASSERT_NE(loading, std::string::npos) << run.output;
    EXPECT_LT(loading, run.output.find(": UI_CurrencyBar\n")) << run.output;
    EXPECT_NE(run.output.find("  $5K\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(") Settings\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("(no change since the screen above)"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("SetMoney 1"), std::string::npos) << "nothing runs after the quit";
    EXPECT_TRUE(Saved());
}

TEST_F(TerminalRunTest, AFailingLineNamesItsFileAndLineSavesAndExitsWithTwo) {
    const std::string script = Script("SetMoney 10\n99\nSetMoney 20\n");
    TestSupport::ToolRun run = Vorlane("--script " + script);
    EXPECT_EQ(run.status, 2) << run.output;
    // The currency bar's controls are on screen; how many is its template's business.
    EXPECT_NE(run.output.find(script + ":2: no control 99: "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("SetMoney 20"), std::string::npos) << run.output;
    EXPECT_TRUE(Saved());

    // A greyed button does nothing: its press fails the line with the reason.
    const std::string grey = Script("SetMoney 0\nraise income\nSetMoney 20\n");
    run = Vorlane("--script " + grey);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(") raise income: $ 40 (disabled: not enough money)\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(grey + ":2: raise income is disabled: not enough money\n"), std::string::npos) << run.output;
}

TEST_F(TerminalRunTest, FramesAloneStayHeadlessAndCapAScriptThatDoesNotQuit) {
    TestSupport::ToolRun quiet = Vorlane("--frames 60");
    EXPECT_EQ(quiet.status, 0) << quiet.output;
    // The world's flying texts draw from the seeded generator, which logs its seed once.
    EXPECT_EQ(std::regex_replace(quiet.output, std::regex("\\[info\\] random seed: \\d+\n"), ""), "");

    // The wait lets the start-up settle (the quest bar's fill glides up); the look then sees no change.
    TestSupport::ToolRun capped = Vorlane("--frames 90 --script " + Script("wait 1\nlook\n"));
    EXPECT_EQ(capped.status, 0) << capped.output;
    const std::string cappedScreens = std::regex_replace(capped.output, std::regex("\\[info\\] random seed: \\d+\n"), "");
    EXPECT_TRUE(cappedScreens.ends_with("> look\n(no change since the screen above)\n")) << "quiet after the script: " << capped.output;

    TestSupport::ToolRun missing = Vorlane("--script " + (fs::path(folder.Path()) / "none.txt").string());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("cannot read the script"), std::string::npos) << missing.output;
}

TEST_F(TerminalRunTest, TheConsoleFlagReadsCommandsFromTheInputUntilItEnds) {
    const fs::path binary = fs::path(TestSupport::DataDir()).parent_path() / "app" / "vorlane";
    TestSupport::ToolRun run = TestSupport::RunTool("printf 'SetGem 77\\nwait 0.1\\n' | " + binary.string() + " --data " +
                                                    TestSupport::DataDir() + " --save-dir " + saves.Path() + " --console");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("gems: 77\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(", gems 77, fuel "), std::string::npos) << run.output;
    EXPECT_TRUE(Saved()) << "the end of the input saves";
}

} // namespace

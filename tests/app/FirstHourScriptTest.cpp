// The first hour as a script at the terminal (tests/app/scripts/first_hour.txt) on a fresh save,
// every advert watched and a fixed seed: each step shows on the screen in turn, the run saves at
// its quit, and a second start on the same folder shows the same money, board, car, chapter,
// quest and tickets and writes the same save, its clock times and entity ids aside.
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path BuildDir() { return fs::path(TestSupport::DataDir()).parent_path(); }

std::string ScriptPath(const std::string& name) { return (fs::path(TestSupport::SourceDir()) / "tests" / "app" / "scripts" / name).string(); }

// The text from the last screen's header on.
std::string LastScreen(const std::string& output) {
    const size_t at = output.rfind("== frame ");
    return at == std::string::npos ? std::string() : output.substr(at);
}

// The header's figures a restart keeps: "money 6365, gems 40, fuel 5/5, tickets 0, chase 21/100".
std::string KeptFigures(const std::string& screen) {
    std::smatch m;
    if (!std::regex_search(screen, m, std::regex("(money [^,]+, gems [^,]+, fuel [0-9]+/[0-9]+)[^,]*(, tickets [^,]+, chase [^,\n]+)")))
        return "(no header) " + screen.substr(0, 200);
    return m[1].str() + m[2].str();
}

// The screen's lines that hold `pattern`, without the numbers of controls (a restart numbers
// anew) and the marks of what an overlay covers.
std::string LinesWith(const std::string& screen, const std::string& pattern) {
    std::istringstream in(screen);
    std::string kept;
    const std::regex wanted(pattern), number("^  [0-9]+\\) "), covered(" \\(covered\\)$");
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, wanted)) kept += std::regex_replace(std::regex_replace(line, number, "  "), covered, "") + "\n";
    return kept;
}

// savedump's text of a save with what moves between two starts masked: the clock times and the
// entity ids.
std::string MaskedDump(const std::string& file) {
    const TestSupport::ToolRun run = TestSupport::RunTool((BuildDir() / "tools" / "savedump" / "savedump").string() + " " + file);
    EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);
    const std::regex moving("^( *)(Id|myId|unitId|featureComponentId|[A-Za-z]*Time|[A-Za-z]*Timestamp): .*$");
    std::istringstream in(run.output);
    std::string masked;
    for (std::string line; std::getline(in, line);) masked += std::regex_replace(line, moving, "$1$2: *") + "\n";
    return masked;
}

// The first line where two texts part, with both sides; empty when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a), right(b);
    std::string x, y;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(left, x)), moreRight = static_cast<bool>(std::getline(right, y));
        if (!more && !moreRight) return {};
        if (more != moreRight || x != y) return "line " + std::to_string(line) + ": \"" + x + "\" against \"" + y + "\"";
    }
}

class FirstHourScriptTest : public ::testing::Test {
protected:
    TestSupport::ToolRun Vorlane(const std::string& script) {
        const std::string binary = (BuildDir() / "app" / "vorlane").string();
        return TestSupport::RunTool("VORLANE_BEGINNER_GUIDE=off " + binary + " --data " + TestSupport::DataDir() + " --save-dir " + saves.Path() +
                                    " --terminal --adverts watch --seed 7 --script " + script + " < /dev/null");
    }
    std::string SaveFile() const { return (fs::path(saves.Path()) / "SaveFile1.data").string(); }

    TestSupport::TempFolder saves{"vorlane-first-hour"};
    TestSupport::TempFolder scratch{"vorlane-first-hour-copy"};
};

TEST_F(FirstHourScriptTest, EveryStepShowsInTurnAndARestartKeepsTheState) {
    const TestSupport::ToolRun run = Vorlane(ScriptPath("first_hour.txt"));
    ASSERT_EQ(run.status, 0) << LastScreen(run.output);

    // Each step's mark on the screens, in the order the script meets them.
    struct Step {
        const char* what;
        const char* mark;
    };
    const Step steps[] = {
        {"a part drawn", "cell 4: Wheels level 1"},
        {"two engines merged", "new part: Engine level 2"},
        {"the workshop open", ") Workshop\n"},
        {"the races open", ") Race\n"},
        {"a new part's reward by advert", "> press Watch\n"},
        {"the stage picked", "Normal: UI_Stage\n  Pick your race\n  Rookie Streets"},
        {"a perfect start", "  GO\n  Perfect!\n"},
        {"the race won", "finished: you win"},
        {"the result's slot", "slot: "},
        {"the leaderboard", "Leaderboard"},
        {"back in the idle world", "Normal: UI_Main\n"},
        {"double income by advert", "> press Double income: advert\n"},
        {"the doubled income running", "  Double income\n  Running\n"},
        {"the chase offered", "chase offered: level 1, meter 100/100"},
        {"the chase entered from the map", "Chase: Night Run "},
        {"the chase won", "chase level 1 won"},
        {"the guide's quest claimed", "> press Claim\n"},
        {"the next quest", "  Quest\n  Draw parts (0/5)\n"},
        {"a part fitted after the race", "  frame Lv.9\n"},
        {"the turntable open", ") Wheel\n"},
        {"the day's free spin", "landed on slice "},
        {"the rating prompt", "Normal: UI_Rate\n  Enjoying the game?"},
    };
    size_t from = 0;
    for (const Step& step : steps) {
        const size_t at = run.output.find(step.mark, from);
        ASSERT_NE(at, std::string::npos) << step.what << " (\"" << step.mark << "\") after offset " << from;
        from = at;
    }
    // The answer closed the prompt, the spins and the advert paid.
    const std::string last = LastScreen(run.output);
    EXPECT_EQ(last.find("UI_Rate"), std::string::npos) << last;
    EXPECT_EQ(last.find("UI_LuckyTurntable"), std::string::npos) << last;
    EXPECT_NE(last.find("  Double income\n  Running\n"), std::string::npos) << last;
    EXPECT_NE(run.output.find("spins left 4/5"), std::string::npos);

    const std::string saved = (fs::path(scratch.Path()) / "first.data").string();
    fs::copy_file(SaveFile(), saved);
    const std::string restart = (fs::path(scratch.Path()) / "restart.txt").string();
    std::ofstream(restart) << "look\nquit\n";
    const TestSupport::ToolRun again = Vorlane(restart);
    ASSERT_EQ(again.status, 0) << LastScreen(again.output);
    const std::string back = LastScreen(again.output);
    EXPECT_EQ(KeptFigures(back), KeptFigures(last));
    for (const char* pattern : {"cell [0-9]+: ", "^  (frame|engine|wheels) Lv\\.", "^  Stage [0-9]+$|^  Downtown$", "^  Draw parts \\("}) {
        EXPECT_NE(LinesWith(last, pattern), "") << pattern << "\n" << last;
        EXPECT_EQ(LinesWith(back, pattern), LinesWith(last, pattern)) << pattern;
    }
    EXPECT_EQ(FirstDifference(MaskedDump(SaveFile()), MaskedDump(saved)), "");
}

} // namespace

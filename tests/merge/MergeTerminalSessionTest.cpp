// The board played through the terminal by control names: two draws, a merge, the merged part
// fitted to the car and another one sold.
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string Board = "UI_Merge/Panel/EG_MergeGridGroup/";
const std::string DrawButton = "UI_Merge/Panel/EG_Down/ES_ForgingBtn/ES_MoneyBtn/E_BuyButton";

std::string Part(int cell) { return Board + "ES_MergeGrid" + std::to_string(cell) + "/EG_Drop/ES_Item"; }
std::string Drop(int cell) { return Board + "ES_MergeGrid" + std::to_string(cell) + "/EG_Drop"; }

class MergeTerminalSessionTest : public ::testing::Test {
protected:
    // A fresh game each run, its random draws fixed by the seed.
    TestSupport::ToolRun Vorlane(const std::string& script, int seed) {
        const std::string path = (fs::path(folder.Path()) / "play.txt").string();
        std::ofstream(path) << script;
        fs::remove_all(saves.Path());
        fs::create_directories(saves.Path());
        const fs::path binary = fs::path(TestSupport::DataDir()).parent_path() / "app" / "vorlane";
        return TestSupport::RunTool("VORLANE_SEED=" + std::to_string(seed) + " " + binary.string() + " --data " + TestSupport::DataDir() +
                                    " --save-dir " + saves.Path() + " --script " + path + " < /dev/null");
    }
    // The screen as it stood after each command, in order (a command that changed nothing shows
    // the one before).
    static std::vector<std::string> Screens(const std::string& output) {
        std::vector<std::string> screens;
        std::string last;
        size_t at = output.find("\n> ");
        while (at != std::string::npos) {
            const size_t end = output.find("\n> ", at + 1);
            const std::string segment = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (segment.find("== frame") != std::string::npos) last = segment;
            screens.push_back(last);
            at = end;
        }
        return screens;
    }
    static std::vector<std::string> Levels(const std::string& screen) {
        std::vector<std::string> levels;
        const std::regex re("\\n  \\d+\\) (\\d+) \\(E_Item\\)");
        for (auto it = std::sregex_iterator(screen.begin(), screen.end(), re); it != std::sregex_iterator(); ++it)
            levels.push_back((*it)[1].str());
        return levels;
    }
    static long MoneyOf(const std::string& screen) {
        std::smatch m;
        return std::regex_search(screen, m, std::regex(", money (\\d+),")) ? std::stol(m[1].str()) : -1;
    }

    TestSupport::TempFolder saves{"vorlane-merge-saves"};
    TestSupport::TempFolder folder{"vorlane-merge-script"};
};

TEST_F(MergeTerminalSessionTest, DrawMergeFitAndSellByName) {
    const std::string script = "wait 1\n"
                               "press " + DrawButton + "\nwait 0.5\n"
                               "press " + DrawButton + "\nwait 0.5\n"
                               "drag " + Part(1) + " " + Drop(2) + "\nwait 1\n"
                               "drag " + Part(2) + " ES_Equipment/EG_Drop\nwait 2\n"
                               "press " + DrawButton + "\nwait 0.5\n"
                               "drag " + Part(1) + " UI_Merge/Panel/EG_Down/E_RecycleBin\n"
                               "quit\n";
    // Two draws give equal parts one time in three: the first seed that does plays the rest.
    TestSupport::ToolRun run;
    std::vector<std::string> screens;
    for (int seed : {5, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}) {
        run = Vorlane(script, seed);
        ASSERT_EQ(run.status, 0) << run.output;
        screens = Screens(run.output);
        ASSERT_GE(screens.size(), 12u) << run.output;
        ASSERT_EQ(Levels(screens[4]), (std::vector<std::string>{"1", "1"})) << "two draws\n" << screens[4];
        if (Levels(screens[6]) != std::vector<std::string>{"1", "1"}) break; // not swapped: merged
    }
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_EQ(Levels(screens[6]), (std::vector<std::string>{"2"})) << "merged\n" << screens[6];
    EXPECT_EQ(Levels(screens[8]), std::vector<std::string>{}) << "the cell empties\n" << screens[8];
    EXPECT_NE(screens[8].find("\n  Lv.2\n"), std::string::npos) << "the car's label shows the level\n" << screens[8];
    EXPECT_EQ(Levels(screens[10]), (std::vector<std::string>{"1"})) << screens[10];
    EXPECT_EQ(Levels(screens[11]), std::vector<std::string>{}) << screens[11];
    EXPECT_GT(MoneyOf(screens[11]), MoneyOf(screens[10])) << "the sale pays";
}

} // namespace

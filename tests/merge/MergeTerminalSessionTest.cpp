// The board played through the terminal by control names: two draws, a merge, the merged part
// fitted to the car and another one sold.
#include "TerminalSessionFixture.h"

#include <regex>
#include <string>
#include <vector>

namespace {

const std::string Board = "UI_Merge/Panel/EG_MergeGridGroup/";
const std::string DrawButton = "UI_Merge/Panel/EG_Down/ES_ForgingBtn/ES_MoneyBtn/E_BuyButton";

// The part is a child of the drop area, so a drag starts at Part of one cell and ends at Drop of
// another; an empty cell can still be a target.
std::string Part(int cell) { return Board + "ES_MergeGrid" + std::to_string(cell) + "/EG_Drop/ES_Item"; }
std::string Drop(int cell) { return Board + "ES_MergeGrid" + std::to_string(cell) + "/EG_Drop"; }

class MergeTerminalSessionTest : public MergeTest::TerminalSessionFixture {};

// Screens are indexed by command from 0: the second draw has settled at 4, the merge at 6, the
// fitting at 8, the third draw at 10 and the sale at 11. Adding or removing a script line shifts
// every index after it.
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
        // Unequal parts change places when dragged, which leaves two level 1 parts, so the next
        // seed is tried. If no seed merges, the last run falls through to the checks below and
        // fails there.
        if (Levels(screens[6]) != std::vector<std::string>{"1", "1"}) break; // not swapped: merged
    }
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_EQ(Levels(screens[6]), (std::vector<std::string>{"2"})) << "merged\n" << screens[6];
    EXPECT_EQ(Levels(screens[8]), std::vector<std::string>{}) << "the cell empties\n" << screens[8];
    // Any of the three kinds is accepted, because the seed decides which part was drawn.
    EXPECT_TRUE(std::regex_search(screens[8], std::regex("\\n  (frame|wheels|engine) Lv\\.2\\n")))
        << "the car's label shows the level\n" << screens[8];
    EXPECT_EQ(Levels(screens[10]), (std::vector<std::string>{"1"})) << screens[10];
    EXPECT_EQ(Levels(screens[11]), std::vector<std::string>{}) << screens[11];
    // Screen 10 is taken after the third draw was paid for, so the difference is the sale alone.
    EXPECT_GT(MoneyOf(screens[11]), MoneyOf(screens[10])) << "the sale pays";
}

} // namespace

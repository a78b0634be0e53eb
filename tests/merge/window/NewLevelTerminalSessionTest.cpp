// The new-part reward and the full board played through the terminal by control names: a merge
// into a part never seen, its button on the main screen, its advert claim that no advert answers
// and the plain no-thanks reward, then a full board's draw, the lack-of-grid window's advert that
// gives no free cell, and the next cell bought.
#include "../TerminalSessionFixture.h"

#include <regex>
#include <string>
#include <vector>

namespace {

const std::string Board = "UI_Merge/Panel/EG_MergeGridGroup/";
const std::string NewPartButton = "UI_Main/Panel/EG_NewPartBar/ES_NewPartBtn/E_Button";
const std::string WatchButton = "UI_MergeNewLevel/Panel/EG_DownArea/ES_AdGetBtn/E_AdGetButton";
const std::string GreyDrawButton = "UI_Merge/Panel/EG_Down/ES_ForgingBtn/ES_MoneyGrayBtn/E_MoneyGrayButton";
const std::string LackOfGridWatch = "UI_LackOfGrid/Panel/ES_AdGetBtn/E_AdGetButton";

std::string Part(int cell) { return Board + "ES_MergeGrid" + std::to_string(cell) + "/EG_Drop/ES_Item"; }
std::string Drop(int cell) { return Board + "ES_MergeGrid" + std::to_string(cell) + "/EG_Drop"; }
std::string BuyCell(int cell) { return Board + "ES_MergeGrid" + std::to_string(cell) + "/EG_NotUnlockGrid/ES_MoneyBtn/E_BuyButton"; }

class NewLevelTerminalSessionTest : public MergeTest::TerminalSessionFixture {
protected:
    // The lines a screen shows for one window, up to the next layer's heading.
    static std::string Section(const std::string& screen, const std::string& window) {
        size_t at = screen.find(": " + window + "\n");
        if (at == std::string::npos) at = screen.find(": " + window + " (covered)\n");
        if (at == std::string::npos) return {};
        const size_t begin = screen.find('\n', at) + 1;
        std::smatch m;
        const std::string rest = screen.substr(begin);
        return std::regex_search(rest, m, std::regex("\\n[A-Z][A-Za-z]*:")) ? rest.substr(0, m.position(0) + 1) : rest;
    }
    // An amount as the texts print it: "240", "1.2K".
    static double Amount(const std::string& text) {
        std::smatch m;
        if (!std::regex_match(text, m, std::regex("(\\d+(?:\\.\\d+)?)(K?)"))) return -1;
        return std::stod(m[1].str()) * (m[2].length() != 0 ? 1000 : 1);
    }
};

TEST_F(NewLevelTerminalSessionTest, MergeANewPartClaimItsRewardThenUnlockACellOnAFullBoard) {
    std::vector<std::string> steps = {"wait 1",
                                      // The new-part reward starts at the third forge level.
                                      "MergeLevelUpGrade", "MergeLevelUpGrade"};
    for (int i = 0; i < 4; ++i) steps.push_back("CreateItem 1001");
    steps.push_back("wait 0.5");
    const size_t merged = steps.size() + 1;
    steps.insert(steps.end(), {"drag " + Part(1) + " " + Drop(2), "wait 1"});
    const size_t opened = steps.size() + 1;
    steps.insert(steps.end(), {"press " + NewPartButton, "wait 1"});
    const size_t watched = steps.size() + 1;
    steps.insert(steps.end(), {"press " + WatchButton, "wait 1"});
    const size_t claimed = steps.size() + 1;
    steps.insert(steps.end(), {"press No thanks", "wait 2"});
    for (int i = 0; i < 8; ++i) steps.push_back("CreateItem 1001");
    steps.push_back("wait 1");
    const size_t full = steps.size() - 1;
    const size_t offered = steps.size() + 1;
    steps.insert(steps.end(), {"press " + GreyDrawButton, "wait 1"});
    const size_t refused = steps.size() + 1;
    steps.insert(steps.end(), {"press " + LackOfGridWatch, "wait 1"});
    steps.insert(steps.end(), {"press Close", "wait 1"});
    const size_t bought = steps.size() + 1;
    // The shipped board opens six cells: the seventh is the next to buy.
    steps.insert(steps.end(), {"press " + BuyCell(7), "wait 1"});
    const size_t drawn = steps.size();
    steps.insert(steps.end(), {"CreateItem 1001", "quit"});
    std::string script;
    for (const std::string& step : steps) script += step + "\n";

    // No advert is ever ready in this session.
    const TestSupport::ToolRun run = Vorlane(script, 5, "--adverts none");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> screens = Screens(run.output);
    ASSERT_GE(screens.size(), steps.size()) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

    // The merge makes a level-2 part never seen: its button stands on the main screen.
    EXPECT_EQ(Levels(screens[merged]), (std::vector<std::string>{"2", "1", "1"})) << screens[merged];
    EXPECT_NE(Section(screens[merged], "UI_Merge").find(": Frame level 2 (drag)\n"), std::string::npos) << "the part by kind and level\n"
                                                                                                   << screens[merged];
    EXPECT_TRUE(std::regex_search(Section(screens[merged], "UI_Main"), std::regex("\\n  \\d+\\) new part: Frame level 2\\n")))
        << "the new part's button with its kind and level\n" << screens[merged];

    // Its button opens the new-level window and goes; the window shows the pending reward.
    const std::string window = Section(screens[opened], "UI_MergeNewLevel");
    ASSERT_FALSE(window.empty()) << screens[opened];
    // The board under it says once that it is covered, not on each of its lines.
    EXPECT_NE(screens[opened].find("Normal: UI_Merge (covered)\n"), std::string::npos) << screens[opened];
    ASSERT_NE(Section(screens[opened], "UI_Merge").find(": Frame level 2 (drag)\n"), std::string::npos) << screens[opened];
    EXPECT_EQ(Section(screens[opened], "UI_Merge").find("(covered)"), std::string::npos) << screens[opened];
    EXPECT_EQ(Section(screens[opened], "UI_Main").find(") new part:"), std::string::npos) << "the button went\n" << screens[opened];
    // The weakest cells are the three empty ones, each shown by its own "?".
    const std::string empty = "\n  upgrade: an empty cell gets a part\n";
    size_t unknown = 0;
    for (size_t at = window.find(empty); at != std::string::npos; at = window.find(empty, at + 1)) ++unknown;
    EXPECT_EQ(unknown, 3u) << window;
    // Adverts are not removed: the claim is priced in an advert, beside the small no-thanks reward.
    EXPECT_NE(window.find(") Watch\n"), std::string::npos) << window;
    EXPECT_EQ(window.find(") Claim\n"), std::string::npos) << window;
    std::smatch small;
    ASSERT_TRUE(std::regex_search(window, small, std::regex("\\n  money ([0-9.]+K?)\\n"))) << window;
    const double noThanks = Amount(small[1].str());
    ASSERT_GT(noThanks, 0) << window;

    // No advert is ready: the advert claim grants nothing and the window stays.
    EXPECT_NE(Section(screens[watched], "UI_MergeNewLevel"), "") << screens[watched];
    EXPECT_EQ(Levels(screens[watched]), Levels(screens[opened])) << "no drawn part\n" << screens[watched];
    EXPECT_LT(MoneyOf(screens[watched]) - MoneyOf(screens[opened]), 20) << "nothing but idle income";

    // No thanks closes the window and pays its small reward; no part is drawn.
    EXPECT_EQ(Section(screens[claimed], "UI_MergeNewLevel"), "") << screens[claimed];
    EXPECT_EQ(Levels(screens[claimed]), (std::vector<std::string>{"2", "1", "1"})) << "nothing drawn\n" << screens[claimed];
    const double rise = static_cast<double>(MoneyOf(screens[claimed]) - MoneyOf(screens[watched]));
    EXPECT_GE(rise, noThanks) << "the no-thanks reward paid";
    EXPECT_LT(rise, noThanks + 20) << "and nothing more than idle income";

    // A full board: the draw's grey face opens the lack-of-grid window, whose free cell is
    // priced in an advert; with none ready the board stays full, and the cell is bought instead.
    EXPECT_NE(run.output.find("the merge board has no empty cell"), std::string::npos) << "the board filled";
    const size_t partsOnFullBoard = Levels(screens[full]).size();
    EXPECT_EQ(Section(screens[full], "UI_LackOfGrid"), "");
    const std::string lack = Section(screens[offered], "UI_LackOfGrid");
    ASSERT_FALSE(lack.empty()) << screens[offered];
    EXPECT_NE(lack.find(") Watch\n"), std::string::npos) << lack;
    EXPECT_EQ(lack.find(") Claim\n"), std::string::npos) << "no free cell\n" << lack;
    EXPECT_NE(Section(screens[refused], "UI_LackOfGrid"), "") << "the window stays\n" << screens[refused];
    EXPECT_EQ(Levels(screens[refused]).size(), partsOnFullBoard) << screens[refused];
    EXPECT_LT(MoneyOf(screens[bought]), MoneyOf(screens[refused])) << "the next cell is paid for";
    std::smatch made;
    ASSERT_TRUE(std::regex_search(screens[drawn], made, std::regex("\\nitem 1001 in cell (\\d+)\\n"))) << "room again\n" << screens[drawn];
    EXPECT_EQ(std::stoul(made[1].str()), partsOnFullBoard + 1) << "the next cell";
    EXPECT_EQ(Levels(screens[drawn]).size(), partsOnFullBoard + 1) << screens[drawn];
}

} // namespace

// The quests played at the terminal once the guides have ended: the guide's quest claimed, five
// draws for the next, the console's FinishQuest for the third, and the same quest and progress
// after a restart.
#include "merge/TerminalSessionFixture.h"

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

// Adds a second run on the same saves to the session fixture, and helpers that read the gems and
// the quest bar from a printed screen.
class QuestTerminalSessionTest : public MergeTest::TerminalSessionFixture {
protected:
    // The game again on the save folder the last run left.
    TestSupport::ToolRun Again(const std::string& script) {
        namespace fs = std::filesystem;
        const std::string path = (fs::path(folder.Path()) / "again.txt").string();
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete on disk before the game reads it.
        std::ofstream(path) << script;
        // The program is looked up beside the data folder: data in /x/data means /x/app/vorlane.
        const fs::path binary = fs::path(TestSupport::DataDir()).parent_path() / "app" / "vorlane";
        // The beginner guide is switched off through the environment, and the empty standard input
        // leaves the script as the source of commands.
        return TestSupport::RunTool("VORLANE_BEGINNER_GUIDE=off " + binary.string() + " --data " + TestSupport::DataDir() +
                                    " --save-dir " + saves.Path() + " --script " + path + " < /dev/null");
    }
    static bool Has(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }
    // Reads 120 out of ", gems 120,", and gives -1 for a screen without such a part.
    static int GemsOf(const std::string& screen) {
        std::smatch m;
        return std::regex_search(screen, m, std::regex(", gems (\\d+),")) ? std::stoi(m[1].str()) : -1;
    }
    // The main screen's lines of the quest bar: from its title to the end of the main screen.
    static std::string Bar(const std::string& screen) {
        const size_t from = screen.find("\n  Quest\n");
        if (from == std::string::npos) return {};
        const size_t end = screen.find("\nNormal: ", from);
        // Leaves out the line break on both sides. With the title found at 10 and the end at 50 it
        // takes 39 characters, 11 to 49. Without an end mark it takes the rest of the screen.
        return screen.substr(from + 1, end == std::string::npos ? std::string::npos : end - from - 1);
    }
};

TEST_F(QuestTerminalSessionTest, ClaimDrawClaimFinishClaimAndTheQuestSurvivesARestart) {
    // The screens are looked up by the place of their command in this list, so a command added or
    // removed shifts the numbers below. The draws are at 3, 5, 7, 9 and 11, FinishQuest is at 14
    // and the last wait at 19.
    std::vector<std::string> commands = {"wait 1", "Claim", "wait 0.5"};
    for (int i = 0; i < 5; ++i) commands.insert(commands.end(), {"draw a part", "wait 0.5"});
    commands.insert(commands.end(), {"Claim", "FinishQuest", "wait 0.5", "Claim", "wait 0.5", "raise income", "wait 0.5", "quit"});
    std::string script;
    for (const std::string& c : commands) script += c + "\n";
    const TestSupport::ToolRun run = Vorlane(script, 7);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    const std::vector<std::string> screens = Screens(run.output);
    // One screen for each command but quit, which ends the run.
    ASSERT_GE(screens.size(), commands.size() - 1) << run.output;
    auto after = [&](size_t command) -> const std::string& { return screens[command]; };

    // The dialog guide has ended: its quest is done and the finger points at its claim.
    const std::string& open = after(0);
    EXPECT_TRUE(Has(open, "\n  Quest\n  Finish the guide (1/1)\n")) << open;
    std::smatch claim;
    // The menu numbers are captured and not written down, as they depend on the rest of the menu.
    // What matters is that the finger names the same entry as the claim.
    ASSERT_TRUE(std::regex_search(open, claim, std::regex("\\n  (\\d+)\\) Claim\\n  gems 5\\n  guide: press (\\d+)\\) Claim\\n"))) << open;
    EXPECT_EQ(claim[1].str(), claim[2].str());

    const std::string& claimed = after(1);
    EXPECT_EQ(GemsOf(claimed), GemsOf(open) + 5);
    // The whole bar is compared, so a Claim entry left over from the first quest would show here.
    EXPECT_EQ(Bar(claimed), "  Quest\n  Draw parts (0/5)\n  progress 0%\n  money 500") << claimed;
    EXPECT_FALSE(Has(claimed, "guide:")) << "the finger goes with the first claim\n" << claimed;

    for (int draw = 1; draw <= 5; ++draw)
        EXPECT_TRUE(Has(after(1 + 2 * draw), "Draw parts (" + std::to_string(draw) + "/5)")) << after(1 + 2 * draw);
    const std::string& drawn = after(12);
    EXPECT_TRUE(Has(drawn, "Draw parts (5/5)\n  ")) << drawn;
    // The entry comes back once the quest is full, this time without the finger.
    EXPECT_TRUE(std::regex_search(drawn, std::regex("\\n  \\d+\\) Claim\\n  money 500\\n"))) << drawn;
    EXPECT_FALSE(Has(drawn, "guide:")) << drawn;

    const long money = MoneyOf(drawn);
    const std::string& second = after(13);
    // At least 500 more, because the player's income can add to the reward in the meantime.
    EXPECT_GE(MoneyOf(second), money + 500) << second;
    // A merge quest starts from the parts on the board, and what the five draws left there is not
    // fixed, so 0 to 3 are accepted.
    EXPECT_TRUE(std::regex_search(second, std::regex("\\n  Merge a level 3 body \\([0-3]/3\\)\\n"))) << second;
    EXPECT_TRUE(Has(after(14), "Merge a level 3 body (3/3)")) << "FinishQuest fills it\n" << after(14);
    EXPECT_TRUE(Has(after(15), ") Claim\n  gems 5\n")) << after(15);
    const std::string& third = after(16);
    // Compared with the screen from before FinishQuest, so filling the quest must give no gems of
    // its own.
    EXPECT_EQ(GemsOf(third), GemsOf(second) + 5);
    EXPECT_TRUE(Has(third, "Upgrade income (0/3)")) << third;
    const std::string& raised = after(19);
    EXPECT_TRUE(Has(raised, "Upgrade income (1/3)")) << raised;

    const TestSupport::ToolRun back = Again("wait 1\nquit\n");
    ASSERT_EQ(back.status, 0) << back.output;
    const std::vector<std::string> restarted = Screens(back.output);
    ASSERT_FALSE(restarted.empty()) << back.output;
    // The bar holds the text, the count, the share and the reward, so this one comparison covers
    // both the quest and its 1 of 3.
    EXPECT_EQ(Bar(restarted[0]), Bar(raised)) << "the same quest and progress\n" << restarted[0];
    EXPECT_EQ(GemsOf(restarted[0]), GemsOf(raised));
}

} // namespace

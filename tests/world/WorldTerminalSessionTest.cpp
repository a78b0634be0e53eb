// The world played through the terminal: taps on the car's speed-up control raise the shown
// income and speed, and the money of the quit is there at the next start.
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

class WorldTerminalSessionTest : public ::testing::Test {
protected:
    // Runs one whole session of the program. Each call overwrites the script but keeps the save
    // folder, so a later call continues the game of the one before.
    TestSupport::ToolRun Vorlane(const std::string& script) {
        const std::string path = (fs::path(folder.Path()) / "play.txt").string();
        // The unnamed stream closes at the end of this statement, so the script is complete on
        // disk before the program opens it.
        std::ofstream(path) << script;
        // The program is found beside the data folder: for a data folder build/data it is
        // build/app/vorlane.
        const fs::path binary = fs::path(TestSupport::DataDir()).parent_path() / "app" / "vorlane";
        // With an empty standard input the program cannot sit waiting for the keyboard.
        return TestSupport::RunTool(binary.string() + " --data " + TestSupport::DataDir() + " --save-dir " + saves.Path() +
                                    " --script " + path + " < /dev/null");
    }
    // Every number the pattern's group catches, in order.
    static std::vector<long> All(const std::string& text, const std::string& pattern) {
        // The pattern needs a group that catches digits; without one std::stol gets an empty text
        // and throws.
        std::vector<long> found;
        const std::regex re(pattern);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
            found.push_back(std::stol((*it)[1].str()));
        return found;
    }

    TestSupport::TempFolder saves{"vorlane-world-saves"};
    TestSupport::TempFolder folder{"vorlane-world-script"};
};

TEST_F(WorldTerminalSessionTest, TapsRaiseTheIncomeAndTheMoneyOfTheQuitComesBack) {
    std::string script = "wait 1\nlook\n";
    for (int i = 0; i < 10; ++i) script += "press E_SpeedUpBtn\n";
    script += "wait 0.5\nlook\nquit\n";
    TestSupport::ToolRun first = Vorlane(script);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("World:\n"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find(") speed up the car\n"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find(") drop: car (fits the part dropped here)\n"), std::string::npos) << first.output;
    const std::vector<long> incomes = All(first.output, "\\n  income (\\d+)/s\\n");
    // With a single reading, front and back would be the same number and the comparison would say
    // nothing about the taps.
    ASSERT_GE(incomes.size(), 2u) << first.output;
    EXPECT_GT(incomes.back(), incomes.front()) << "the taps raise the income per second";
    const std::vector<long> money = All(first.output, ", money (\\d+),");
    ASSERT_FALSE(money.empty()) << first.output;

    TestSupport::ToolRun second = Vorlane("look\nquit\n");
    ASSERT_EQ(second.status, 0) << second.output;
    const std::vector<long> after = All(second.output, ", money (\\d+),");
    ASSERT_FALSE(after.empty()) << second.output;
    // More money is allowed, since income can still be paid after the last reading of the first
    // session.
    EXPECT_GE(after.front(), money.back());
}

} // namespace

// A fresh game played at the terminal and read back with savedump: the board's fifty rows, the
// store with its perfect start, and the series with its chain and ladder; a second start keeps
// them all and makes no series car.
#include "cars/Unit.h"
#include "cars/UnitComponent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#include "race/RaceComponent.h"
#include "support/TableAssets.h"
#include "support/TerminalGame.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

using namespace Quarvel;
namespace fs = std::filesystem;

namespace {

// Counts matches, not lines: one pattern may span several lines through its \n parts and still
// counts once. The regex is a named local because the iterators point into it while they walk the
// text.
int Lines(const std::string& text, const std::string& pattern) {
    const std::regex line(pattern);
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), line), std::sregex_iterator()));
}

class RaceTerminalSessionTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    // Matters when a failed ASSERT leaves the test early with the front end still up; after
    // SaveDump it is already gone and the reset does nothing.
    void TearDown() override { front.reset(); }

    void Run(const std::string& line) {
        const TerminalFrontEnd::Result result = front->Execute(line);
        EXPECT_TRUE(result.ok) << line << ": " << result.why;
        Take();
    }
    // The front end goes first, then the game shuts down, and only then does the tool read the
    // save file. The caller must Start again before using Run or Cars.
    std::string SaveDump() {
        front.reset();
        game.Shutdown();
        const fs::path tool = fs::path(TestSupport::DataDir()).parent_path() / "tools" / "savedump" / "savedump";
        const TestSupport::ToolRun run = TestSupport::RunTool(tool.string() + " " + game.SaveFilePath());
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }
    // Car units of the current scene other than the player's.
    int Cars() {
        EntityScene* current = CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1));
        int n = 0;
        // A missing child map counts as no cars, and children that are not units are passed over.
        if (const ChildMap* units = UnitComponentSystem::Require(*current, "Cars").ChildrenOrNull())
            for (Entity* child : *units)
                if (auto* unit = dynamic_cast<Unit*>(child); unit != nullptr && unit->unitType == UnitType::Car) ++n;
        return n;
    }
    void Expect(const std::string& dump) {
        // The counts are exact, so rows made twice by a second start would fail here just as lost
        // ones would.
        EXPECT_EQ(Lines(dump, R"(\]: Rank \(tag 9063\)\n)"), 50) << dump;
        EXPECT_EQ(Lines(dump, R"(RankingComponent \(tag 9062\)\n)"), 1);
        EXPECT_EQ(Lines(dump, R"(InGameStoreComponent \(tag 2011\)\n *componentsDB: 6 entities\n)"), 1) << dump;
        // The pattern ties the lines together in order, at whatever indentation: entry 4 must hold
        // exactly one feature, and that feature must carry config id 13.
        EXPECT_EQ(Lines(dump, R"(\[4\]: PerfectStartComponent \(tag 2026\)\n)"
                              R"( *componentsDB: 1 entity\n *\[0\]: WrapFeatureComponent \(tag 1005\)\n *componentsDB: null\n *configId: 13\n)"),
                  1)
            << dump;
        EXPECT_EQ(Lines(dump, R"(RaceComponent \(tag 9049\)\n)"), 1);
        EXPECT_EQ(Lines(dump, R"(\]: Race \(tag 9050\)\n)"), 1);
        EXPECT_EQ(Lines(dump, R"(RaceRankComponent \(tag 9051\)\n)"), 1);
        EXPECT_EQ(Lines(dump, R"(\]: RaceRank \(tag 9052\)\n)"), 2);
    }
};

TEST_F(RaceTerminalSessionTest, AFreshGameSavesTheBoardTheStoreAndTheSeriesAndASecondStartKeepsThem) {
    ASSERT_TRUE(Start());
    Take();
    // Taken straight after the start, before any waiting, so that it compares with the second
    // count, which is taken at the same point.
    const int cars = Cars();
    Run("wait 2");
    Expect(SaveDump());
    ASSERT_TRUE(Start());
    EXPECT_EQ(Cars(), cars) << "no series car at the second start";
    Run("wait 2");
    Expect(SaveDump());
}

} // namespace

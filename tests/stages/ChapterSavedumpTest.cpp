// savedump lists the saved chapter tree: two chapters, eight stages, 24 sub-stages and the gate.
#include "StagesTestSupport.h"

#include "platform/FileStore.h"
#include "support/TableAssets.h"
#include "support/ToolRun.h"

#include <filesystem>
#include <regex>
#include <string>

using namespace Quarvel;
using namespace StagesTest;
namespace fs = std::filesystem;

namespace {

// Opens the race gate in a running game, shuts the game down, runs the savedump tool on the save
// file and checks the printed text. The number of regex matches in that text stands for the number
// of saved entities of each type.
int Lines(const std::string& text, const std::regex& line) {
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), line), std::sregex_iterator()));
}

using ChapterSavedumpTest = StagesFixture;

TEST_F(ChapterSavedumpTest, TheSaveListsTheTreeAndTheOpenGate) {
    ASSERT_TRUE(ChapterComponentSystem::Activate(Chapters(), 1000));
    game.Shutdown();
    const fs::path tool = fs::path(TestSupport::DataDir()).parent_path() / "tools" / "savedump" / "savedump";
    const TestSupport::ToolRun run = TestSupport::RunTool(tool.string() + " " + game.SaveFilePath());
    ASSERT_EQ(run.status, 0) << run.output;
    // The bracket before the name and the tag after it pin the whole name, so SubStage and
    // StageComponent lines do not count as Stage.
    EXPECT_EQ(Lines(run.output, std::regex(R"(\]: Chapter \(tag 9058\)\n)")), 2) << run.output;
    EXPECT_EQ(Lines(run.output, std::regex(R"(\]: StageComponent \(tag 9059\)\n)")), 2);
    EXPECT_EQ(Lines(run.output, std::regex(R"(\]: Stage \(tag 9060\)\n)")), 8);
    EXPECT_EQ(Lines(run.output, std::regex(R"(\]: SubStage \(tag 9061\)\n)")), 24);
    // One pattern spans consecutive lines, so the order of the printed fields matters too; only
    // the entity's Id may be any number.
    EXPECT_TRUE(std::regex_search(run.output, std::regex(R"(ChapterComponent \(tag 9057\)\n *componentsDB: 1 entity\n *\[0\]: )"
                                                         R"(WrapFeatureComponent \(tag 1005\)\n *componentsDB: null\n *configId: 5\n *)"
                                                         R"(childrenDB: null\n *Id: \d+\n *active: true\n *currentChapterId: 1\n)")))
        << run.output;
}

} // namespace

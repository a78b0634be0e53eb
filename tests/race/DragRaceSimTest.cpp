// dragrace_sim as a person runs it: golden summaries for two seeds and three policies, a changed
// summary named by its first differing line, and bad options refused with the usage.
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the dragrace_sim program as a separate process and judges it by exit status and printed
// text. Sim finds the binary beside the data folder's parent, Golden finds the stored summaries in
// the source tree, and SimRun joins the program, its data folder and a test's own options. Status
// 0 means the summary matched or none was asked for, 1 that it differed from the golden file, and
// 2 that the options were refused.
std::string Sim() { return (fs::path(TestSupport::DataDir()).parent_path() / "tools" / "dragrace_sim" / "dragrace_sim").string(); }
std::string Golden(const std::string& name) { return TestSupport::SourceDir() + "/tests/race/golden/" + name; }
std::string SimRun(const std::string& args) { return Sim() + " --data " + TestSupport::DataDir() + " " + args; }

TEST(DragRaceSim, GoldenSummariesForTwoSeedsAndThreePolicies) {
    for (const char* seed : {"1", "7"}) {
        for (const char* policy : {"green-centre", "orange", "red"}) {
            const std::string golden = Golden(std::string("seed") + seed + "_" + policy + ".txt");
            SCOPED_TRACE(golden);
            const TestSupport::ToolRun run =
                TestSupport::RunTool(SimRun(std::string("--sub-stage 1 --races 2 --seed ") + seed + " --shift " + policy + " --golden " + golden));
            EXPECT_EQ(run.status, 0) << run.output;
        }
    }
}

// Alters a copy of a golden file instead of the simulator, so the run itself stays correct and the
// comparison has to fail. No shift policy is given, so the default one must produce the same lines
// as the green-centre summary up to the changed one.
TEST(DragRaceSim, ChangedSummaryNamesItsFirstDifferingLine) {
    std::ifstream in(Golden("seed1_green-centre.txt"));
    std::stringstream text;
    text << in.rdbuf();
    std::string body = text.str();
    // The two leading spaces belong to the summary's line and are kept in the replacement, which
    // leaves the winner's name as the only difference.
    const std::string winner = "  winner player";
    const size_t at = body.find(winner);
    ASSERT_NE(at, std::string::npos);
    body.replace(at, winner.size(), "  winner opponent");
    TestSupport::TempFolder folder{"vorlane-dragrace"};
    const std::string changed = (fs::path(folder.Path()) / "changed.txt").string();
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // tool reads it.
    std::ofstream(changed) << body;
    const TestSupport::ToolRun run = TestSupport::RunTool(SimRun("--sub-stage 1 --races 2 --seed 1 --golden " + changed));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("expected:   winner opponent"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("got:        winner player"), std::string::npos) << run.output;
}

TEST(DragRaceSim, BadOptionsGiveTheUsage) {
    const char* cases[] = {
        "--shift blue", "--launch", "--races 0", "--seed x", "--sub-stage 99", "--sub-stage one", "--part-level 99", "--frobnicate",
    };
    // Each entry is a run of its own, so one accepted option cannot hide behind another that is
    // refused.
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const TestSupport::ToolRun run = TestSupport::RunTool(SimRun(args));
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find("usage: dragrace_sim"), std::string::npos) << run.output;
    }
}

TEST(DragRaceSim, EveryStageFallsToGoodShiftsAndBeatsRedOnesAtItsPartLevel) {
    // Stage k's three sub-stages at part level k.
    for (int stage = 1; stage <= 8; ++stage) {
        // Three sub-stages belong to each stage: stage 3 covers (3 - 1) * 3 + 1 = 7 up to 9.
        for (int sub = (stage - 1) * 3 + 1; sub <= stage * 3; ++sub) {
            SCOPED_TRACE(testing::Message() << "sub-stage " << sub);
            const std::string common = "--sub-stage " + std::to_string(sub) + " --part-level " + std::to_string(stage) + " --races 20";
            const TestSupport::ToolRun good = TestSupport::RunTool(SimRun(common + " --shift green-centre"));
            const TestSupport::ToolRun bad = TestSupport::RunTool(SimRun(common + " --shift red"));
            // On failure only the last line is printed. The search starts two characters from the
            // end to step over the closing newline.
            EXPECT_NE(good.output.find(": 20 of 20 (100%)"), std::string::npos) << good.output.substr(good.output.rfind('\n', good.output.size() - 2));
            EXPECT_NE(bad.output.find(": 0 of 20 (0%)"), std::string::npos) << bad.output.substr(bad.output.rfind('\n', bad.output.size() - 2));
        }
    }
}

} // namespace

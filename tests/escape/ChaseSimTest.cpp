// chase_sim as a person runs it: a scripted chase against its golden log byte for byte, a seed
// played twice alike, a changed log named by its first differing line, repeated runs with their
// summary, and bad flags and input lines named with status 2.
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

// Found from the data folder: the tool is expected under tools, beside that folder.
std::string Sim() { return (fs::path(TestSupport::DataDir()).parent_path() / "tools" / "chase_sim" / "chase_sim").string(); }
// Scripts and golden logs are read from the source tree, not from the build.
std::string Source(const std::string& path) { return TestSupport::SourceDir() + "/tests/escape/" + path; }
// The data folder is passed explicitly, so the result does not hang on the working directory.
std::string SimRun(const std::string& args) { return Sim() + " --data " + TestSupport::DataDir() + " " + args; }
// The level, seed and script that belong to the golden log; changing one of them means a different
// log.
const std::string Steer = "--level 1 --seed 7 --input " + Source("sims/steer.txt");

TEST(ChaseSim, AScriptedChaseMatchesItsGoldenLogByteForByte) {
    const TestSupport::ToolRun run = TestSupport::RunTool(SimRun(Steer + " --golden " + Source("golden/level1_seed7_steer.txt")));
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(ChaseSim, OneSeedPlaysAlikeTwiceAndAnotherSeedOtherwise) {
    const TestSupport::ToolRun first = TestSupport::RunTool(SimRun("--level 2 --seed 11"));
    const TestSupport::ToolRun second = TestSupport::RunTool(SimRun("--level 2 --seed 11"));
    const TestSupport::ToolRun other = TestSupport::RunTool(SimRun("--level 2 --seed 12"));
    ASSERT_EQ(first.status, 0) << first.output;
    // The whole output is compared, so a single run may not print anything that varies between
    // runs, such as wall time.
    EXPECT_EQ(first.output, second.output);
    EXPECT_NE(first.output, other.output);
    // Two equal outputs prove little if both broke off early; these lines show that the chase
    // reached its finish and paid.
    EXPECT_NE(first.output.find("finish, score"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("pay-out:"), std::string::npos);
}

TEST(ChaseSim, AChangedLogIsNamedByItsFirstDifferingLine) {
    std::ifstream in(Source("golden/level1_seed7_steer.txt"));
    std::stringstream text;
    text << in.rdbuf();
    std::string body = text.str();
    const size_t at = body.find("pay-out:");
    // Without the phrase, replace would throw on the missing position instead of reporting a plain
    // failure.
    ASSERT_NE(at, std::string::npos);
    // 8 is the length of "pay-out:". The first occurrence is changed, so everything before it
    // still matches.
    body.replace(at, 8, "paid:");
    TestSupport::TempFolder folder{"vorlane-chase"};
    const std::string changed = (fs::path(folder.Path()) / "changed.txt").string();
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // tool reads it.
    std::ofstream(changed) << body;
    const TestSupport::ToolRun run = TestSupport::RunTool(SimRun(Steer + " --golden " + changed));
    // A log that differs ends with 1, apart from the 2 of bad flags or input.
    EXPECT_EQ(run.status, 1) << run.output;
    // Expected quotes the golden file, here the edited one; got quotes the run.
    EXPECT_NE(run.output.find("expected: paid:"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("got:      pay-out:"), std::string::npos) << run.output;
}

TEST(ChaseSim, RepeatedRunsPrintPlacesTheMeanScoreAndTheirSpeed) {
    // Seeds count up from the one given: runs 1, 2 and 3 play seeds 3, 4 and 5.
    const TestSupport::ToolRun run = TestSupport::RunTool(SimRun("--level 1 --seed 3 --runs 3"));
    ASSERT_EQ(run.status, 0) << run.output;
    // Only fixed wording is looked for, as the speed differs from run to run.
    for (const char* part : {"run 1 seed 3: place ", "run 3 seed 5: place ", "mean score ", " per wall second"})
        EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;
}

TEST(ChaseSim, BadFlagsAndInputLinesAreNamed) {
    TestSupport::TempFolder folder{"vorlane-chase"};
    // Writes a script and returns its path. It is called while the cases below are being built, so
    // the folder has to exist before them and outlast the loop.
    auto script = [&](const char* name, const char* text) {
        const std::string path = (fs::path(folder.Path()) / name).string();
        std::ofstream(path) << text;
        return path;
    };
    const struct {
        std::string args;
        std::string named;
    } cases[] = {
        {"--level 9", "no chase level 9"},
        {"--level x", "bad number for --level: x"},
        {"--seed", "missing value for --seed"},
        {"--runs 0", "bad number for --runs: 0"},
        {"--frobnicate 1", "unknown option: --frobnicate"},
        {"--input /nonexistent/steer.txt", "cannot read /nonexistent/steer.txt"},
        {"--input " + script("a.txt", "3 lane 0\n4 drift\n"), "a.txt:2: expected \"T lane F\" or \"T speedup\""},
        {"--input " + script("b.txt", "3 lane 2\n"), "b.txt:1: lane wants a share from 0 to 1, not '2'"},
        {"--input " + script("c.txt", "5 speedup\n# a note\n4 speedup\n"), "c.txt:3: time 4 goes back"},
        {"--input " + script("d.txt", "soon speedup\n"), "d.txt:1: bad time 'soon'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const TestSupport::ToolRun run = TestSupport::RunTool(SimRun(c.args));
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
        // The usage text is expected along with the particular complaint, for a bad script as well
        // as for a bad flag.
        EXPECT_NE(run.output.find("usage: chase_sim"), std::string::npos) << run.output;
    }
}

} // namespace

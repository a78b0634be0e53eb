// The guide tables' rules: each broken one on a copy of the shipped sources is named by the
// generator with its file, table, row and field.
#include "support/TableAssets.h"
#include "support/TablegenRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Breaks the guide's table sources one edit at a time and expects the table generator to report
// each break. A case names a source file, the text to replace, the replacement and the message
// that must appear, and ExpectEditNamed does the run and the comparison. A second test checks the
// unedited sources, so a generator that rejected everything would not pass.
TEST(BeginnerGuideTableRules, EachBrokenRuleIsNamedWithItsPlace) {
    // The search text has to match the shipped JSON exactly, so reformatting or renumbering those
    // files means updating these rows too. For example, cutting [1001, 1] down to [1001] leaves
    // BG1001_Step1 one value where it reads two, and the message states both counts.
    const TestSupport::SourceEdit cases[] = {
        {"tbbeginnerguide.json", "\"Script\": \"BG1001\"", "\"Script\": \"BG1002\"",
         "TbBeginnerGuide, row 1 (Id 1), field Script: no guide handler is registered as \"BG1002\" (there is BG1001)"},
        {"tbbeginnerguide.json", "\"StepId\": 1}", "\"StepId\": 1},\n    {\"Id\": 2, \"Script\": \"BG1001\", \"Params\": [], \"StepId\": 1}",
         "TbBeginnerGuide, row 2 (Id 2), field Id: at most one guide row"},
        {"tbbeginnerguidestep.json", "\"Script\": \"BG1001_Step8\"", "\"Script\": \"BG1001\"",
         "TbBeginnerGuideStep, row 8 (Id 8), field Script: no step handler is registered as \"BG1001\""},
        {"tbbeginnerguidestep.json", "\"Params\": [1001, 1]", "\"Params\": [1001]",
         "TbBeginnerGuideStep, row 1 (Id 1), field Params: BG1001_Step1 reads 2 parameters, the row has 1"},
        {"tbbeginnerguidestep.json", "\"Params\": [1002, 1, 2]", "\"Params\": [1002, 1]",
         "row 7 (Id 7), field Params: BG1001_Step7 reads 3 parameters, the row has 2"},
        {"tbbeginnerguidestep.json", "\"Params\": [1001, 1]", "\"Params\": [1099, 1]",
         "row 1 (Id 1), field Params: BG1001_Step1's Params[0] names part 1099, which has no TbItem row"},
        {"tbbeginnerguidestep.json", "\"Params\": [1, 1001]", "\"Params\": [99, 1001]",
         "row 5 (Id 5), field Params: BG1001_Step5's Params[0] names cell 99, which has no TbMergeGrid row"},
        {"tbbeginnerguidestep.json", "\"Params\": [1002, 1, 2]", "\"Params\": [1002, 1, 42]",
         "row 7 (Id 7), field Params: BG1001_Step7's Params[2] names cell 42"},
        {"tbbeginnerguidestep.json", "\"Params\": [2]}", "\"Params\": [0]}",
         "row 4 (Id 4), field Params: BG1001_Step4's Params[0] is an income level of at least 1, is 0"},
        {"tbbeginnerguidestep.json", "\"Script\": \"BG1001_Step9\", \"Params\": [1002]", "\"Script\": \"BG1001_Step9\", \"Params\": [9001]",
         "row 9 (Id 9), field Params: BG1001_Step9's Params[0] names part 9001 to fit, which has no TbEquipment row"},
    };
    for (const TestSupport::SourceEdit& edit : cases) TestSupport::ExpectEditNamed(edit);
}

TEST(BeginnerGuideTableRules, TheShippedSourcesPass) {
    // Status 0 means that the sources were accepted. The tool's output is attached, so a failure
    // shows which rule was broken.
    const TestSupport::ToolRun run = TestSupport::CheckTableSources(std::filesystem::path(TestSupport::SourceDir()) / "data" / "tables");
    EXPECT_EQ(run.status, 0) << run.output;
}

} // namespace

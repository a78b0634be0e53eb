// The symbol table's check: each broken rule of a shipped row is named with its place.
#include "support/TablegenRun.h"

#include <gtest/gtest.h>

namespace {

// Applies one text edit at a time to the shipped JSON through the TablegenRun helpers and expects
// the table check to report the message listed beside it. The second test runs the same check on
// the untouched sources and expects it to pass.
TEST(TigerMachineTable, EachBrokenRuleIsNamedWithItsPlace) {
    const char* file = "tbtigermachine.json";
    // Each entry holds the file, the text to find, its replacement and the expected message.
    // Turning Index 4 into 3 stays in range but collides with an earlier row, while 5 leaves the
    // range 0 to 4, so the two rules are told apart.
    const TestSupport::SourceEdit edits[] = {
        {file, "\"Index\": 4,", "\"Index\": 3,", "TbTigerMachine, row 5 (Id 5), field Index: Index 3 is an earlier row's"},
        {file, "\"Index\": 4,", "\"Index\": 5,", "TbTigerMachine, row 5 (Id 5), field Index: must be 0 to 4"},
        {file, "\"Index\": 0,", "\"Index\": -1,", "TbTigerMachine, row 1 (Id 1), field Index: must be 0 to 4"},
        {file, "\"Weight\": 40,", "\"Weight\": -40,", "TbTigerMachine, row 1 (Id 1), field Weight"},
        {file, "\"EscapeAdWeight\": 25,", "\"EscapeAdWeight\": -1,", "TbTigerMachine, row 2 (Id 2), field EscapeAdWeight"},
        {file, "\"DoubleReward\": 5.0,", "\"DoubleReward\": -5.0,", "TbTigerMachine, row 2 (Id 2), field DoubleReward"},
        {file, "\"TripleReward\": 800.0,", "\"TripleReward\": -1.0,", "TbTigerMachine, row 3 (Id 3), field TripleReward"},
        {file, "\"RewardType\": \"SaiBi\"", "\"RewardType\": \"Money\"", "no row of RewardType SaiBi"},
        {file, "\"RewardType\": \"Score\"", "\"RewardType\": \"Mul\"", "no row of RewardType Score"},
        {file, "\"Icon/Slot/None\"", "\"Slot/None\"", "TbTigerMachine, row 1 (Id 1), field IconPath: the asset key \"Slot/None\" is not in the key table"},
    };
    for (const TestSupport::SourceEdit& edit : edits) TestSupport::ExpectEditNamed(edit);
}

TEST(TigerMachineTable, ShippedTablePasses) {
    const TestSupport::ToolRun run = TestSupport::CheckTableSources(std::filesystem::path(TestSupport::SourceDir()) / "data" / "tables");
    EXPECT_EQ(run.status, 0) << run.output;
}

} // namespace

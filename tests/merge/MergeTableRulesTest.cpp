// The merge tables' rules across tables: each broken rule on a copy of the shipped sources is
// named by the generator with its file, table, row and field.
#include "support/TableAssets.h"
#include "support/TablegenRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using TestSupport::ToolRun;

// Runs the generator's check on a source folder and hands back its exit status together with its
// output.
ToolRun Check(const fs::path& sources) { return TestSupport::CheckTableSources(sources); }

using TestSupport::SourceEdit;

// A rule may be broken in one row or table and reported at another. Setting cell 9 to group 3 gets
// row 10 named, since that cell then steps back to group 2; ending the chain at cell 19 gets cell
// 20 named as unreachable; and closing the first group is reported against the cell table.
TEST(MergeTableRules, EachBrokenRuleIsNamedWithItsPlace) {
    // Each entry gives the file, the text to replace, its replacement and the message expected.
    // Where a field alone would not single out a row, the text includes the neighbouring Id lines
    // with their line breaks and indentation, so reformatting or renumbering the shipped sources
    // means updating these entries. Numbers in the messages follow from the edit: ItemCondition 6
    // at level 7 gives 7 + 6 = 13, a level without base parts. Part 1001 is tried with 1003, which
    // skips a level, and with 2002, which changes the kind; both break the same rule.
    const SourceEdit cases[] = {
        {"tbmergegrid.json", "\"AutoUnlock\": true", "\"AutoUnlock\": false",
         "tbmergegrid.json: TbMergeGrid, row 1 (Id 1), field UnlockInfo.AutoUnlock: the first cell of the chain opens automatically"},
        {"tbmergegrid.json", "\"Id\": 8,\n      \"NextId\": 9,\n      \"UnlockInfo\": {\"PreUnlockId\": 0, \"AutoUnlock\": false",
         "\"Id\": 8,\n      \"NextId\": 9,\n      \"UnlockInfo\": {\"PreUnlockId\": 0, \"AutoUnlock\": true",
         "row 8 (Id 8), field UnlockInfo.AutoUnlock: automatic cells come first on the chain"},
        {"tbmergegridgroup.json", "\"AutoUnlock\": true", "\"AutoUnlock\": false",
         "TbMergeGrid, row 1 (Id 1), field GroupId: an automatic cell lies in an automatic group"},
        {"tbmergegrid.json", "\"Id\": 19,\n      \"NextId\": 20", "\"Id\": 19,\n      \"NextId\": 0",
         "TbMergeGrid, row 20 (Id 20), field Id: the cell is not on its chain"},
        {"tbmergegridgroup.json", "\"Id\": 4,\n      \"NextId\": 0", "\"Id\": 4,\n      \"NextId\": 1",
         "TbMergeGridGroup, row 4 (Id 4), field NextId: the chain loops"},
        {"tbmergegrid.json", "\"GroupId\": 2\n    },\n    {\n      \"Id\": 10,", "\"GroupId\": 3\n    },\n    {\n      \"Id\": 10,",
         "TbMergeGrid, row 10 (Id 10), field GroupId: the cells follow the groups in the order of the group chain"},
        {"tbmergegridgroup.json", "\"PreUnlockId\": 2", "\"PreUnlockId\": 1",
         "TbMergeGridGroup, row 3 (Id 3), field UnlockInfo.PreUnlockId: a group names its predecessor on the chain, 2"},
        {"tbmergegrid.json", "\"Type\": \"Money\", \"Value\": 150", "\"Type\": \"Gem\", \"Value\": 150",
         "TbMergeGrid, row 7 (Id 7), field UnlockInfo.Currency.Type: an unlock is priced in money or not at all"},
        {"tbmergeconfig.json", "\"ZeroForgingCost\": 10", "\"ZeroForgingCost\": -1",
         "TbMergeConfig, row 1, field ZeroForgingCost: is -1; a price or an amount must be 0 or more"},
        {"tbmergeconfig.json", "\"ForgingdAddValue\": 1.04", "\"ForgingdAddValue\": 0",
         "field ForgingdAddValue: is 0; it must be above 0"},
        {"tbmergeconfig.json", "\"ForgingModAddValue\": 1.12", "\"ForgingModAddValue\": -1.12",
         "field ForgingModAddValue: is -1.12; it must be above 0"},
        {"tbmergeconfig.json", "\"RecycleMul\": 0.5", "\"RecycleMul\": 1", "field RecycleMul: the recycle share lies in [0, 1)"},
        {"tbmergeconfig.json", "\"NewLevelItemRewardCount\": 3", "\"NewLevelItemRewardCount\": 0",
         "field NewLevelItemRewardCount: a claim upgrades at least 1 cell"},
        {"tbmerge.json", "{\"Id\": 1001, \"MergeItemId\": 1002}", "{\"Id\": 1001, \"MergeItemId\": 1003}",
         "tbmerge.json: TbMerge, row 1 (Id 1001), field MergeItemId: a merge result is its part's kind one level up"},
        {"tbmerge.json", "{\"Id\": 1001, \"MergeItemId\": 1002}", "{\"Id\": 1001, \"MergeItemId\": 2002}",
         "TbMerge, row 1 (Id 1001), field MergeItemId: a merge result is its part's kind one level up"},
        {"tbmerge.json", "{\"Id\": 1012, \"MergeItemId\": 0},", "{\"Id\": 1012, \"MergeItemId\": 0},\n    {\"Id\": 9001, \"MergeItemId\": 0},",
         "TbMerge, row 13 (Id 9001), field Id: a merged id has an equipment row"},
        {"tbmerge.json", "    {\"Id\": 2003, \"MergeItemId\": 2004},\n", "",
         "TbEquipment, row 21 (Id 2003), field Id: a base part below its kind's top has a TbMerge row"},
        {"tbmergelevel.json", "{\"Level\": 1, \"ItemCondition\": 0}", "{\"Level\": 2, \"ItemCondition\": 0}",
         "TbMergeLevel, field Level: a row applies at level 1 or below"},
        {"tbmergelevel.json", "{\"Level\": 7, \"ItemCondition\": -3}", "{\"Level\": 7, \"ItemCondition\": 6}",
         "TbMergeLevel, row 4 (Level 7), field ItemCondition: a car at level 7 draws level 13, which has no base parts"},
        {"tbitemconfig.json", "\"BaseEquipmentList\": [\"Frame\", \"Engine\", \"Wheels\"]",
         "\"BaseEquipmentList\": [\"Frame\", \"Engine\", \"Wheels\", \"RearWing\"]",
         "TbItemConfig, row 1, field BaseEquipmentList: the base kind RearWing has no merge line"},
    };
    // All the edits run in one test, each as a case of its own holding a single change, so a
    // message can be traced to the rule that was broken.
    for (const SourceEdit& edit : cases) TestSupport::ExpectEditNamed(edit);
}

// The baseline for the cases above: the unedited sources break no rule, so the messages expected
// there come from the edits. It also fails when a change to the shipped tables breaks a rule.
TEST(MergeTableRules, TheShippedSourcesPass) {
    const ToolRun run = Check(fs::path(TestSupport::SourceDir()) / "data" / "tables");
    // The generator's output is attached, so a failure names the offending row without a second
    // run.
    EXPECT_EQ(run.status, 0) << run.output;
}

} // namespace

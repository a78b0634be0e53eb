// The rules of the parts-store tables across tables: each broken rule on a copy of the shipped
// sources is named by the generator with its file, table, row and field.
#include "support/TablegenRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the table generator on copies of the shipped store sources, each with one piece of text
// replaced, and checks that it fails and names the broken rule. The case table gives the file, the
// text to find, its replacement and the message parts; the loop passes them to CheckEditedSources
// and searches the captured output. A last run replaces text by itself, so it shows that the
// tables pass when nothing is changed.
struct EditCase {
    const char* file;
    const char* from;
    const char* to;
    std::vector<const char*> expected;
};

TEST(StoreTableRules, EachBrokenRuleIsNamedWithItsPlace) {
    // Messages are matched as substrings, so one may start at "(Id 501)", and one edit may break
    // two rules. Part 1001 is a Frame, which is never sold, and it also sits on page 5, which
    // sells RearWing. Starting a chain at 101 instead of 201 puts item 101 on two pages and leaves
    // 201 on none.
    const EditCase cases[] = {
        {"tbequipstoreitem.json", "\"Type\": \"Equipment\", \"Image\": \"Icon/Reward/Equipment\", \"Count\": 1, \"Param\": 8101",
         "\"Type\": \"Gem\", \"Image\": \"Icon/Reward/Equipment\", \"Count\": 1, \"Param\": 8101",
         {"TbEquipStoreItem, row 1 (Id 101), field Rewards[0].Type: a store item's first reward is of kind Equipment, not Gem"}},
        {"tbequipstoreitem.json", "\"Param\": 4001", "\"Param\": 9001",
         {"TbEquipStoreItem, row 11 (Id 501), field Rewards[0].Param: part 9001 needs both a TbEquipment and a TbItem row"}},
        {"tbequipstoreitem.json", "\"Param\": 4001", "\"Param\": 1001",
         {"(Id 501), field Rewards[0].Param: part 1001 is of the base kind Frame, which the store never sells",
          "(Id 501), field Rewards[0].Param: part 1001 is of kind Frame, but page 5 (RearWingPage) sells RearWing"}},
        {"tbequipstoreitem.json", "\"Param\": 4002", "\"Param\": 5002",
         {"TbEquipStoreItem, row 12 (Id 502), field Rewards[0].Param: part 5002 is of kind Exhaust, but page 5 "
          "(RearWingPage) sells RearWing"}},
        {"tbequipstorepage.json", "\"ItemStartId\": 201", "\"ItemStartId\": 101",
         {"TbEquipStoreItem, row 1 (Id 101), field Id: the item is in the chains of pages 1 and 2; it sits in one page",
          "TbEquipStoreItem, row 5 (Id 201), field Id: the item is in no page's chain, so it is never offered"}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.to);
        const TestSupport::ToolRun run = TestSupport::CheckEditedSources(c.file, c.from, c.to);
        EXPECT_EQ(run.status, 1) << run.output;
        for (const char* expected : c.expected) EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
    }
    // The pages 1 to 4 may mix kinds: paints and decals share the first page.
    const TestSupport::ToolRun shipped = TestSupport::CheckEditedSources("tbequipstoreitem.json", "\"Id\": 101", "\"Id\": 101");
    EXPECT_EQ(shipped.status, 0) << shipped.output;
}

} // namespace

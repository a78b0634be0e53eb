// The data check of what the chase result reads: its place bonus factors and the slot's chase
// columns, each broken rule named once with its place.
#include "support/TablegenRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

// The check on a copy of the shipped sources with every match of `pattern` in `file` replaced.
TestSupport::ToolRun CheckReplacedEverywhere(const std::string& file, const std::string& pattern, const std::string& to) {
    const std::filesystem::path shipped = std::filesystem::path(TestSupport::SourceDir()) / "data" / "tables";
    TestSupport::TempFolder folder("result-table-rules");
    const std::filesystem::path copy = std::filesystem::path(folder.Path()) / "tables";
    std::filesystem::copy(shipped, copy);
    std::stringstream text;
    {
        std::ifstream in(copy / file, std::ios::binary);
        text << in.rdbuf();
    }
    std::ofstream(copy / file, std::ios::binary | std::ios::trunc) << std::regex_replace(text.str(), std::regex(pattern), to);
    return TestSupport::CheckTableSources(copy);
}

TEST(EscapeResultTableRules, PlaceBonusFactorsAreNotNegative) {
    TestSupport::ExpectEditNamedOnce({"tbcityescapeconfig.json", "[3.0, 2.0, 1.5, 1.0]", "[3.0, 2.0, -1.5, 1.0]",
                                      "TbCityEscapeConfig, row 1, field RankMulList: entry 2 is -1.500000; a place bonus factor must be 0 or more"});
    // A place that earns no bonus is allowed.
    TestSupport::ExpectEditNamedOnce({"tbcityescapeconfig.json", "[3.0, 2.0, 1.5, 1.0]", "[3.0, 2.0, 1.5, 0.0]", ""});
}

TEST(EscapeResultTableRules, EachChaseColumnOfTheSlotCanDraw) {
    for (const char* column : {"EscapeWeight", "EscapeAdWeight"}) {
        SCOPED_TRACE(column);
        const TestSupport::ToolRun run = CheckReplacedEverywhere("tbtigermachine.json", std::string("\"") + column + "\": [0-9]+",
                                                                 std::string("\"") + column + "\": 0");
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(TestSupport::Occurrences(run.output, std::string("field ") + column +
                                                           ": no row has a weight above 0; the chase result's slot could not draw"),
                  1u)
            << run.output;
    }
    // One row with weight is enough.
    const TestSupport::ToolRun run = CheckReplacedEverywhere("tbtigermachine.json", "\"EscapeWeight\": [0-9]+,\n(\\s*)\"EscapeAdWeight\": 20",
                                                             "\"EscapeWeight\": 0,\n$1\"EscapeAdWeight\": 20");
    EXPECT_EQ(run.status, 0) << run.output;
}

} // namespace

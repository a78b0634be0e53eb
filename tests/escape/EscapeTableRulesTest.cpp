// The data check of the chase tables: each broken rule on a copy of the shipped sources is named
// once, with its file, table, row and field.
#include "support/TablegenRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct EditCase {
    const char* file;
    const char* from;
    const char* to;
    const char* expected; // empty: the edit is fine
};

TEST(EscapeTableRules, EachBrokenRuleIsNamedOnceWithItsPlace) {
    const EditCase cases[] = {
        {"tbcityescapeconfig.json", "\"FeatureId\": 3", "\"FeatureId\": 0",
         "TbCityEscapeConfig, row 1, field FeatureId: is 0; a frame part level from 1 to the highest Frame level, 12"},
        {"tbcityescapeconfig.json", "\"FeatureId\": 3", "\"FeatureId\": 13",
         "TbCityEscapeConfig, row 1, field FeatureId: is 13; a frame part level from 1 to the highest Frame level, 12"},
        {"tbcityescapeconfig.json", "\"GearRangeList\": [0.2,", "\"GearRangeList\": [0.0,",
         "TbCityEscapeConfig, row 1, field GearRangeList: entry 0 is 0.000000; a share of the top speed must be above 0"},
        {"tbcityescapeconfig.json", "0.35, 0.5,", "0.5, 0.5,",
         "TbCityEscapeConfig, row 1, field GearRangeList: entry 2 is 0.500000; each gear must reach above the one below"},
        {"tbcityescapeconfig.json", "\"MaxProgress\": 100", "\"MaxProgress\": 0",
         "TbCityEscapeConfig, row 1, field MaxProgress: is 0; the full meter must be at least 1"},
        {"tbcityescapeconfig.json", "\"MergeProgress\": 1,", "\"MergeProgress\": -1,",
         "TbCityEscapeConfig, row 1, field MergeProgress: is -1; progress must be 0 or more"},
        {"tbcityescapeconfig.json", "\"ClearanceScheduleOneProgress\": 5", "\"ClearanceScheduleOneProgress\": -5",
         "TbCityEscapeConfig, row 1, field ClearanceScheduleOneProgress: is -5; progress must be 0 or more"},
        {"tbcityescapeconfig.json", "\"TimeProgress\": 2", "\"TimeProgress\": -2",
         "TbCityEscapeConfig, row 1, field TimeProgress: is -2; progress must be 0 or more"},
        {"tbcityescapeconfig.json", "\"StartId\": 1", "\"StartId\": 0",
         "TbCityEscapeConfig, row 1, field StartId: level 0 names no row of TbCityEscape; the chase needs its first level"},
        {"tbunit.json", "\"CityEscapeTemplatePath\": \"Escape/RivalB\"", "\"CityEscapeTemplatePath\": \"\"",
         "TbCityEscapeConfig, row 1, field NpcCarUnitList: unit 202 has no CityEscapeTemplatePath to drive in the chase"},
        {"tbunit.json", "\"CityEscapeTemplatePath\": \"Escape/TrafficTaxi\"", "\"CityEscapeTemplatePath\": \"\"",
         "TbCityEscapeConfig, row 1, field PedestrianCarUnitList: unit 402 has no CityEscapeTemplatePath to drive in the chase"},
        {"tbprop.json", "\"Duration\": 5.0", "\"Duration\": 0.0",
         "TbProp, row 1 (Id 9001), field Duration: is 0; it must be above 0"},
        // What stays allowed: a meter that only the timer fills, a chase open from the first frame.
        {"tbcityescapeconfig.json", "\"MergeProgress\": 1,", "\"MergeProgress\": 0,", ""},
        {"tbcityescapeconfig.json", "\"FeatureId\": 3", "\"FeatureId\": 1", ""},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.to);
        const TestSupport::ToolRun run = TestSupport::CheckEditedSources(c.file, c.from, c.to);
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(run.status, 0) << run.output;
            continue;
        }
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(Occurrences(run.output, c.expected), 1u) << run.output;
    }
}

} // namespace

// The data check of the chase tables: each broken rule on a copy of the shipped sources is named
// once, with its file, table, row and field.
#include "support/TablegenRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts overlapping matches too, because each search resumes one character past the last hit:
// "aa" is found twice in "aaa". An empty `part` would match at every position, so the test calls
// this only for cases that expect a message.
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// One edit to one source file and the message it must cause. The texts are literal JSON fragments,
// so their quotes, spaces and commas count: the comma in `"MergeProgress": 3,` keeps the fragment
// from matching a value such as 30.
struct EditCase {
    const char* file;
    const char* from;
    const char* to;
    const char* expected; // empty: the edit is fine
};

TEST(EscapeTableRules, EachBrokenRuleIsNamedOnceWithItsPlace) {
    // Each case breaks one value only, so its message can be tied to that edit. Limits are probed
    // from both sides where the rule has two: FeatureId fails at 0 and at 13 when levels run from
    // 1 to 12. List entries count from zero: turning `0.35, 0.5,` into `0.5, 0.5,` makes entries 1
    // and 2 equal, and entry 2 is named because it no longer reaches above entry 1. Some limits
    // are strict: a PoliceRetreatDistance of 4 fails against an interval of 4, while a spawn z of
    // -5 on the lane's edge passes and -4 does not.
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
        {"tbcityescapeconfig.json", "\"MergeProgress\": 3,", "\"MergeProgress\": -1,",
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
        {"tbcityescapeconfig.json", "\"UnitZRange\": [-11.0, -5.0]", "\"UnitZRange\": [-5.0, -11.0]",
         "TbCityEscapeConfig, row 1, field UnitZRange: is [-5.000000, -11.000000]; the left lane's z must be below the right lane's"},
        {"tbcityescapeconfig.json", "[-4, 0, -6]]", "[-4, 0, -4]]",
         "TbCityEscapeConfig, row 1, field CarSpawnPosList: entry 3 has z -4.000000; a car must start between the lanes of UnitZRange"},
        {"tbcityescapeconfig.json", "\"ObstacleCoolDownRange\": [2.0, 4.0]", "\"ObstacleCoolDownRange\": [4.0, 2.0]",
         "TbCityEscapeConfig, row 1, field ObstacleCoolDownRange: is [4.000000, 2.000000]; a range gives its minimum first"},
        {"tbcityescapeconfig.json", "\"TipsScaleRange\": [0.5, 1.0]", "\"TipsScaleRange\": [1.0, 0.5]",
         "TbCityEscapeConfig, row 1, field TipsScaleRange: is [1.000000, 0.500000]; a range gives its minimum first"},
        {"tbcityescape.json", "\"CurveCountRange\": [2, 4]", "\"CurveCountRange\": [4, 2]",
         "TbCityEscape, row 1 (Id 1), field CurveCountRange: is [4, 2]; a range gives its minimum first"},
        {"tbcityescape.json", "\"CurveDurationRange\": [2.5, 3.0]", "\"CurveDurationRange\": [3.0, 2.5]",
         "TbCityEscape, row 1 (Id 1), field CurveDurationRange: is [3.000000, 2.500000]; a range gives its minimum first"},
        {"tbcityescape.json", "\"CurveIntervalRange\": [4.0, 8.0]", "\"CurveIntervalRange\": [8.0, 4.0]",
         "TbCityEscape, row 1 (Id 1), field CurveIntervalRange: is [8.000000, 4.000000]; a range gives its minimum first"},
        {"tbcityescapeconfig.json", "\"PoliceVolume\": 0.8", "\"PoliceVolume\": 0.1",
         "TbCityEscapeConfig, row 1, field PoliceVolume: is 0.100000; the siren's loudest must be at least 0.2, its quietest"},
        {"tbcityescapeconfig.json", "\"PoliceRetreatDistance\": 15.0", "\"PoliceRetreatDistance\": 4.0",
         "TbCityEscapeConfig, row 1, field PoliceRetreatDistance: is 4.000000; the police must fall back further than its interval, 4.000000"},
        {"tbcityescapeconfig.json", "\"PlayerAccelerateTime\": 3.0", "\"PlayerAccelerateTime\": 0.0",
         "TbCityEscapeConfig, row 1, field PlayerAccelerateTime: is 0.000000; the time to top speed must be above 0"},
        {"tbcityescapeconfig.json", "\"NpcAccelerateTime\": 4.0", "\"NpcAccelerateTime\": -1.0",
         "TbCityEscapeConfig, row 1, field NpcAccelerateTime: is -1.000000; the time to top speed must be above 0"},
        {"tbcityescapeconfig.json", "\"UnitSpeedMul\": 0.167", "\"UnitSpeedMul\": 0.0",
         "TbCityEscapeConfig, row 1, field UnitSpeedMul: is 0.000000; the world units per speed unit must be above 0"},
        {"tbcityescapeconfig.json", "\"TipsShowDistance\": 60.0", "\"TipsShowDistance\": 0.5",
         "TbCityEscapeConfig, row 1, field TipsShowDistance: is 0.500000; the pointer's range counts whole units, at least 1"},
        {"tbcityescape.json", "\"GameTime\": 45.0", "\"GameTime\": 0.0",
         "TbCityEscape, row 1 (Id 1), field GameTime: is 0.000000; a chase level's time must be above 0"},
        // What stays allowed: a meter that only the timer fills, a chase open from the first frame.
        {"tbcityescapeconfig.json", "\"MergeProgress\": 3,", "\"MergeProgress\": 0,", ""},
        {"tbcityescapeconfig.json", "\"FeatureId\": 3", "\"FeatureId\": 1", ""},
        // A car may start on a lane's edge, a range may be a single value, the siren as loud as 0.2.
        {"tbcityescapeconfig.json", "[-4, 0, -6]]", "[-4, 0, -5]]", ""},
        {"tbcityescape.json", "\"CurveCountRange\": [2, 4]", "\"CurveCountRange\": [2, 2]", ""},
        {"tbcityescapeconfig.json", "\"PoliceVolume\": 0.8", "\"PoliceVolume\": 0.2", ""},
    };
    // The expectations in the loop are non-fatal, so a case that fails does not keep the later
    // ones from being checked.
    for (const EditCase& c : cases) {
        // Puts the file and the replacement text on any failure below, since the cases carry no
        // name. The two tbunit.json cases share this label; the tool's output, printed with the
        // failure, tells them apart.
        SCOPED_TRACE(std::string(c.file) + ": " + c.to);
        // Every case gets its own run of the tool, so no edit is still in place when the next one
        // is checked.
        const TestSupport::ToolRun run = TestSupport::CheckEditedSources(c.file, c.from, c.to);
        // The std::string makes this a test of the text. Comparing the `const char*` itself would
        // compare addresses.
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(run.status, 0) << run.output;
            // An allowed edit is judged by its exit status alone. There is no message to count.
            continue;
        }
        // The status must be exactly 1, so a tool that ends with any other code fails the case
        // even if it printed the message.
        EXPECT_EQ(run.status, 1) << run.output;
        // A count of 0 means the rule was missed or named another place or value; 2 or more means
        // it was reported repeatedly. Only this message is counted, so further, different messages
        // in the output do not fail the case.
        EXPECT_EQ(Occurrences(run.output, c.expected), 1u) << run.output;
    }
}

} // namespace

// The data check of the turntable and rating tables: each broken rule on a copy of the shipped
// sources is named once, with its file, table, row and field.
#include "support/TablegenRun.h"
#include "tables/rows/GuideRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the turntable and rating rules at two levels. The first test edits the JSON sources and
// looks for the report of the table check, which proves that a rule is wired to its table and
// field. The second calls CheckTurntableWheel on rows built in memory and compares its full
// answer, where an empty string means the wheel is accepted.
TEST(TurntableTableRules, EachBrokenRuleIsNamedOnceWithItsPlace) {
    // The wheel with a seventh slice.
    const char* lastSlice = ", {\"Reward\": {\"Id\": 6, \"Type\": \"Diamond\", \"SpritePath\": \"Icon/Turntable/Diamond\", \"Count\": 30.0, \"Param\": 0}, \"Weight\": 5}";
    // The replacement repeats the sixth slice and appends a seventh, so the edit adds to the wheel
    // without removing anything. 360 / 7 leaves a remainder of 3, which breaks the whole-degree
    // rule.
    const std::string sevenSlices = std::string(lastSlice) + ", {\"Reward\": {\"Id\": 7, \"Type\": \"None\", \"SpritePath\": \"Icon/Turntable/Diamond\", \"Count\": 0, \"Param\": 0}, \"Weight\": 5}";
    const TestSupport::SourceEdit cases[] = {
        {"tbturntableconfig.json", "\"DailyMaxTimes\": 5", "\"DailyMaxTimes\": 0", "TbTurntableConfig, row 1, field DailyMaxTimes"},
        {"tbturntableconfig.json", "\"DailyFreeTimes\": 1", "\"DailyFreeTimes\": -1", "TbTurntableConfig, row 1, field DailyFreeTimes"},
        {"tbturntableconfig.json", "\"FlickerIntervalTime\": 0.15", "\"FlickerIntervalTime\": 0",
         "TbTurntableConfig, row 1, field FlickerIntervalTime"},
        {"tbturntableconfig.json", "\"RotationMinTime\": 3.0", "\"RotationMinTime\": 0", "TbTurntableConfig, row 1, field RotationMinTime"},
        {"tbturntableconfig.json", "\"RotationMaxTime\": 5.0", "\"RotationMaxTime\": 2.0",
         "TbTurntableConfig, row 1, field RotationMaxTime: is 2.000000, below RotationMinTime 3.000000"},
        {"tbturntableconfig.json", "\"LuckyTurntableId\": 1", "\"LuckyTurntableId\": 9",
         "TbTurntableConfig, row 1, field LuckyTurntableId: id 9 names no row of TbTurntableReward"},
        {"tbturntableconfig.json", "\"FeatureId\": 10", "\"FeatureId\": 99",
         "TbTurntableConfig, row 1, field FeatureId: id 99 names no row of TbFeature"},
        {"tbrateconfig.json", "\"RateFeatureId\": 14", "\"RateFeatureId\": 99",
         "TbRateConfig, row 1, field RateFeatureId: id 99 names no row of TbFeature"},
        // The wheel.
        {"tbturntablereward.json", "\"Type\": \"Money\", \"SpritePath\": \"Icon/Turntable/Money\", \"Count\": 60.0",
         "\"Type\": \"Prop\", \"SpritePath\": \"Icon/Turntable/Money\", \"Count\": 60.0",
         "a slice pays None, Money or Diamond, not Prop"},
        {"tbturntablereward.json", "\"Type\": \"Money\", \"SpritePath\": \"Icon/Turntable/Money\", \"Count\": 60.0",
         "\"Type\": \"Redouble\", \"SpritePath\": \"Icon/Turntable/Money\", \"Count\": 60.0",
         "a slice pays None, Money or Diamond, not Redouble"},
        {"tbturntablereward.json", "\"SpritePath\": \"Icon/Turntable/Money\", \"Count\": 60.0",
         "\"SpritePath\": \"NoSuchSprite\", \"Count\": 60.0", "NoSuchSprite"},
        {"tbturntablereward.json", "\"Weight\": 30}", "\"Weight\": -1}", "Weight"},
        {"tbturntablereward.json", lastSlice, sevenSlices.c_str(),
         "TbTurntableReward, row 1 (Id 1), field Rewards: has 7 slices; the count must divide 360"},
        {"tbturntablereward.json", "\"Weight\": 30}", "\"Weight\": 0}", ""},
    };
    // The flag is true when the expected text contains ": ", that is, when it gives a reason after
    // the field, as in "field RotationMaxTime: is 2.000000". Entries that name just the place or a
    // fragment pass false.
    for (const TestSupport::SourceEdit& c : cases)
        TestSupport::ExpectEditNamedOnce(c, std::string(c.expected).find(": ") != std::string::npos);
}

TEST(TurntableTableRules, AWheelMustDrawOnWholeDegrees) {
    using Quarvel::DocTurntable;
    // Rewards stay at their defaults, since these cases differ in nothing but the number of slices
    // and their weights.
    auto wheel = [](std::vector<int32_t> weights) {
        DocTurntable row;
        for (int32_t weight : weights) row.Rewards.push_back({{}, weight});
        return row;
    };
    struct Case {
        DocTurntable row;
        std::string problem;
    };
    // Each refused wheel breaks a single rule: three zero weights still divide 360, and seven
    // slices of weight 1 could still draw. In {0, 1, 1, 2} a zero weight is accepted because other
    // slices can be drawn, and four slices take 90 degrees each. A lone slice takes the full 360.
    const Case cases[] = {
        {wheel({}), "has no slice; a wheel needs one or more"},
        {wheel({0, 0, 0}), "has no slice of weight above 0; a wheel must be able to draw"},
        {wheel({1, 1, 1, 1, 1, 1, 1}), "has 7 slices; the count must divide 360"},
        {wheel({0, 1, 1, 2}), ""},
        {wheel({5}), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Quarvel::CheckTurntableWheel(c.row), c.problem) << c.row.Rewards.size();
}

} // namespace

// The data check of the gauge and gear rows: each broken rule on a copy of the shipped sources is
// named once, with its table and field.
#include "support/TablegenRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Edits one piece of text in the stage config source, runs the table check on the result and looks
// for the complaint. Each EditCase is applied to its own copy, so the edits never add up.
// Occurrences counts how often the expected text appears in the output, because a rule reported
// twice is as much a failure as one not reported. Cases with no expected text are limits that must
// still pass.
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    // Moving on by one character and not by the length of the part means that overlapping matches
    // would be counted too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A textual replacement and the complaint it must cause. The expected text may be just the
// beginning of a message, as with the lists that are one entry short, where only table, row and
// field are compared.
struct EditCase {
    const char* from;
    const char* to;
    const char* expected; // empty: the edit is fine
};

TEST(GearTableRules, EachBrokenRuleIsNamedOnce) {
    // These four strings have to match the source file character by character, since the edits
    // work on text and not on parsed values. Whoever changes the shipped numbers must change them
    // here as well.
    const char* ranges = "\"GearRangeList\": [0.25, 0.4, 0.55, 0.7, 0.85, 1.0]";
    const char* starts = "\"GearStartList\": [0.55, 0.45, 0.5, 0.52, 0.55, 0.58, 0.6]";
    const char* needles = "\"GearStartPositionList\": [0.0, 0.2, 0.25, 0.28, 0.3, 0.32, 0.35]";
    const char* times = "\"GearSpeedUpTimeList\": [0.6, 0.8, 1.0, 1.2, 1.4, 1.6]";
    // Most edits break one rule by a small step. For StartTurnAddMul the limit lies between two
    // cases: 2.5 gives 0.01 + 2.5 / 60 = 0.052, more than the half width of 0.05, and is refused,
    // while 2.0 gives 0.043 and passes.
    const EditCase cases[] = {
        {starts, "\"GearStartList\": [0.55, 0.45, 0.5, 0.52, 0.55, 0.58]",
         "TbStageConfig, row 1, field GearStartList"},
        {needles, "\"GearStartPositionList\": [0.0, 0.2, 0.25, 0.28, 0.3, 0.32]", "TbStageConfig, row 1, field GearStartPositionList"},
        {ranges, "\"GearRangeList\": [0.25, 0.4, 0.55, 0.7, 0.85]", "TbStageConfig, row 1, field GearRangeList"},
        {times, "\"GearSpeedUpTimeList\": [0.6, 0.8, 1.0, 1.2, 1.4]", "TbStageConfig, row 1, field GearSpeedUpTimeList"},
        {ranges, "\"GearRangeList\": [0.25, 0.4, 0.4, 0.7, 0.85, 1.0]",
         "TbStageConfig, row 1, field GearRangeList: entry 2 is 0.4; the caps must rise strictly within (0, 1]"},
        {ranges, "\"GearRangeList\": [0.0, 0.4, 0.55, 0.7, 0.85, 1.0]",
         "TbStageConfig, row 1, field GearRangeList: entry 0 is 0; the caps must rise strictly within (0, 1]"},
        {ranges, "\"GearRangeList\": [0.25, 0.4, 0.55, 0.7, 0.85, 1.1]",
         "TbStageConfig, row 1, field GearRangeList: entry 5 is 1.1; the caps must rise strictly within (0, 1]"},
        {starts, "\"GearStartList\": [0.55, 0.45, 0.5, 0.52, 0.55, 0.75, 0.6]",
         "TbStageConfig, row 1, field GearStartList: gear 5 leaves no red below 1 (its bands end at 1.05)"},
        {needles, "\"GearStartPositionList\": [0.0, 0.2, 0.25, 0.28, 0.3, 0.32, 0.6]",
         "TbStageConfig, row 1, field GearStartPositionList: gear 6 starts its needle at 0.6, not below its first band at 0.6"},
        {"\"GuildStartPosition\": 0.3", "\"GuildStartPosition\": 0.5",
         "TbStageConfig, row 1, field GuildStartPosition: is 0.5, not below the first gear's band at 0.45"},
        {"\"Green\": 1.8", "\"Green\": 0.0", "TbStageConfig, row 1, field ShiftColorTimeDict: Green is 0; a shift time must be above 0"},
        {times, "\"GearSpeedUpTimeList\": [0.6, 0.8, -1.0, 1.2, 1.4, 1.6]",
         "TbStageConfig, row 1, field GearSpeedUpTimeList: entry 2 is -1; a time must be above 0"},
        {"\"AiTimeMul\": 1.15", "\"AiTimeMul\": 0.0", "TbStageConfig, row 1, field AiTimeMul: is 0; it must be above 0"},
        // Perfect start holds the gauge within 0.01 of the launch band's centre, moving up to a
        // frame's rise past it: the band's half width (0.05) must exceed 0.01 + StartTurnAddMul / 60.
        {"\"StartTurnAddMul\": 0.5", "\"StartTurnAddMul\": 2.5",
         "TbStageConfig, row 1, field StartTurnAddMul: is 2.5; the launch band's half width 0.05 must exceed 0.01 + 2.5 / 60"},
        {"\"StartTurnAddMul\": 0.5", "\"StartTurnAddMul\": 0.0", "TbStageConfig, row 1, field StartTurnAddMul: is 0; it must be above 0"},
        {"\"StartTurnReduceMul\": 0.25", "\"StartTurnReduceMul\": -0.25",
         "TbStageConfig, row 1, field StartTurnReduceMul: is -0.25; it must be above 0"},
        {"\"StartTurnAddMul\": 0.5", "\"StartTurnAddMul\": 2.0", ""},
        // Gear 6 may run to the top: no bot shifts out of it.
        {starts, "\"GearStartList\": [0.55, 0.45, 0.5, 0.52, 0.55, 0.58, 0.7]", ""},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.to);
        const TestSupport::ToolRun run = TestSupport::CheckEditedSources("tbstageconfig.json", c.from, c.to);
        // These cases end here because an empty text is found at every position, which would make
        // the count below meaningless.
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(run.status, 0) << run.output;
            continue;
        }
        EXPECT_EQ(run.status, 1) << run.output;
        // Exactly one, so neither a silent rule nor a repeated complaint passes.
        EXPECT_EQ(Occurrences(run.output, c.expected), 1u) << run.output;
    }
}

} // namespace

// The data check of the chapter, stage and sub-stage tables: each broken rule on a copy of the
// shipped sources is named once, with its file, table, row and field.
#include "support/TablegenRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each case gives a file, a piece of its JSON, the text to put in its place and the full message
// expected; an empty message marks an edit that must be accepted. The search text has to match the
// shipped source as written, spacing and key order included. A message names the row whose rule
// fails, which need not be the row edited: turning stage 1 from Novice to Pro is reported at
// chapter 2, whose PreId is chapter 1, and setting AIId to 0 in tbunit.json is reported at the
// sub-stage that uses unit 211.
TEST(StageTableRules, EachBrokenRuleIsNamedOnceWithItsPlace) {
    // Rows are counted from 1 but list entries from 0, so [1, -2, 3, 4] is reported as entry 1 of
    // row 1. Tables with an Id column add it after the row number, as in "row 2 (Id 2)"; the two
    // config tables give the row alone. A reworded message in the checker has to be changed here
    // as well.
    const TestSupport::SourceEdit cases[] = {
        // Ids that must name rows.
        {"tbstageconfig.json", "\"FirstChapterId\": 1", "\"FirstChapterId\": 9",
         "TbStageConfig, row 1, field FirstChapterId: id 9 names no row of TbChapter"},
        {"tbchapter.json", "\"StartId\": 5", "\"StartId\": 50", "TbChapter, row 2 (Id 2), field StartId: id 50 names no row of TbStage"},
        {"tbstage.json", "\"StartId\": 4,", "\"StartId\": 40,", "TbStage, row 2 (Id 2), field StartId: id 40 names no row of TbSubStage"},
        {"tbstage.json", "\"MapId\": 2}", "\"MapId\": 20}", "TbStage, row 1 (Id 1), field MapId: id 20 names no row of TbMap"},
        {"tbsubstage.json", "\"EnemyId\": 211", "\"EnemyId\": 299", "TbSubStage, row 1 (Id 1), field EnemyId: id 299 names no row of TbUnit"},
        {"tbraceconfig.json", "\"RaceFeatureId\": 5", "\"RaceFeatureId\": 55",
         "TbRaceConfig, row 1, field RaceFeatureId: id 55 names no row of TbFeature"},
        {"tbstage.json", "\"PreId\": 1,", "\"PreId\": 30,", "TbStage, row 2 (Id 2), field PreId: id 30 names no row of TbStage"},
        // Rules across rows and tables.
        {"tbstage.json", "\"Id\": 5, \"Name\": \"Stage/5\", \"StageType\": \"Novice\", \"PreId\": 0",
         "\"Id\": 5, \"Name\": \"Stage/5\", \"StageType\": \"Novice\", \"PreId\": 4",
         "TbStage, row 5 (Id 5), field PreId: stage 4 is not of the same chapter as stage 5"},
        {"tbstage.json", "\"Id\": 1, \"Name\": \"Stage/1\", \"StageType\": \"Novice\"", "\"Id\": 1, \"Name\": \"Stage/1\", \"StageType\": \"Pro\"",
         "TbChapter, row 2 (Id 2), field PreId: chapter 1 has no Novice stage, so this chapter could never open"},
        {"tbunit.json", "\"AIId\": 1,", "\"AIId\": 0,", "TbSubStage, row 1 (Id 1), field EnemyId: unit 211 is no bot (its AIId is 0)"},
        {"tbsubstage.json", "\"TrackLength\": 400.0", "\"TrackLength\": 0.0", "TbSubStage, row 1 (Id 1), field TrackLength: must be above 0, is 0"},
        {"tbsubstage.json", "\"WinRewards\": [{\"Id\": 1, \"Type\": \"Gem\"", "\"WinRewards\": [{\"Id\": 1, \"Type\": \"Money\"",
         "TbSubStage, row 1 (Id 1), field WinRewards: the first reward is paid as race coins, so it must be Gem, is Money"},
        {"tbsubstage.json", "\"LoseRewards\": [{\"Id\": 2, \"Type\": \"Gem\"", "\"LoseRewards\": [{\"Id\": 2, \"Type\": \"Petrol\"",
         "TbSubStage, row 1 (Id 1), field LoseRewards: the first reward is paid as race coins, so it must be Gem, is Petrol"},
        {"tbstageconfig.json", "\"StagePhysical\": [1, 2, 3, 4]", "\"StagePhysical\": [1, 2, 3, 4, 5]",
         "TbStageConfig, row 1, field StagePhysical: holds 5 entries; it must hold four"},
        {"tbstageconfig.json", "\"StagePhysical\": [1, 2, 3, 4]", "\"StagePhysical\": [1, -2, 3, 4]",
         "TbStageConfig, row 1, field StagePhysical: entry 1 is -2; a petrol cost must be 0 or more"},
        {"tbraceconfig.json", "\"ProCoolDown\": 120000", "\"ProCoolDown\": -1",
         "TbRaceConfig, row 1, field ProCoolDown: is -1; a cool-down must be 0 ms or more"},
        {"tbraceconfig.json", "\"WatchAdReduceCoolDown\": 300000", "\"WatchAdReduceCoolDown\": -300000",
         "TbRaceConfig, row 1, field WatchAdReduceCoolDown: is -300000; a cool-down must be 0 ms or more"},
        // What stays allowed: free stages, no cool-down, a chapter without a condition.
        {"tbstageconfig.json", "\"StagePhysical\": [1, 2, 3, 4]", "\"StagePhysical\": [0, 0, 0, 0]", ""},
        {"tbraceconfig.json", "\"ProCoolDown\": 120000", "\"ProCoolDown\": 0", ""},
        {"tbchapter.json", "\"PreId\": 1,", "\"PreId\": 0,", ""},
    };
    // Each edit is handed over by itself, so one broken rule cannot hide another or add a second
    // message to it. The three cases with an empty message guard the lower bounds: a cost or
    // cool-down of 0 passes where -2 or -1 fails.
    for (const TestSupport::SourceEdit& c : cases) TestSupport::ExpectEditNamedOnce(c);
}

} // namespace

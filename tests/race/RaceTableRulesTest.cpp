// The data check of the leaderboard and race-series tables: each broken rule on a copy of the
// shipped sources is named once, with its file, table, row and field.
#include "support/TablegenRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each case is one edit of the shipped sources: the file, the text to find, its replacement and
// the words the refusal must hold. The flag given to ExpectEditNamedOnce is derived from those
// words. If they contain ", field ", as in "TbRank, row 2 (Id 2), field UnitId: ...", the flag is
// true and the strict check applies; for bare words such as "TbRaceRank" or "RankUpNeedCount" it
// is false. Rewording an expected text so that it loses ", field " therefore loosens its case
// without any failure, so keep the full place in the text when a rule has its own message.
TEST(RaceTableRules, EachBrokenRuleIsNamedOnceWithItsPlace) {
    // The second string must match the source text to the letter, line breaks and indentation
    // included, as in the obstacle edit that spans two lines; reformatting a JSON source means
    // updating it here. Rows and elements are counted from 1 in the messages: in [0.3, 1.2] the
    // value 1.2 is element 2. Rows with an id show it in brackets, while TbStageConfig and
    // TbStoreConfig show the row alone. Limits are tested from both sides: -0.1 and 1.2 are
    // refused as track fractions while 0 and 1 pass, and gains of [120, 20] are refused while [0,
    // 0] passes.
    const TestSupport::SourceEdit cases[] = {
        // Ids that must name rows.
        {"tbstageconfig.json", "\"PlayerRankId\": 1", "\"PlayerRankId\": 99",
         "TbStageConfig, row 1, field PlayerRankId: id 99 names no row of TbRank"},
        {"tbrank.json", "{\"Id\": 2, \"Name\": \"Rank/Name/2\", \"Rank\": 1, \"Score\": 6000, \"UnitId\": 211}",
         "{\"Id\": 2, \"Name\": \"Rank/Name/2\", \"Rank\": 1, \"Score\": 6000, \"UnitId\": 999}",
         "TbRank, row 2 (Id 2), field UnitId: id 999 names no row of TbUnit"},
        {"tbrace.json", "\"EnemyId\": 201", "\"EnemyId\": 299", "TbRace, row 1 (Id 1), field EnemyId: id 299 names no row of TbUnit"},
        {"tbrace.json", "\"ObstaclesList\": [401, 402]", "\"ObstaclesList\": [401, 499]", "id 499 names no row of TbUnit"},
        // The lists.
        {"tbstageconfig.json", "\"RandomAddScoreList\": [20, 120]", "\"RandomAddScoreList\": [20]", "RandomAddScoreList"},
        {"tbstageconfig.json", "\"RandomAddScoreList\": [20, 120]", "\"RandomAddScoreList\": [120, 20]",
         "TbStageConfig, row 1, field RandomAddScoreList: the minimum 120 is above the maximum 20"},
        {"tbstageconfig.json", "\"RandomAddScoreList\": [20, 120]", "\"RandomAddScoreList\": [-1, 120]",
         "TbStageConfig, row 1, field RandomAddScoreList: the minimum is -1; a gain must be 0 or more"},
        {"tbstageconfig.json", "\"RandomAddScoreList\": [20, 120]", "\"RandomAddScoreList\": [20, 2147483647]",
         "TbStageConfig, row 1, field RandomAddScoreList: the maximum is 2147483647; it must be at most 2147483646"},
        {"tbstageconfig.json", "\"RankUpNeedCount\": 10", "\"RankUpNeedCount\": 0", "RankUpNeedCount"},
        {"tbrank.json", "\"Rank\": 49,", "\"Rank\": 0,", "TbRank, row 50 (Id 50), field Rank: is 0; a place must be 1 or more"},
        // The series.
        {"tbrace.json", "\"ObstaclesList\": [401, 402]", "\"ObstaclesList\": []",
         "TbRace, row 1 (Id 1), field ObstaclesList: is empty while ObstaclesEnableList names 2 obstacles"},
        {"tbracerank.json", "\"Condition\": 5", "\"Condition\": 0", "TbRaceRank, row 2 (Id 2), field Condition: is 0; a step needs 1 win or more"},
        {"tbracerank.json", "\"NextId\": 0", "\"NextId\": 1", "TbRaceRank"},
        {"tbrace.json", "\"NextId\": 0", "\"NextId\": 1", "TbRace"},
        {"tbrace.json", "\"MapId\": 8", "\"MapId\": 98", "TbRace, row 1 (Id 1), field MapId: id 98 names no row of TbMap"},
        {"tbrace.json", "\"GemItemId\": 2", "\"GemItemId\": 9", "TbRace, row 1 (Id 1), field GemItemId: id 9 names no row of TbRaceItem"},
        {"tbrace.json", "\"GemItemSpawnCount\": [3, 5]", "\"GemItemSpawnCount\": [3, 5, 2]",
         "TbRace, row 1 (Id 1), field GemItemSpawnCount: has 3 elements; it needs one count per element of GemItemSpawnList (2)"},
        {"tbrace.json", "\"GemItemSpawnCount\": [3, 5]", "\"GemItemSpawnCount\": [3]",
         "TbRace, row 1 (Id 1), field GemItemSpawnCount: has 1 elements; it needs one count per element of GemItemSpawnList (2)"},
        {"tbrace.json", "\"GemItemSpawnList\": [0.3, 0.7]", "\"GemItemSpawnList\": [0.3, 1.2]",
         "TbRace, row 1 (Id 1), field GemItemSpawnList: element 2 is 1.2; a fraction of the track lies within [0, 1]"},
        {"tbrace.json", "\"SpeedUpSpawnList\": [0.2, 0.5]", "\"SpeedUpSpawnList\": [-0.1, 0.5]",
         "TbRace, row 1 (Id 1), field SpeedUpSpawnList: element 1 is -0.1; a fraction of the track lies within [0, 1]"},
        // The perfect-start gate.
        {"tbstoreconfig.json", "\"PerfectStartFeatureId\": 13", "\"PerfectStartFeatureId\": 77",
         "TbStoreConfig, row 1, field PerfectStartFeatureId: id 77 names no row of TbFeature"},
        {"tbfeature.json", "\"Id\": 13, \"Params\": [6]", "\"Id\": 13, \"Params\": []",
         "TbFeature, row 13 (Id 13), field Params: has 0 elements"},
        // What stays allowed: no obstacles at all, equal gains, a gain of 0.
        {"tbrace.json", "\"ObstaclesEnableList\": [\"Obstacle_1\", \"Obstacle_2\"],\n      \"ObstaclesList\": [401, 402]",
         "\"ObstaclesEnableList\": [],\n      \"ObstaclesList\": []", ""},
        {"tbstageconfig.json", "\"RandomAddScoreList\": [20, 120]", "\"RandomAddScoreList\": [0, 0]", ""},
        {"tbrace.json", "\"SpeedUpSpawnList\": [0.2, 0.5]", "\"SpeedUpSpawnList\": [0, 1]", ""},
    };
    // A rule of its own is named exactly once; the generic checks only have to refuse.
    for (const TestSupport::SourceEdit& c : cases)
        TestSupport::ExpectEditNamedOnce(c, std::string(c.expected).find(", field ") != std::string::npos);
}

} // namespace

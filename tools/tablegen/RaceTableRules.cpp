/*
 * Checks leaderboard, race and race-step tables for values the field rules leave open, and adds
 * each problem to the report with its place. The entry point runs three independent groups on one
 * Rules object, which adds no state to its base class. Most rules look at a single row; the
 * obstacle rule compares two lists within the same row.
 */
#include "tools/tablegen/RaceTableRules.h"

#include "tables/Tables.h"
#include "tools/tablegen/RowPlace.h"

#include <limits>
#include <string>

namespace Quarvel::Tablegen {

namespace {

class Rules : public CrossTableRules {
public:
    using CrossTableRules::CrossTableRules;

    void Board();
    void Races();
    void Steps();
};

// A rival's gain is drawn up to its maximum inclusive, so the maximum stays below the int range's
// end; the board's places start at 1.
void Rules::Board() {
    const std::vector<int32_t>& gains = t_.TbStageConfig.RandomAddScoreList;
    // The first two entries are the minimum and the maximum. A shorter list is skipped here,
    // because indexing it would read past its end.
    if (gains.size() >= 2) {
        if (gains[0] < 0) Add(One<TbStageConfig>("RandomAddScoreList"), "the minimum is " + std::to_string(gains[0]) + "; a gain must be 0 or more");
        // Tested separately from the sign, so a list of -1, -2 gets two problems: a negative
        // minimum and a minimum above the maximum.
        if (gains[0] > gains[1])
            Add(One<TbStageConfig>("RandomAddScoreList"),
                "the minimum " + std::to_string(gains[0]) + " is above the maximum " + std::to_string(gains[1]));
        if (gains[1] > std::numeric_limits<int32_t>::max() - 1)
            Add(One<TbStageConfig>("RandomAddScoreList"), "the maximum is " + std::to_string(gains[1]) + "; it must be at most 2147483646");
    }
    for (const DocRank& row : t_.TbRank.DataList())
        if (row.Rank < 1) Add(At(t_.TbRank, row.Id, "Rank"), "is " + std::to_string(row.Rank) + "; a place must be 1 or more");
}

// A race that enables obstacles draws them from its list.
void Rules::Races() {
    // A race whose enable list is empty may leave its obstacle list empty too; only the lengths
    // are compared, not the ids.
    for (const DocRace& row : t_.TbRace.DataList())
        if (!row.ObstaclesEnableList.empty() && row.ObstaclesList.empty())
            Add(At(t_.TbRace, row.Id, "ObstaclesList"), "is empty while ObstaclesEnableList names " +
                                                           std::to_string(row.ObstaclesEnableList.size()) + " obstacles");
}

void Rules::Steps() {
    // A condition of 0 would be met without a single win, so 1 is the lowest value accepted.
    for (const DocRaceRank& row : t_.TbRaceRank.DataList())
        if (row.Condition < 1)
            Add(At(t_.TbRaceRank, row.Id, "Condition"), "is " + std::to_string(row.Condition) + "; a step needs 1 win or more");
}

} // namespace

void CheckRaceTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report) {
    Rules rules(tables, sourceDir, report);
    rules.Board();
    rules.Races();
    rules.Steps();
}

} // namespace Quarvel::Tablegen

#pragma once
// The race result's numbers: who won (as the race decided it), both times, the score lines and
// the race coins. The window shows and pays these; it decides nothing from times of its own.
#include "tables/rows/RaceRows.h"

#include <cstdint>
#include <string>

namespace Quarvel {

class TrackCarController;

// What the race hands the result.
struct GameOverRace {
    bool win = false;      // the race's outcome
    float myTime = 0;      // the player's crossing time, seconds
    float enemyTime = 0;   // the opponent's
    int32_t perfectCount = 0;
    int32_t greatCount = 0;
    int32_t hitCount = 0;
    int32_t rewardCount = 0; // Count of the first win or lose reward row
};

struct GameOverScore {
    bool win = false;
    float gap = 0;             // |myTime - enemyTime|, as the Time line shows it
    int32_t perfectScore = 0;  // count x its score, per line
    int32_t greatScore = 0;
    int32_t hitScore = 0;
    int32_t timeBonus = 0;
    int32_t totalScore = 0;
    int32_t saiBi = 0;
    bool operator==(const GameOverScore&) const = default;
};

class GameOverScoreRules {
public:
    static GameOverScore Compute(const DocStageConfig& config, const GameOverRace& race);
    // The frozen crossing time, or for a car still driving the time it will cross at its speed.
    static float RaceTime(const TrackCarController& car);
    // "12.345s"; "-" for a car that will not cross.
    static std::string FormatTime(float seconds);
    // count x score saturated to int32.
    static int32_t LineScore(int32_t count, int32_t score);
    // The whole seconds a win's gap is worth: the gap in milliseconds, rounded, taken up to the
    // next second; 0 for no gap, one against the winner, or a car that will
    // never cross.
    static int32_t BonusSeconds(float winnerTime, float loserTime);
};

} // namespace Quarvel

/*
 * Turns a race's hit counts and crossing times into score lines, a total and time texts. Compute
 * builds each line in 64 bits, clamps it to int32 and adds a time bonus only for a win. Times that
 * are not finite count as no gap and print as a dash.
 */
#include "race/result/GameOverScore.h"

#include "race/drag/TrackCarController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Quarvel {

namespace {

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

// Widening before the product matters: 70000 x 70000 is 4900000000, which is clamped to 2147483647
// instead of overflowing.
int32_t GameOverScoreRules::LineScore(int32_t count, int32_t score) {
    return Saturate(static_cast<int64_t>(count) * static_cast<int64_t>(score));
}

int32_t GameOverScoreRules::BonusSeconds(float winnerTime, float loserTime) {
    const double gap = static_cast<double>(loserTime) - static_cast<double>(winnerTime);
    // A car that will never cross leaves no gap to count.
    if (!std::isfinite(gap)) return 0;
    // Rounded to the shown milliseconds first: a float gap of 2.0000005 s is a 2 s win.
    const double ms = std::round(gap * 1000);
    if (ms <= 0) return 0;
    // Started seconds count in full: times of 30.0 and 31.25 leave 1250 ms, and 1.25 is taken up
    // to 2.
    return Saturate(static_cast<int64_t>(std::ceil(ms / 1000)));
}

GameOverScore GameOverScoreRules::Compute(const DocStageConfig& config, const GameOverRace& race) {
    GameOverScore s;
    s.win = race.win;
    const float gap = std::fabs(race.myTime - race.enemyTime);
    s.gap = std::isfinite(gap) ? gap : 0;
    s.perfectScore = LineScore(race.perfectCount, config.PerfectScore);
    s.greatScore = LineScore(race.greatCount, config.GreatScore);
    s.hitScore = LineScore(race.hitCount, config.HitScore);
    s.timeBonus = race.win ? LineScore(BonusSeconds(race.myTime, race.enemyTime), config.PerSecondScore) : 0;
    // The cast on the first operand carries the whole sum in 64 bits, so four lines at their limit
    // still add up before the clamp.
    s.totalScore = Saturate(static_cast<int64_t>(s.perfectScore) + s.greatScore + s.hitScore + s.timeBonus);
    s.saiBi = race.rewardCount;
    return s;
}

float GameOverScoreRules::RaceTime(const TrackCarController& car) { return car.ExpectedFinishTime(); }

std::string GameOverScoreRules::FormatTime(float seconds) {
    if (!std::isfinite(seconds)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.3fs", static_cast<double>(seconds));
    return text;
}

} // namespace Quarvel

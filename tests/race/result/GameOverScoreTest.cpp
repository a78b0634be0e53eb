// The race result's numbers: the outcome is the race's, the time bonus counts whole seconds of a
// win's gap, a loss shows its gap and earns no bonus, and sums stay in the int range.
#include "race/DragRaceFixture.h"
#include "race/result/GameOverScore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Quarvel;

namespace {

// Checks the arithmetic of a race result without opening a window. Round scores per hit and per
// second go into Compute together with a race's times and counts, so each expected line can be
// worked out by hand. Further tests cover sums beyond the int range, the estimated time of a car
// that has not finished, and the text form of a time. The estimate feeds back into Compute, which
// shows that the bonus does not depend on when it is read.
DocStageConfig Config() {
    DocStageConfig c;
    c.PerfectScore = 100;
    c.GreatScore = 50;
    c.HitScore = 30;
    c.PerSecondScore = 20;
    return c;
}

TEST(GameOverScore, OutcomeTimesAndLines) {
    struct Case {
        const char* name;
        GameOverRace race;
        float gap;
        int32_t timeBonus, total, saiBi;
    };
    // 3 perfect, 2 great, 1 hit: 300 + 100 + 30 before the time bonus.
    const Case cases[] = {
        {"win by 0.2 s: one second", {true, 10.0f, 10.2f, 3, 2, 1, 12}, 0.2f, 20, 450, 12},
        {"win by exactly 2.0 s: two seconds", {true, 10.3f, 12.3f, 3, 2, 1, 12}, 2.0f, 40, 470, 12},
        {"win by 2.001 s: three seconds", {true, 10.0f, 12.001f, 3, 2, 1, 12}, 2.001f, 60, 490, 12},
        {"tie is a win worth nothing", {true, 11.5f, 11.5f, 3, 2, 1, 12}, 0, 0, 430, 12},
        {"loss shows its gap, no bonus", {false, 12.0f, 10.65f, 3, 2, 1, 4}, 1.35f, 0, 430, 4},
        {"win the late times contradict: shown, worth nothing", {true, 12.0f, 11.0f, 0, 0, 0, 12}, 1.0f, 0, 0, 12},
        {"nothing counted", {false, 10.0f, 9.0f, 0, 0, 0, 0}, 1.0f, 0, 0, 0},
        {"a stopped loser: no gap to count", {true, 10.0f, std::numeric_limits<float>::infinity(), 0, 0, 0, 12}, 0, 0, 0, 12},
    };
    // The first time in a row is the player's and the second the rival's. The gap is shown without
    // a sign, but the bonus needs a win with the rival's time later, and started seconds count in
    // full: 2.001 s gives 3 * 20 = 60 and a total of 490. An infinite rival time gives a gap of 0,
    // so infinity never reaches the conversion to an int.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameOverScore s = GameOverScoreRules::Compute(Config(), c.race);
        EXPECT_EQ(s.win, c.race.win);
        EXPECT_NEAR(s.gap, c.gap, 1e-4);
        EXPECT_EQ(s.perfectScore, c.race.perfectCount * 100);
        EXPECT_EQ(s.greatScore, c.race.greatCount * 50);
        EXPECT_EQ(s.hitScore, c.race.hitCount * 30);
        EXPECT_EQ(s.timeBonus, c.timeBonus);
        EXPECT_EQ(s.totalScore, c.total);
        EXPECT_EQ(s.saiBi, c.saiBi);
    }
}

TEST(GameOverScore, SumsSaturateInsteadOfWrapping) {
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    DocStageConfig c = Config();
    c.PerfectScore = Max;
    c.PerSecondScore = Max / 2;
    // Each line is clamped by itself and the sum again. Two perfects would be twice the maximum,
    // and a gap of 2.5 s counts as 3 seconds of half the maximum each. The total then adds both
    // clamped lines and a great of 50.
    const GameOverScore s = GameOverScoreRules::Compute(c, {true, 1.f, 3.5f, 2, 1, 0, 0});
    EXPECT_EQ(s.perfectScore, Max);
    EXPECT_EQ(s.timeBonus, Max);
    EXPECT_EQ(s.totalScore, Max);
    EXPECT_EQ(GameOverScoreRules::LineScore(-2, Max), std::numeric_limits<int32_t>::min());
}

TEST(GameOverScore, ALoserStillDrivingIsTimedAtItsSpeedWhenEverRead) {
    const DocStageConfig cfg = DragRaceTest::Config();
    TrackCarController car;
    DragRaceTest::Prepare(car, cfg, 200, false, 3000);
    car.accelerationDecay = 1;
    car.EnableControls(-1);
    // Four seconds of steps bring the car to a steady speed. The estimate agrees between the two
    // readings only because the speed no longer changes.
    for (int i = 0; i < 200; ++i) car.Step(0.02f); // at first gear's cap, 60
    // A finished car would have a recorded time, and the comparison would say nothing about the
    // estimate.
    ASSERT_FALSE(car.isFinished);
    const float early = GameOverScoreRules::RaceTime(car);
    for (int i = 0; i < 250; ++i) car.Step(0.02f); // the window opened five seconds later
    const float late = GameOverScoreRules::RaceTime(car);
    EXPECT_NEAR(late, early, 1e-3);
    const GameOverRace race{true, 40.f, early, 0, 0, 0, 0};
    const GameOverRace later{true, 40.f, late, 0, 0, 0, 0};
    // Seconds are rounded up, so even a small drift across a whole second would change the bonus
    // by a full step.
    EXPECT_EQ(GameOverScoreRules::Compute(cfg, race).timeBonus, GameOverScoreRules::Compute(cfg, later).timeBonus);
}

TEST(GameOverScore, TimesReadWithThreeDecimals) {
    EXPECT_EQ(GameOverScoreRules::FormatTime(10.2f), "10.200s");
    // Half a millisecond rounds up to the last decimal, and an infinite time reads as a dash
    // instead of a number.
    EXPECT_EQ(GameOverScoreRules::FormatTime(0.0005f), "0.001s");
    EXPECT_EQ(GameOverScoreRules::FormatTime(std::numeric_limits<float>::infinity()), "-");
}

} // namespace

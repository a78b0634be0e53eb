// One car on its own: acceleration from the shift, the red-zone creep, the bot's shift, the
// needle and the shift counters.
#include "race/DragRaceFixture.h"
#include "platform/Random.h"
#include "race/RaceHelper.h"

#include <gtest/gtest.h>

using namespace Quarvel;

namespace {

constexpr float Dt = 0.02f;

// The half rounds to the nearest step: 2.98 / 0.02 may come out just under 149, and plain
// truncation would then drive one step too few.
void Drive(TrackCarController& car, float seconds) {
    const int steps = static_cast<int>(seconds / Dt + 0.5f);
    for (int i = 0; i < steps; ++i) car.Step(Dt);
}

// The first cap is 60, so the player climbs at 60 / 3 = 20 and the bot at 60 / 4.5, about 13.3.
// After a third of the time both stand at 20, as 1 s at 20 and 1.5 s at 13.3 give the same speed,
// which lets one check serve both.
TEST(TrackCarAcceleration, GreenLaunchReachesTheFirstCapOnTime) {
    const DocStageConfig cfg = DragRaceTest::Config();
    struct Case {
        bool bot;
        float accel;
        float capTime;
    };
    for (const Case& c : {Case{false, 20.f, 3.f}, Case{true, 60 / 4.5f, 4.5f}}) {
        SCOPED_TRACE(c.bot ? "bot" : "player");
        TrackCarController car;
        DragRaceTest::Prepare(car, cfg, 200, c.bot, 1e6f);
        car.random = nullptr;
        car.EnableControls(-1);
        EXPECT_FLOAT_EQ(car.acceleration, c.accel);
        Drive(car, c.capTime / 3);
        EXPECT_NEAR(car.currentSpeed, 20, 1e-3);
        if (!c.bot) {
            // Unshifted: red decays the climb to a tenth, so the cap comes later, but it comes.
            Drive(car, c.capTime * 2 / 3);
            EXPECT_LT(car.currentSpeed, 60);
            EXPECT_TRUE(car.IsRedRangeAndNotMaxGear());
            // Thirty seconds leave ample room for the slowed climb. The exact 60 shows that the
            // cap holds, and gear 1 that the player's car does not shift by itself.
            Drive(car, 30);
            EXPECT_FLOAT_EQ(car.currentSpeed, 60);
            EXPECT_EQ(car.currentGear, 1);
        }
    }
}

// A decay of 1 takes the red zone out of the sum. At 20 a second, 2.98 s gives 59.6, and the one
// step left brings 60.
TEST(TrackCarAcceleration, WithoutRedDecayTheCapComesAtTheShiftTime) {
    DocStageConfig cfg = DragRaceTest::Config();
    TrackCarController car;
    DragRaceTest::Prepare(car, cfg, 200, false, 1e6f);
    car.accelerationDecay = 1;
    car.EnableControls(-1);
    Drive(car, 2.98f);
    EXPECT_LT(car.currentSpeed, 60);
    Drive(car, 0.02f);
    EXPECT_NEAR(car.currentSpeed, 60, 1e-3);
}

TEST(TrackCarAcceleration, TopGearIgnoresRed) {
    const DocStageConfig cfg = DragRaceTest::Config();
    TrackCarController car;
    DragRaceTest::Prepare(car, cfg, 200, true, 1e6f);
    car.EnableControls(-1);
    car.currentGear = 6;
    // The gear was set by hand, so the acceleration has to be worked out again before it is read
    // as the reference.
    car.SetAcceleration(ShiftType::Green);
    const float accel = car.acceleration;
    Drive(car, 2);
    // Just under the top speed of 200 the needle reads red, yet one more step still has room to
    // show the full gain.
    car.currentSpeed = 199;
    EXPECT_TRUE(RaceHelper::IsRedRange(cfg, car.GetTurnValue(), 6));
    EXPECT_FALSE(car.IsRedRangeAndNotMaxGear());
    EXPECT_FLOAT_EQ(car.CalculateAcceleration(), accel);
    car.Step(Dt);
    EXPECT_EQ(car.currentGear, 6); // the bot shifts no further
    EXPECT_NEAR(car.currentSpeed, 199 + accel * Dt, 1e-3);
}

TEST(TrackCarBot, ShiftsOnlyInRedAndDrawsOrangeOrGreen) {
    const DocStageConfig cfg = DragRaceTest::Config();
    Platform::Random random(7);
    TrackCarController car;
    DragRaceTest::Prepare(car, cfg, 200, true, 1e6f);
    car.random = &random;
    car.EnableControls(-1);
    int lastGear = 1;
    // The bound of 5000 steps, 100 s of driving, ends the loop if the bot stops shifting; the gear
    // check below then fails.
    for (int i = 0; i < 5000 && car.currentGear < 6; ++i) {
        // Read before the step, because Step both moves and shifts the car, and afterwards the
        // needle belongs to the new gear.
        const float needleBefore = car.GetTurnValue();
        car.Step(Dt);
        if (car.currentGear != lastGear) {
            // It shifted in this step: the speed it reached read red in the old gear.
            EXPECT_EQ(car.currentGear, lastGear + 1);
            EXPECT_LT(needleBefore, 1.f);
            lastGear = car.currentGear;
        }
    }
    EXPECT_EQ(car.currentGear, 6);
    // Going from gear 1 to 6 takes five shifts, and each must have counted as perfect or great, so
    // none was drawn red.
    EXPECT_EQ(car.perfectCount + car.greatCount, 5);
}

TEST(TrackCarNeedle, RisesFromTheGearStartToOneAndReadsOneForAFlatGear) {
    const DocStageConfig cfg = DragRaceTest::Config();
    TrackCarController car;
    DragRaceTest::Prepare(car, cfg, 200, false, 1e6f);
    car.EnableControls(-1);
    EXPECT_FLOAT_EQ(car.GetTurnValue(), 0.2f); // gear 1 start
    car.currentSpeed = 30;
    // Half of the way to the cap of 60 covers half of the needle's range: 0.2 + 0.8 * 0.5 = 0.6.
    EXPECT_FLOAT_EQ(car.GetTurnValue(), 0.6f);
    // A gear capped at or below the speed it was entered at has nowhere to climb.
    for (float over : {0.f, 5.f}) {
        // The climb left is 0 in one round and -5 in the other, so no share of it can be worked
        // out and the needle must stand at its end.
        car.currentSpeed = car.GetGearSpeed() + over;
        car.SetAcceleration(ShiftType::Green);
        EXPECT_FLOAT_EQ(car.GetTurnValue(), 1.f);
    }
    // The guide start holds until the player has shifted once.
    TrackCarController fresh;
    // Set up by hand, as the cars from Prepare start at 0.2 in gear 1; this one must start at 0.3.
    fresh.SetData(TrackCarData{&cfg, 200, false, 1000, false});
    fresh.InitController(false);
    fresh.EnableControls(-1);
    EXPECT_FLOAT_EQ(fresh.GetTurnValue(), 0.3f);
}

// A hit is a green shift straight after another green one. Green, green, orange, green, green
// makes hits at the second and fifth shift, so 2; a red between two greens leaves 0. None counts
// nothing but still moves the gear up. A case can hold five shifts at most, since the gear is
// expected to rise with each one and ends at 6.
TEST(TrackCarCounters, GreenRunsCountHits) {
    const DocStageConfig cfg = DragRaceTest::Config();
    using S = ShiftType;
    struct Case {
        std::vector<S> shifts;
        int perfect, great, hit;
    };
    const Case cases[] = {
        {{S::Green, S::Green, S::Orange, S::Green, S::Green}, 4, 1, 2},
        {{S::Green, S::Green, S::Green}, 3, 0, 2},
        {{S::Green, S::Red, S::Green}, 2, 0, 0},
        {{S::None, S::Orange}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        TrackCarController car;
        DragRaceTest::Prepare(car, cfg, 200, false);
        car.EnableControls(-1); // the launch counts nothing
        EXPECT_EQ(car.perfectCount + car.greatCount + car.hitCount, 0);
        for (S s : c.shifts) car.Gear(s);
        EXPECT_EQ(car.perfectCount, c.perfect);
        EXPECT_EQ(car.greatCount, c.great);
        EXPECT_EQ(car.hitCount, c.hit);
        EXPECT_EQ(car.currentGear, 1 + static_cast<int>(c.shifts.size()));
    }
}

TEST(TrackCarFinish, CrossingTimeIsInterpolatedAndFrozen) {
    const DocStageConfig cfg = DragRaceTest::Config();
    TrackCarController car;
    DragRaceTest::Prepare(car, cfg, 200, false, 10);
    car.EnableControls(-1);
    car.acceleration = 0;
    car.currentSpeed = 40; // 0.8 per step: 10 is crossed a quarter into the thirteenth step
    // Twelve steps of 0.8 cover 9.6. The 0.4 still missing is half a step, so the crossing falls
    // at 0.24 + 0.01 = 0.25 s, not at the step's end of 0.26.
    Drive(car, 0.24f);
    EXPECT_FALSE(car.isFinished);
    EXPECT_NEAR(car.ExpectedFinishTime(), 0.25f, 1e-5);
    car.Step(Dt);
    EXPECT_TRUE(car.isFinished);
    EXPECT_NEAR(car.raceFinishTime, 0.25f, 1e-5);
    // Fifty more steps move the car on but must leave its time alone.
    Drive(car, 1);
    EXPECT_NEAR(car.raceFinishTime, 0.25f, 1e-5);
    EXPECT_GT(car.distanceTraveled(), 10);
}

} // namespace

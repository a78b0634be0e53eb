// The gear-shift window's arithmetic: start gauge, perfect start's hold, dial bands, speed shown,
// launch and standings.
#include "race/DragRaceFixture.h"
#include "race/RaceHelper.h"
#include "race/drag/TrackCarController.h"
#include "race/window/SecondaryPlayGauge.h"

#include <gtest/gtest.h>

using namespace Quarvel;
using G = SecondaryPlayGauge;

namespace {

// Checks the window's arithmetic as plain functions, with no window and no booted game. Most tests
// walk a table of inputs and expected results; the perfect start is also run as a loop in which
// `AutoHeld` decides whether the button counts as held and `StepStartGauge` moves the gauge
// accordingly. The dial and standings tests take their stage config from the drag race fixture,
// and the standings are judged on two controllers whose fields are set by hand.
TEST(SecondaryPlayGauge, StartGaugeRisesWhileHeldFallsOtherwiseAndClamps) {
    struct Case {
        float from;
        bool held;
        float to;
    };
    // Rise 0.5 a second, fall 0.25, frames of 0.1 s.
    const Case cases[] = {{0, true, 0.05f}, {0.5f, true, 0.55f}, {0.98f, true, 1}, {1, true, 1},
                          {0.5f, false, 0.475f}, {0.01f, false, 0}, {0, false, 0}};
    // The clamped rows would otherwise leave the range: 0.98 + 0.05 gives 1.03, and 0.01 - 0.025
    // falls below zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.held ? " held" : " released"));
        EXPECT_FLOAT_EQ(G::StepStartGauge(c.from, c.held, 0.5f, 0.25f, 0.1f), c.to);
    }
    // An empty gauge still fills an eighth of the bar and a full one leaves an eighth free.
    EXPECT_FLOAT_EQ(G::BarFill(0), 0.125f);
    EXPECT_FLOAT_EQ(G::BarFill(1), 0.875f);
    // The needle turns from the first angle to the second as the value goes from 0 to 1, so half
    // way is 125 - 250 * 0.5 = 0.
    EXPECT_FLOAT_EQ(G::NeedleAngle(0.5f, 125, -125), 0);
    EXPECT_FLOAT_EQ(G::NeedleAngle(1, 125, -125), -125);
}

TEST(SecondaryPlayGauge, PerfectStartSettlesWithinItsHoldAboutTheGreenCentre) {
    const double centre = 0.6;
    // Below the hold the button is pressed and above it released, whatever the state before.
    // Inside it the previous state stands, which keeps the button from flipping at each small move
    // about the centre.
    EXPECT_TRUE(G::AutoHeld(0.58f, false, centre));
    EXPECT_FALSE(G::AutoHeld(0.62f, true, centre));
    EXPECT_TRUE(G::AutoHeld(0.6f, true, centre)) << "inside the hold it keeps its state";
    EXPECT_FALSE(G::AutoHeld(0.6f, false, centre));
    // Sixty frames a second from rest: it climbs, then stays within the hold plus one frame's move.
    float v = 0;
    bool held = false;
    const float add = 0.5f, reduce = 0.25f, dt = 1 / 60.f;
    for (int frame = 0; frame < 600; ++frame) {
        // The decision uses the value before this frame's step, so the gauge can pass the edge of
        // the hold by one step, 0.5 / 60 or about 0.0083. The tolerance below allows for that.
        held = G::AutoHeld(v, held, centre);
        v = G::StepStartGauge(v, held, add, reduce, dt);
        // Climbing 0.6 at 0.5 a second takes 1.2 s, about 72 frames, so by frame 120 the gauge has
        // settled.
        if (frame > 120) {
            EXPECT_NEAR(v, centre, G::kAutoHold + add * dt + 1e-5) << "frame " << frame;
        }
    }
}

TEST(SecondaryPlayGauge, SpeedShowsTheCapWithinThreeElseItsWholePart) {
    struct Case {
        float speed, cap;
        int shown;
    };
    // A difference of exactly 3 still shows the cap, on either side. Beyond it the fraction is cut
    // off, not rounded: 116.9 shows 116 and 0.7 shows 0.
    const Case cases[] = {{117, 120, 120}, {116.9f, 120, 116}, {123, 120, 120}, {123.5f, 120, 123}, {0.7f, 120, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(G::ShownSpeed(c.speed, c.cap), c.shown);
    }
}

TEST(SecondaryPlayGauge, ALaunchOutsideEveryZoneIsRed) {
    EXPECT_EQ(G::LaunchType(ShiftType::None), ShiftType::Red);
    // The three real zones pass through unchanged; `None` alone is replaced.
    for (ShiftType t : {ShiftType::Orange, ShiftType::Green, ShiftType::Red}) EXPECT_EQ(G::LaunchType(t), t);
}

TEST(SecondaryPlayGauge, DialBandsPerGearAndNoneAtTheTopGear) {
    const DocStageConfig cfg = DragRaceTest::Config();
    struct Case {
        int gear;
        float orangeRot, greenRot, greenFill;
    };
    // Bands of 0.1; the green one narrows by 0.9 a gear and stays centred in its stretch.
    const Case cases[] = {{0, 125 - 250 * 0.55f, 125 - 250 * 0.65f, 0.07f},
                          {1, 125 - 250 * 0.45f, 125 - 250 * (0.45f + 0.1f + 0.005f), 0.063f},
                          {2, 125 - 250 * 0.5f, 125 - 250 * (0.5f + 0.1f + (0.1f - 0.081f) / 2), 0.0567f}};
    // A position p on the dial lies at 125 - 250 * p degrees. In gear 1 the green band is 0.1 *
    // 0.9 = 0.09 wide, so centring it in its stretch of 0.1 shifts its start by 0.005, to 0.555 or
    // -13.75 degrees.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gear);
        const G::Bands b = G::GearRange(cfg, c.gear);
        EXPECT_FALSE(b.hidden);
        EXPECT_NEAR(b.orangeRotation, c.orangeRot, 1e-3);
        // The orange arc spans three bands, 0.3 in all, at 0.7 of fill per unit: 0.21. It stays
        // the same in each gear here, while the green fill shrinks with its width, 0.09 * 0.7 =
        // 0.063.
        EXPECT_NEAR(b.orangeFill, 0.21f, 1e-5);
        EXPECT_NEAR(b.greenRotation, c.greenRot, 1e-3);
        EXPECT_NEAR(b.greenFill, c.greenFill, 1e-5);
    }
    EXPECT_TRUE(G::GearRange(cfg, 6).hidden);
    EXPECT_TRUE(G::GearRange(cfg, 7).hidden);
}

TEST(SecondaryPlayGauge, StandingsFollowTheRacesOwnRanking) {
    struct Case {
        const char* name;
        bool playerDone, botDone;
        float playerTime, botTime;
        float playerX, botX;
        bool leads;
    };
    // The old rule "lower time or greater progress" gave the second case to the player.
    const Case cases[] = {
        {"both driving, player ahead", false, false, 0, 0, 50, 40, true},
        {"bot crossed first, player overshoots further", true, true, 10.2f, 10.1f, 1010, 1002, false},
        {"same crossing time", true, true, 10.1f, 10.1f, 1001, 1008, true},
        {"only the bot crossed", false, true, 0, 9, 999, 1000, false},
        {"only the player crossed", true, false, 9, 0, 1000, 999, true},
        {"level while driving", false, false, 0, 0, 40, 40, true},
    };
    const DocStageConfig cfg = DragRaceTest::Config();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New controllers for each row keep one case's finish flags and times out of the next.
        TrackCarController player, bot;
        DragRaceTest::Prepare(player, cfg, 200, false);
        DragRaceTest::Prepare(bot, cfg, 200, true);
        // Set after `Prepare`, so that nothing it sets up can overwrite the row's values.
        player.isFinished = c.playerDone;
        bot.isFinished = c.botDone;
        player.raceFinishTime = c.playerTime;
        bot.raceFinishTime = c.botTime;
        player.newPosX = c.playerX;
        bot.newPosX = c.botX;
        // A finished car leads an unfinished one, whose time of 0 must not count as the lower.
        // Between two finishers the time decides and not the overshoot, and a tie goes to the
        // player.
        EXPECT_EQ(G::PlayerLeads(player, bot), c.leads);
    }
}

} // namespace

/*
 * Pins a seeded generator to fixed results and probes the mappings from 32 raw bits to floats and
 * ints at their extremes, which random draws would hardly ever hit. The static functions take
 * chosen bits, so each edge is reached directly. The member draws are then sampled in long loops
 * from fixed seeds, so a failure repeats on the next run.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using namespace Platform;

namespace {

// The draws of seed 1, fixed: a change of generator or mapping would make every seeded race
// end differently.
TEST(Random, SeedOneGivesItsGoldenDraws) {
    Random raw(1);
    for (uint32_t expected : {1695105466u, 1423115009u, 634581793u, 1068227753u}) EXPECT_EQ(raw.NextUInt32(), expected);
    // Each kind of draw starts from a new generator with seed 1, so all of them consume the same
    // raw bits. The first, 1695105466, is about 0.3947 of 2^32: -2 + 5 * 0.3947 gives -0.0266
    // here, and 10 * 0.3947 cut to a whole number gives the first 3 below.
    Random floats(1);
    for (float expected : {-0.0266377926f, -0.343276262f, -1.26124978f}) EXPECT_FLOAT_EQ(floats.RangeFloatIncl(-2, 3), expected);
    Random ints(1);
    for (int expected : {3, 3, 1, 2, 1}) EXPECT_EQ(ints.RangeIntExcl(0, 10), expected);
    Random ball(1);
    const Vec3 p = ball.InsideUnitSphere();
    EXPECT_FLOAT_EQ(p.x, -0.210655093f);
    EXPECT_FLOAT_EQ(p.y, -0.337310493f);
    EXPECT_FLOAT_EQ(p.z, -0.70449996f);
    Random bools(1);
    std::vector<bool> drawn;
    for (int i = 0; i < 8; ++i) drawn.push_back(bools.Bool());
    EXPECT_EQ(drawn, (std::vector<bool>{false, false, false, false, false, true, true, true}));
}

TEST(Random, TheSameSeedReplaysAndAnotherDiffers) {
    Random a(42), b(42), c(43);
    int differ = 0;
    for (int i = 0; i < 100; ++i) {
        const uint32_t x = a.NextUInt32();
        EXPECT_EQ(x, b.NextUInt32());
        differ += x != c.NextUInt32();
    }
    EXPECT_GT(differ, 90);
    a.SetSeed(7);
    b.SetSeed(7);
    EXPECT_EQ(a.RangeFloatIncl(0, 1), b.RangeFloatIncl(0, 1));
}

TEST(Random, FloatRangesReachBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(0x1FF), 0.0f); // the low bits do not count
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFE00u), 1.0f);
    // Without its nine low bits 0xFFFFFDFF is 0x7FFFFE, one step under the 0x7FFFFF that gives 1.
    EXPECT_LT(Random::UnitFromBits(0xFFFFFDFFu), 1.0f);
    Random r(3);
    for (int i = 0; i < 10000; ++i) {
        const float v = r.RangeFloatIncl(2.5f, 5);
        ASSERT_GE(v, 2.5f);
        ASSERT_LE(v, 5);
    }
}

TEST(Random, IntRangesNeverGiveTheirMaximum) {
    struct Case {
        uint32_t bits;
        int32_t min, max, expected;
    };
    const int32_t big = std::numeric_limits<int32_t>::max(), small = std::numeric_limits<int32_t>::min();
    // The span from small to big is 4294967295, more than an int32_t holds, so the mapping must
    // not compute it in 32 signed bits.
    const Case cases[] = {
        {0, 0, 10, 0},
        {0xFFFFFFFFu, 0, 10, 9},
        {0x80000000u, 0, 10, 5},
        {0xFFFFFFFFu, -3, -1, -2},
        {0xFFFFFFFFu, small, big, big - 1},
        {0, small, big, small},
        {0xFFFFFFFFu, 0, 1, 0},
        // An empty or crossed range gives its minimum.
        {0xFFFFFFFFu, 5, 5, 5},
        {0xFFFFFFFFu, 5, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " in [" << c.min << ", " << c.max << ")");
        EXPECT_EQ(Random::IntFromBits(c.bits, c.min, c.max), c.expected);
    }
    Random r(9);
    int seen[3] = {};
    for (int i = 0; i < 3000; ++i) {
        const int32_t v = r.RangeIntExcl(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    for (int n : seen) EXPECT_GT(n, 800);
    // No draw is spent on an empty range, so the sequence after it is unchanged.
    Random x(5), y(5);
    EXPECT_EQ(x.RangeIntExcl(4, 4), 4);
    EXPECT_EQ(x.NextUInt32(), y.NextUInt32());
}

TEST(Random, InsideUnitSphereStaysInTheBallAndFillsIt) {
    Random r(11);
    // The tolerance of 0.03 is nearly six standard deviations of this share over 4000 points.
    int outerShell = 0;
    for (int i = 0; i < 4000; ++i) {
        const Vec3 p = r.InsideUnitSphere();
        ASSERT_LE(p.SqrMagnitude(), 1.0f);
        outerShell += p.Length() > 0.5f;
    }
    // Uniform in volume: seven eighths lie beyond half the radius.
    EXPECT_NEAR(outerShell / 4000.0, 0.875, 0.03);
}

} // namespace

/*
 * Checks the random draws, the shuffle and the weighted picks in two ways: hard limits that each
 * draw must keep, and counts over many draws that must lie near their expected share. The fixture
 * sets a fixed seed before each test, so those counts do not vary from run to run. Each thread has
 * a generator of its own, and SetSeed acts on that of the calling thread. The environment variable
 * counts only when a thread makes its generator, so the seed test starts new threads to see its
 * effect.
 */
#include "core/ProbabilityHelper.h"
#include "core/RandomGenerator.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Quarvel;

namespace {

class RandomGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { RandomGenerator::SetSeed(20240310); }
};

// Draws from the generator of whichever thread calls it, which is what lets the seed test compare
// two threads.
std::vector<int32_t> Draws(int n) {
    std::vector<int32_t> draws;
    for (int i = 0; i < n; ++i) draws.push_back(RandomGenerator::RandInt32());
    return draws;
}

} // namespace

TEST_F(RandomGeneratorTest, RangesAndTheirEdges) {
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is exclusive, so (0, 1) can only give 0. Equal bounds are the exception
        // and return that value, while reversed bounds throw, as checked below.
        EXPECT_EQ(RandomGenerator::RandomNumber(3, 3), 3);
        EXPECT_EQ(RandomGenerator::RandomNumber(0, 1), 0);
        int32_t r = RandomGenerator::RandomNumber(-2, 3);
        EXPECT_TRUE(r >= -2 && r < 3) << r;
        float f = RandomGenerator::RandFloat01();
        EXPECT_TRUE(f >= 0.0f && f < 1.0f) << f;
        EXPECT_GE(RandomGenerator::RandInt32(), 0);
        // Bits 63 and 31 are clear in both 64-bit forms, so the signed one is never negative and
        // neither covers the full range of its type.
        EXPECT_EQ(RandomGenerator::RandInt64() & ((int64_t{1} << 63) | (int64_t{1} << 31)), 0);
        EXPECT_EQ(RandomGenerator::RandUInt64() & ((uint64_t{1} << 63) | (uint64_t{1} << 31)), 0u);
    }
    // The largest value it can give still stays below 1.
    EXPECT_LT(static_cast<float>(999999) / 1000000.0f, 1.0f);
    // The full 32-bit span.
    int32_t wide = RandomGenerator::RandomNumber(INT32_MIN, INT32_MAX);
    // The span of 2^32 - 1 does not fit in an int32_t, so the width must be computed in a wider
    // type.
    EXPECT_LT(wide, INT32_MAX);

    EXPECT_THROW(RandomGenerator::RandomNumber(4, 3), std::out_of_range);
    EXPECT_THROW(RandomGenerator::RandomArray(std::vector<int>{}), std::out_of_range);
    EXPECT_EQ(RandomGenerator::RandomArray(std::vector<int>{7}), 7);
}

TEST_F(RandomGeneratorTest, DrawsCoverTheirRangeEvenly) {
    std::map<int32_t, int> counts;
    int trues = 0;
    for (int i = 0; i < 60000; ++i) {
        ++counts[RandomGenerator::RandomNumber(0, 6)];
        trues += RandomGenerator::RandomBool() ? 1 : 0;
    }
    ASSERT_EQ(counts.size(), 6u);
    // Each face is expected 60000 / 6 = 10000 times with a standard deviation of about 91, so 500
    // leaves ample room for chance yet catches a skewed range.
    for (const auto& [value, count] : counts) EXPECT_NEAR(count, 10000, 500) << value;
    EXPECT_NEAR(trues, 30000, 700);
}

TEST_F(RandomGeneratorTest, SameSeedRepeatsTheRun) {
    RandomGenerator::SetSeed(77);
    std::vector<int32_t> first = Draws(50);
    RandomGenerator::SetSeed(77);
    EXPECT_EQ(Draws(50), first);
    EXPECT_EQ(RandomGenerator::Seed(), 77u);
    RandomGenerator::SetSeed(78);
    EXPECT_NE(Draws(50), first);
}

TEST_F(RandomGeneratorTest, SeedSettingIsReadWhenAThreadMakesItsGenerator) {
    EXPECT_EQ(RandomGenerator::ParseSeed("12345"), 12345u);
    EXPECT_EQ(RandomGenerator::ParseSeed("4294967295"), 4294967295u);
    // Only plain digits up to 2^32 - 1 count. 4294967296 is one too many and is refused, not
    // wrapped to 0.
    for (const char* bad : {"", "12x", "-1", "4294967296", " 5"}) EXPECT_FALSE(RandomGenerator::ParseSeed(bad)) << bad;

    RandomGenerator::SetSeed(4242);
    std::vector<int32_t> expected = Draws(20);

    Platform::LogCapture log;
    const char* before = std::getenv(RandomGenerator::SeedVariable);
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    std::optional<std::string> previous = before != nullptr ? std::optional<std::string>(before) : std::nullopt;
    ::setenv(RandomGenerator::SeedVariable, "4242", 1);
    std::vector<int32_t> fixed;
    uint32_t seed = 0;
    // Joined before the variable changes again, since setenv must not run while another thread
    // reads the environment.
    std::thread([&] {
        fixed = Draws(20);
        seed = RandomGenerator::Seed();
    }).join();
    ::setenv(RandomGenerator::SeedVariable, "not a number", 1);
    uint32_t freshSeed = 0;
    // An unusable value does not stop the thread: it warns, picks a seed of its own and logs it,
    // so the run can still be repeated.
    std::thread([&] { freshSeed = RandomGenerator::Seed(); }).join();
    // Restores the variable for threads that later tests may start.
    if (previous) ::setenv(RandomGenerator::SeedVariable, previous->c_str(), 1);
    else ::unsetenv(RandomGenerator::SeedVariable);

    EXPECT_EQ(seed, 4242u);
    EXPECT_EQ(fixed, expected);
    EXPECT_EQ(log.Count(Platform::LogLevel::Info, "random seed: 4242"), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "VORLANE_SEED is not a seed"), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Info, "random seed: " + std::to_string(freshSeed)), 1);
}

TEST_F(RandomGeneratorTest, BreakRankGivesEveryOrderEqually) {
    std::vector<int> one{5};
    RandomGenerator::BreakRank(one);
    EXPECT_EQ(one, std::vector<int>{5});
    std::vector<int> none;
    RandomGenerator::BreakRank(none);
    EXPECT_TRUE(none.empty());

    // Swapping with any position at every step favours some orders of three by a fifth; the
    // shrinking range does not.
    std::map<std::vector<int>, int> counts;
    const int rounds = 60000;
    for (int i = 0; i < rounds; ++i) {
        std::vector<int> v{0, 1, 2};
        RandomGenerator::BreakRank(v);
        ++counts[v];
    }
    ASSERT_EQ(counts.size(), 6u);
    // Swapping with any position has 27 equally likely paths for 6 orders, so an order would get 4
    // or 5 of them, about 8889 or 11111 counts. Both lie outside 10000 ± 400.
    for (const auto& [order, count] : counts) EXPECT_NEAR(count, rounds / 6, 400);

    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    RandomGenerator::BreakRank(many);
    // Sorting undoes the shuffle, so a lost or doubled element would show.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(RandomGeneratorTest, WeightedPicks) {
    for (int i = 0; i < 500; ++i) {
        // A plain list yields the index of the pick, a list of pairs the first value of the chosen
        // pair. Zero weights are never picked, and -1 means there was nothing to pick from.
        EXPECT_EQ(ProbabilityHelper::GetWeightedRandom(std::vector<int>{0, 5, 0}), 1);
        EXPECT_EQ(ProbabilityHelper::GetWeightedRandom(std::vector<int>{0, 0}), -1);
        EXPECT_EQ(ProbabilityHelper::GetWeightedRandom(std::vector<int>{}), -1);
        EXPECT_EQ(ProbabilityHelper::GetWeightedRandom(std::vector<std::pair<int, int>>{{40, 0}, {41, 3}, {42, 0}}), 41);
        EXPECT_EQ(ProbabilityHelper::GetWeightedRandom(std::vector<std::pair<int, int>>{}), -1);
    }
    int firsts = 0;
    for (int i = 0; i < 40000; ++i) firsts += ProbabilityHelper::GetWeightedRandom(std::vector<int>{1, 3}) == 0 ? 1 : 0;
    // Weight 1 of a total of 4 gives 40000 / 4 = 10000.
    EXPECT_NEAR(firsts, 10000, 400);

    EXPECT_THROW(ProbabilityHelper::GetWeightedRandom(std::vector<int>{-3, 1}), std::out_of_range);
    // The sum is 4294967294, which would wrap to -2 in 32 bits; it is refused instead.
    EXPECT_THROW(ProbabilityHelper::GetWeightedRandom(std::vector<int>{INT32_MAX, INT32_MAX}), std::out_of_range);
}

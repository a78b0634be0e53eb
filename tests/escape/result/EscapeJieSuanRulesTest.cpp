// The chase result's numbers: score, place bonus, race coins, and which stars show in which slot.
#include "escape/EscapeJieSuanRules.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace Quarvel;

namespace {

// Traced for the first case: 2345.7 is cut to a score of 2345, 2nd place takes factor 2 of the
// list, 2 * 100 gives the bonus 200, the target is 2545, and each full 1000 of it gives one coin,
// so 2. Bonuses are cut as well: 1.5 * 101 = 151.5 pays 151.
TEST(EscapeJieSuanRules, ScoreBonusAndRaceCoins) {
    const std::vector<float> list{3, 2, 1.5f, 1};
    struct Case {
        const char* name;
        double collected;
        int32_t rank;
        std::vector<float> mul;
        int32_t base;
        int32_t score, bonus, target, coins;
        bool problem;
    };
    // The saturating case adds its 300 in 64 bits, because the largest int32_t plus 300 would
    // overflow.
    const Case cases[] = {
        {"2345.7 in 2nd", 2345.7, 2, list, 100, 2345, 200, 2545, 2, false},
        {"999 gives no coin", 699, 2, list, 150, 699, 300, 999, 0, false},
        {"1000 gives one", 700, 2, list, 150, 700, 300, 1000, 1, false},
        {"1st with 1.5 and 101: 151", 0, 1, {1.5f, 1}, 101, 0, 151, 151, 0, false},
        {"a place beyond the list: no bonus", 5000, 5, list, 100, 5000, 0, 5000, 5, true},
        {"place 0: no bonus", 5000, 0, list, 100, 5000, 0, 5000, 5, true},
        {"a huge score saturates", 1e12, 1, list, 100, std::numeric_limits<int32_t>::max(), 300,
         std::numeric_limits<int32_t>::max(), static_cast<int32_t>((int64_t{std::numeric_limits<int32_t>::max()} + 300) / 1000), false},
        {"a score that is not a number counts 0", std::numeric_limits<double>::quiet_NaN(), 4, list, 100, 0, 100, 100, 0, false},
    };
    for (const Case& c : cases) {
        const EscapeJieSuanPay pay = EscapeJieSuanRules::Compute(c.collected, c.rank, c.mul, c.base);
        EXPECT_EQ(pay.score, c.score) << c.name;
        EXPECT_EQ(pay.bonus, c.bonus) << c.name;
        EXPECT_EQ(pay.target, c.target) << c.name;
        EXPECT_EQ(pay.totalSaiBi, c.coins) << c.name;
        // `problem` only says whether a text is expected; its wording stays free.
        EXPECT_EQ(!pay.problem.empty(), c.problem) << c.name << ": " << pay.problem;
    }
}

// In each expected pair the second number is the first modulo 5, so star 6 sits in slot 1.
TEST(EscapeJieSuanRules, StarsPickTheirGroupAndSlots) {
    using S = std::vector<std::pair<int32_t, int32_t>>;
    struct Case {
        const char* name;
        int32_t level, white, other;
        bool isWhite;
        S shown;
    };
    // Levels up to 5 use the white group, higher ones the other. Level 7 with ten nodes shows its
    // last five stars, 2 to 6; with five nodes the level is first cut to 5, giving 0 to 4.
    const Case cases[] = {
        {"3", 3, 5, 10, true, {{0, 0}, {1, 1}, {2, 2}}},
        {"7 with ten nodes: the last five", 7, 5, 10, false, {{2, 2}, {3, 3}, {4, 4}, {5, 0}, {6, 1}}},
        {"7 with five nodes: clamped to them", 7, 5, 5, false, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"5 is the white group's", 5, 5, 10, true, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"0", 0, 5, 10, true, {}},
        {"-2 as 0", -2, 5, 10, true, {}},
        {"3 with two white nodes", 3, 2, 10, true, {{0, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        const EscapeStars stars = EscapeJieSuanRules::Stars(c.level, c.white, c.other);
        EXPECT_EQ(stars.white, c.isWhite) << c.name;
        EXPECT_EQ(stars.shown, c.shown) << c.name;
    }
}

} // namespace

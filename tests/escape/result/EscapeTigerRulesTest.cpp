// What a stopped spin of the chase result pays, every row of the chase's table, and where it
// parts from the race result's slot.
#include "escape/EscapeTigerRules.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

// Feeds stopped reels to the chase's slot rules and checks the decision that comes back, with no
// game running. Rows built here form a small symbol table, which Decide takes together with the
// three reels, the totals so far and the income per second. The result holds the new totals,
// whether to pause, whether a free spin follows and the steps to animate, and the tests compare
// these for pairs, threes, Mul combinations, overflow and missing rows.
DocTigerMachine Row(int32_t index, TigerRewardType type, float pair, float three) {
    DocTigerMachine r;
    r.Id = index + 1;
    r.Index = index;
    r.RewardType = type;
    r.DoubleReward = pair;
    r.TripleReward = three;
    return r;
}

// None 0, SaiBi 1 (3 a pair, 5.9 three), Score 2, Money 3 (seconds of income), Mul 4 (x2).
std::vector<DocTigerMachine> Rows() {
    return {Row(0, TigerRewardType::None, 0, 0), Row(1, TigerRewardType::SaiBi, 3, 5.9f), Row(2, TigerRewardType::Score, 200, 800),
            Row(3, TigerRewardType::Money, 4, 10), Row(4, TigerRewardType::Mul, 2, 2)};
}

// Chosen so the products are exact in a double: a pair gives 4 x 12.5 = 50 and three give 10 x
// 12.5 = 125.
constexpr double Income = 12.5;

TEST(EscapeTigerRules, EveryRowOfTheChaseTable) {
    using K = TigerBonusStepKind;
    // One draw and what must follow from it. The order of kinds matters, as it is the order in
    // which the steps are played.
    struct Case {
        const char* name;
        TigerResult results;
        bool waits, freeSpin;
        int32_t coins;
        double money;
        std::vector<K> kinds;
    };
    // Before: 15 finish race coins, 100 money.
    const Case cases[] = {
        {"no repeat stops at once", {0, 1, 2}, false, false, 15, 100, {}},
        {"pair of None pauses, pays nothing", {0, 0, 1}, true, false, 15, 100, {}},
        {"three None: a further free spin", {0, 0, 0}, true, true, 15, 100, {}},
        {"pair of race coins", {1, 2, 1}, true, false, 18, 100, {K::Claim}},
        {"three race coins: 5.9 gives 5", {1, 1, 1}, true, false, 20, 100, {K::Claim}},
        {"pair of score pays nothing", {2, 2, 0}, true, false, 15, 100, {}},
        {"three score pays nothing", {2, 2, 2}, true, false, 15, 100, {}},
        {"pair of money at 12.5 a second and 4", {3, 3, 1}, true, false, 15, 150, {K::Claim}},
        {"three money", {3, 3, 3}, true, false, 15, 225, {K::Claim}},
        {"three Mul on 15: 30, 60, 120", {4, 4, 4}, true, false, 120, 100, {K::Multiply, K::Multiply, K::Multiply}},
        {"Mul pair, odd None: a further free spin", {4, 0, 4}, true, true, 15, 100, {K::SpinToThreeSame}},
        {"Mul pair (2), odd race coins (3): 6", {4, 4, 1}, true, false, 21, 100, {K::Claim}},
        {"Mul pair, odd money: three money", {1 + 2, 4, 4}, true, false, 15, 225, {K::SpinToThreeSame, K::Claim}},
        {"Mul pair, odd score pays nothing", {2, 4, 4}, true, false, 15, 100, {}},
    };
    for (const Case& c : cases) {
        // The totals go in as race coins, score, money. For {4, 4, 1} the odd symbol pays its
        // pair, 3, times the Mul's 2, so 15 + 6 = 21. For {3, 4, 4} the Mul pair turns into three
        // money instead: 100 + 10 x 12.5 = 225.
        const TigerBonus b = EscapeTigerRules::Decide(Rows(), c.results, {15, 0, 100}, Income);
        EXPECT_EQ(b.waits, c.waits) << c.name;
        EXPECT_EQ(b.freeSpin, c.freeSpin) << c.name;
        EXPECT_EQ(b.after.saiBi, c.coins) << c.name;
        EXPECT_DOUBLE_EQ(b.after.money, c.money) << c.name;
        // The score goes in as 0 and must come out as 0, even for the draws with Score symbols.
        EXPECT_EQ(b.after.totalScore, 0) << c.name << ": the chase has no score line";
        std::vector<K> kinds;
        for (const TigerBonusStep& s : b.steps) kinds.push_back(s.kind);
        EXPECT_EQ(kinds, c.kinds) << c.name;
    }
}

// Each reel doubles what the one before it left, 15 to 30 to 60 to 120. A target is therefore the
// running total to count up to, not the amount added.
TEST(EscapeTigerRules, ThreeMulMultiplyTheCoinsStepByStepFromEachReel) {
    const TigerBonus b = EscapeTigerRules::Decide(Rows(), {4, 4, 4}, {15, 0, 0}, Income);
    ASSERT_EQ(b.steps.size(), 3u);
    EXPECT_TRUE(b.threeSameEffect);
    const double targets[] = {30, 60, 120};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(b.steps[i].type, TigerRewardType::SaiBi);
        EXPECT_EQ(b.steps[i].reel, i);
        EXPECT_DOUBLE_EQ(b.steps[i].target, targets[i]);
        EXPECT_EQ(b.steps[i].image, "UIFlyDouble");
    }
}

// The Mul symbols stop on reels 0 and 2 with the race coins between them, so index1 and index2
// must name the reels of the pair and not simply the first two. The coins start at 0, which leaves
// 3 x 2 = 6 as the whole gain.
TEST(EscapeTigerRules, MulPairWithRaceCoinsFliesTheDoublePictureFromTheMulReels) {
    const TigerBonus b = EscapeTigerRules::Decide(Rows(), {4, 1, 4}, {0, 0, 0}, Income);
    ASSERT_EQ(b.steps.size(), 1u);
    EXPECT_DOUBLE_EQ(b.steps[0].add, 6);
    EXPECT_EQ(b.steps[0].image, "UIFlyDouble");
    EXPECT_TRUE(b.steps[0].duplicate);
    EXPECT_EQ(b.result.index1, 0);
    EXPECT_EQ(b.result.index2, 2);
}

// The first doubling already gives 4,000,000,000, beyond the int maximum of 2,147,483,647. The sum
// has to stop there and stay there through the other two doublings, where a plain int would
// overflow.
TEST(EscapeTigerRules, SumsSaturateAtTheIntMaximum) {
    const TigerBonus b = EscapeTigerRules::Decide(Rows(), {4, 4, 4}, {2000000000, 0, 0}, Income);
    EXPECT_EQ(b.after.saiBi, std::numeric_limits<int32_t>::max());
}

TEST(EscapeTigerRules, MissingRowsAreNamed) {
    std::vector<DocTigerMachine> noCoins = Rows();
    // Removes the race-coin row, which stands second. Three Mul multiply race coins, so they need
    // that row even though no reel shows the symbol.
    noCoins.erase(noCoins.begin() + 1);
    struct Case {
        const char* name;
        std::vector<DocTigerMachine> rows;
        TigerResult results;
        const char* message;
    };
    const Case cases[] = {
        {"a symbol without its row", Rows(), {7, 7, 0}, "no slot symbol row has index 7"},
        {"an odd symbol without its row", Rows(), {4, 4, 9}, "no slot symbol row has index 9"},
        {"three Mul without a race-coin row", noCoins, {4, 4, 4}, "no slot symbol row pays race coins"},
    };
    for (const Case& c : cases) {
        try {
            // The totals are left empty because the error must come from the table and the reels
            // alone. A call that returns normally is recorded as a failure, and the loop goes on
            // to the next case.
            EscapeTigerRules::Decide(c.rows, c.results, {}, Income);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::invalid_argument& e) {
            // The whole message is compared, since the index in it tells a maintainer which row
            // the table lacks.
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
}

} // namespace

// The slot bonus of the result window: every kind of symbol as a pair and as three of a kind,
// the Mul symbols' multipliers and picks, and sums that would pass the int range.
#include "platform/Random.h"
#include "race/result/TigerBonusRules.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

// Index is the symbol's number on a reel and the key a result is matched by; Id runs one higher,
// so a lookup by Id would land on the neighbouring row.
DocTigerMachine Row(int32_t index, TigerRewardType type, float pair, float three) {
    DocTigerMachine r;
    r.Id = index + 1;
    r.Index = index;
    r.RewardType = type;
    r.DoubleReward = pair;
    r.TripleReward = three;
    return r;
}

// None 0, SaiBi 1 (2.7 a pair), Score 2, Money 3 (seconds of income), Mul 4 (x2 a pair, x3 three).
std::vector<DocTigerMachine> Rows() {
    // The 2.7 is there to show where the fraction is dropped: a pair adds 2, taking 10 to 12, and
    // under a Mul pair it is cut before multiplying, 2 x 2 = 4 and not 5.4, taking 10 to 14.
    return {Row(0, TigerRewardType::None, 0, 0), Row(1, TigerRewardType::SaiBi, 2.7f, 20),
            Row(2, TigerRewardType::Score, 50, 800), Row(3, TigerRewardType::Money, 30, 120),
            Row(4, TigerRewardType::Mul, 2, 3)};
}

// Race coins, score and money, in that order. They differ in size, so a payment that reaches the
// wrong total shows up in the comparison.
constexpr TigerBonusTotals Before{10, 100, 1000};
// Money per second: a Money pair pays 30 x 4 = 120 and three of a kind 120 x 4 = 480.
constexpr double Income = 4;

// A new generator is built from the seed on each call, so equal arguments give equal picks and no
// test depends on the draws of another.
TigerBonus Decide(TigerResult results, TigerBonusTotals before = Before, uint32_t seed = 1) {
    Platform::Random random(seed);
    return TigerBonusRules::Decide(Rows(), results, before, Income, random);
}

TEST(TigerBonusRules, EachSymbolPaysItsLine) {
    struct Case {
        const char* name;
        TigerResult results;
        bool waits, freeSpin;
        TigerBonusTotals after;
        std::vector<TigerBonusStepKind> kinds;
        std::string image; // of the last step
    };
    using K = TigerBonusStepKind;
    // Three outcomes are told apart here. Without a paying repeat nothing waits. Three None wait
    // and give a free spin with no step to play. A Mul pair multiplies the odd symbol's pair
    // reward, as score 50 x 2 = 100, except for Money and None, where the odd reel turns first and
    // the result then counts as three of a kind.
    const Case cases[] = {
        {"no repeat", {0, 1, 2}, false, false, Before, {}, ""},
        {"pair of None", {0, 0, 1}, false, false, Before, {}, ""},
        {"three None", {0, 0, 0}, true, true, Before, {}, ""},
        {"pair of race coins 2.7 pays 2", {1, 1, 0}, true, false, {12, 100, 1000}, {K::Claim}, "UIFlyGem"},
        {"three race coins", {1, 1, 1}, true, false, {30, 100, 1000}, {K::Claim}, "UIFlyGem"},
        {"pair of score, outer reels", {2, 0, 2}, true, false, {10, 150, 1000}, {K::Claim}, "UIFlyScore"},
        {"three score", {2, 2, 2}, true, false, {10, 900, 1000}, {K::Claim}, "UIFlyScore"},
        {"pair of money: seconds of income", {3, 3, 1}, true, false, {10, 100, 1120}, {K::Claim}, "UIFlySeven"},
        {"three money", {3, 3, 3}, true, false, {10, 100, 1480}, {K::Claim}, "UIFlySeven"},
        {"Mul pair, odd score 50: +100", {4, 4, 2}, true, false, {10, 200, 1000}, {K::Claim}, "UIFlyDouble"},
        {"Mul pair, odd race coins: 2 x 2", {1, 4, 4}, true, false, {14, 100, 1000}, {K::Claim}, "UIFlyDouble"},
        {"Mul pair, odd money: turned, three money unmultiplied", {4, 3, 4}, true, false, {10, 100, 1480},
         {K::SpinToThreeSame, K::Claim}, "UIFlySeven"},
        {"Mul pair, odd None: turned, a free spin", {0, 4, 4}, true, true, Before, {K::SpinToThreeSame}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TigerBonus b = Decide(c.results);
        EXPECT_EQ(b.waits, c.waits);
        EXPECT_EQ(b.freeSpin, c.freeSpin);
        EXPECT_EQ(b.after, c.after);
        std::vector<TigerBonusStepKind> kinds;
        for (const TigerBonusStep& s : b.steps) kinds.push_back(s.kind);
        EXPECT_EQ(kinds, c.kinds);
        // The rows without steps have no last one to look at, and back() on an empty vector is
        // undefined.
        if (!b.steps.empty()) {
            EXPECT_EQ(b.steps.back().image, c.image);
        }
    }
}

// index1 and index2 are the reels that made the pair, here the outer two. add is what the step
// pays and target is the total once it is paid: 100 + 50 = 150.
TEST(TigerBonusRules, AClaimCarriesItsAmountTargetAndPair) {
    const TigerBonus pair = Decide({2, 0, 2});
    ASSERT_EQ(pair.steps.size(), 1u);
    EXPECT_EQ(pair.result.index1, 0);
    EXPECT_EQ(pair.result.index2, 2);
    EXPECT_TRUE(pair.steps[0].duplicate);
    EXPECT_EQ(pair.steps[0].add, 50);
    EXPECT_EQ(pair.steps[0].target, 150);
    const TigerBonus money = Decide({4, 3, 4});
    // Step 0 turns the reel and step 1 pays, so the size is asserted before step 1 is read.
    ASSERT_EQ(money.steps.size(), 2u);
    EXPECT_FALSE(money.steps[1].duplicate); // paid as three of a kind once turned
    EXPECT_EQ(money.steps[1].mul, 1);
    EXPECT_EQ(money.steps[1].add, 480);
}

// The seed whose first three picks are race coins, race coins, score.
uint32_t SeedPicking(bool a, bool b, bool c) {
    // True stands for race coins and false for score. The search has no upper bound and ends at
    // the first seed that fits. It holds for Decide only as long as its three picks are the first
    // draws it takes from the generator.
    for (uint32_t seed = 1;; ++seed) {
        Platform::Random r(seed);
        // The && draws in order and stops at the first mismatch; the half-used generator is
        // dropped with its seed.
        if (r.Bool() == a && r.Bool() == b && r.Bool() == c) return seed;
    }
}

// Each step triples the running total, not the one before the spin: race coins go 10, 30, 90, and
// score, picked once, goes 100 to 300. Money is not picked and stays at 1000.
TEST(TigerBonusRules, ThreeMulMultiplyThreeTimesWhatThePreviousLeft) {
    const TigerBonus b = Decide({4, 4, 4}, Before, SeedPicking(true, true, false));
    EXPECT_TRUE(b.waits);
    EXPECT_TRUE(b.threeSameEffect);
    EXPECT_EQ(b.after, (TigerBonusTotals{90, 300, 1000}));
    ASSERT_EQ(b.steps.size(), 3u);
    const TigerRewardType lines[] = {TigerRewardType::SaiBi, TigerRewardType::SaiBi, TigerRewardType::Score};
    const double targets[] = {30, 90, 300};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.steps[i].kind, TigerBonusStepKind::Multiply);
        EXPECT_EQ(b.steps[i].reel, i);
        EXPECT_EQ(b.steps[i].type, lines[i]);
        EXPECT_EQ(b.steps[i].target, targets[i]);
        EXPECT_EQ(b.steps[i].image, "UIFlyThree");
    }
    // The same seed replays the same picks.
    EXPECT_EQ(Decide({4, 4, 4}, Before, SeedPicking(true, true, false)).after, b.after);
}

TEST(TigerBonusRules, PicturesFollowTheMultiplier) {
    struct Case {
        float mul;
        const char* claim;
        const char* multiply;
    };
    // The two pictures part between 2 and 3: at 2.5 a claim still shows the double while a
    // multiply already shows the three. A claim below 2 keeps the picture it was given, even at
    // 1.99.
    const Case cases[] = {{1, "UIFlyGem", "UIFlyDouble"}, {1.99f, "UIFlyGem", "UIFlyDouble"}, {2, "UIFlyDouble", "UIFlyDouble"},
                          {2.5f, "UIFlyDouble", "UIFlyThree"}, {3, "UIFlyThree", "UIFlyThree"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mul);
        EXPECT_EQ(TigerBonusRules::ClaimImage("UIFlyGem", c.mul), c.claim);
        EXPECT_EQ(TigerBonusRules::MultiplyImage(c.mul), c.multiply);
    }
}

TEST(TigerBonusRules, SumsSaturateAtTheIntRange) {
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    // 20 more would pass the range by 15. Signed overflow is undefined in C++, so the sum has to
    // be capped and not wrapped.
    EXPECT_EQ(Decide({1, 1, 1}, {Max - 5, 0, 0}).after.saiBi, Max);
    EXPECT_EQ(Decide({2, 2, 2}, {0, Max, 0}).after.totalScore, Max);
    // Half the range times three is already too large, so race coins reach the cap at the first
    // pick and must stay there through the second.
    EXPECT_EQ(Decide({4, 4, 4}, {Max / 2, Max / 2, 0}, SeedPicking(true, true, false)).after, (TigerBonusTotals{Max, Max, 0}));
    EXPECT_EQ(TigerBonusRules::SaturatedAdd(std::numeric_limits<int32_t>::min(), -1), std::numeric_limits<int32_t>::min());
}

TEST(TigerBonusRules, ASymbolWithoutARowIsRefusedByName) {
    // Caught by hand because the message is checked too: it has to name the symbol that has no
    // row.
    try {
        Decide({7, 7, 1});
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("index 7"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Decide({7, 8, 9}).steps.size(), 0u); // no repeat: no row is read
}

} // namespace

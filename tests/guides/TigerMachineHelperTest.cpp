// The symbol draw: which weight column each spin reads, zero weights never drawn, the fallback
// without weights, the row lookups, and the duplicate check.
#include "GuidesFixture.h"

#include "core/RandomGenerator.h"
#include "guides/TigerMachineHelper.h"

#include <map>
#include <set>

using namespace Quarvel;
using namespace guidestest;

namespace {

class TigerMachineHelperTest : public GuidesTest {};

// The weights come in the order normal, advert, first spin, escape, escape advert; the expected
// values below rely on it.
DocTigerMachine Weighted(int32_t id, int32_t index, TigerRewardType type, int32_t weight, int32_t ad, int32_t first,
                         int32_t escape, int32_t escapeAd) {
    DocTigerMachine row = Symbol(id, index, type);
    row.Weight = weight;
    row.AdWeight = ad;
    row.FirstWeight = first;
    row.EscapeWeight = escape;
    row.EscapeAdWeight = escapeAd;
    return row;
}

TEST(TigerMachineColumns, FlagsPickTheirColumn) {
    // The five weights all differ, so the returned number tells which column was read: 4, for
    // example, can only be EscapeWeight.
    const DocTigerMachine row = Weighted(1, 0, TigerRewardType::None, 1, 2, 3, 4, 5);
    struct Case {
        bool advert, first, chase;
        int32_t column;
    };
    // The first spin reads its column whatever the other flags say.
    const Case cases[] = {{false, false, false, 1}, {true, false, false, 2}, {false, true, false, 3}, {true, true, false, 3},
                          {false, false, true, 4},  {true, false, true, 5},  {false, true, true, 3},  {true, true, true, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(TigerMachineHelper::PickWeight(row, c.advert, c.first, c.chase), c.column)
            << "advert " << c.advert << " first " << c.first << " chase " << c.chase;
}

TEST_F(TigerMachineHelperTest, DrawsFollowTheColumnAndNeverAZeroWeight) {
    // Weight: 0, 10, 30, 60; the race's advert column is all zero but for row 2.
    UseSymbols({Weighted(1, 0, TigerRewardType::None, 0, 0, 5, 1, 1), Weighted(2, 1, TigerRewardType::SaiBi, 10, 0, 0, 1, 1),
                Weighted(3, 2, TigerRewardType::Score, 30, 7, 0, 1, 1), Weighted(4, 3, TigerRewardType::Money, 60, 0, 0, 1, 1)});
    // A fixed seed makes the counts the same on each run.
    RandomGenerator::SetSeed(52);
    std::map<int32_t, int> counts;
    // 2000 rolls of three reels are 6000 draws. Weights 10, 30 and 60 out of 100 should give about
    // 600, 1800 and 3600 of them; the tolerances of 90 and 130 are more than three standard
    // deviations wide.
    const int rolls = 2000;
    for (int i = 0; i < rolls; ++i) {
        const std::optional<TigerResult> r = TigerMachineHelper::GetTigerResult(false, false);
        ASSERT_TRUE(r.has_value());
        for (int32_t v : *r) ++counts[v];
    }
    // Row 0 has weight 0 in the normal column and must not turn up even once.
    EXPECT_EQ(counts.count(0), 0u);
    EXPECT_NEAR(counts[1], 0.1 * 3 * rolls, 90);
    EXPECT_NEAR(counts[2], 0.3 * 3 * rolls, 130);
    EXPECT_NEAR(counts[3], 0.6 * 3 * rolls, 130);
    // The three reels draw independently: some results differ, some repeat.
    bool mixed = false, repeated = false;
    for (int i = 0; i < 50; ++i) {
        const TigerResult r = *TigerMachineHelper::GetTigerResult(false, false);
        // Both must be seen: reels sharing one draw would never be mixed, and reels drawn without
        // putting symbols back would never repeat.
        mixed = mixed || r[0] != r[1] || r[1] != r[2];
        repeated = repeated || r[0] == r[1] || r[1] == r[2] || r[0] == r[2];
    }
    EXPECT_TRUE(mixed);
    EXPECT_TRUE(repeated);
    // These columns have one non-zero weight each, so the result is certain whatever the random
    // numbers are: the advert column has 7 on index 2, the first-spin column 5 on index 0.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(TigerMachineHelper::GetTigerAdResult(false), (TigerResult{2, 2, 2}));
        EXPECT_EQ(TigerMachineHelper::GetTigerResult(true, false), (TigerResult{0, 0, 0}));
    }
}

TEST_F(TigerMachineHelperTest, AllZeroColumnGivesNoneAndTheFallbackDrawsOnlyRowsIndexValues) {
    // The indexes 0, 2 and 4 leave gaps, so a draw that returned a row's position instead of its
    // Index would show up as 1. The only weight above zero is the last row's 3 in the escape
    // advert column.
    UseSymbols({Weighted(1, 0, TigerRewardType::None, 0, 0, 0, 0, 0), Weighted(2, 2, TigerRewardType::SaiBi, 0, 0, 0, 0, 0),
                Weighted(3, 4, TigerRewardType::Score, 0, 0, 0, 0, 3)});
    EXPECT_EQ(TigerMachineHelper::GetTigerResult(false, false), std::nullopt);
    // The first-spin flag wins over the chase flag, so this reads the all-zero first-spin column.
    EXPECT_EQ(TigerMachineHelper::GetTigerResult(true, true), std::nullopt);
    EXPECT_EQ(TigerMachineHelper::GetTigerAdResult(false), std::nullopt);
    // The one call here that reaches the escape advert column, where index 4 holds all the weight.
    EXPECT_EQ(TigerMachineHelper::GetTigerAdResult(true), (TigerResult{4, 4, 4}));
    RandomGenerator::SetSeed(7);
    std::set<int32_t> drawn;
    // The uniform draw ignores the weights, so it still works on a table where the weighted one
    // gives nothing; 300 draws are ample to see all three values.
    for (int i = 0; i < 300; ++i) drawn.insert(TigerMachineHelper::GetUniformIndex());
    EXPECT_EQ(drawn, (std::set<int32_t>{0, 2, 4}));
}

TEST_F(TigerMachineHelperTest, LookupsTakeTheFirstRowInFileOrderAndNullWhenNone) {
    // The Ids are out of order and both Index 1 and Score occur twice. Index 1 must give Id 9, the
    // first in the file, where a search by lowest Id would give 5.
    UseSymbols({Symbol(9, 1, TigerRewardType::SaiBi), Symbol(3, 0, TigerRewardType::Score), Symbol(5, 1, TigerRewardType::Score)});
    ASSERT_NE(TigerMachineHelper::GetDocTigerMachine(TigerRewardType::Score), nullptr);
    EXPECT_EQ(TigerMachineHelper::GetDocTigerMachine(TigerRewardType::Score)->Id, 3);
    EXPECT_EQ(TigerMachineHelper::GetDocTigerMachine(TigerRewardType::Mul), nullptr);
    ASSERT_NE(TigerMachineHelper::GetDocTigerMachine(1), nullptr);
    EXPECT_EQ(TigerMachineHelper::GetDocTigerMachine(1)->Id, 9);
    EXPECT_EQ(TigerMachineHelper::GetDocTigerMachine(2), nullptr);
    EXPECT_EQ(TigerMachineHelper::GetTigerMachines().size(), 3u);
}

// The shipped table: a save's first race spin is three race coins.
TEST_F(TigerMachineHelperTest, ShippedFirstSpinShowsThreeRaceCoins) {
    const DocTigerMachine* coins = TigerMachineHelper::GetDocTigerMachine(TigerRewardType::SaiBi);
    ASSERT_NE(coins, nullptr);
    // The expected symbol is looked up by reward type, so the test holds even if the coins' index
    // in the table changes. The draw is repeated because a single one could match by chance.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(TigerMachineHelper::GetTigerResult(true, false), (TigerResult{coins->Index, coins->Index, coins->Index}));
}

TEST(TigerMachineDuplicates, EveryFieldOfEachKindOfResult) {
    struct Case {
        TigerResult results;
        DuplicateResult expected;
    };
    // The expected fields are the duplicate flag, the repeated symbol, the kind, the odd symbol
    // and the pair's two reels. So 4, 4, 7 gives symbol 4 on reels 0 and 1 with 7 left over.
    // Without a pair the symbol is -1, as 0 is a real one. The odd symbol and the reel positions
    // mean something only for TwoSame; otherwise they are 0.
    const Case cases[] = {
        {{4, 4, 7}, {true, 4, DuplicateType::TwoSame, 7, 0, 1}},
        {{2, 5, 5}, {true, 5, DuplicateType::TwoSame, 2, 1, 2}},
        {{5, 2, 5}, {true, 5, DuplicateType::TwoSame, 2, 0, 2}},
        {{3, 3, 3}, {true, 3, DuplicateType::AllSame, 0, 0, 0}},
        {{1, 2, 3}, {false, -1, DuplicateType::None, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const DuplicateResult r = TigerMachineHelper::CheckDuplicates(c.results);
        SCOPED_TRACE(testing::Message() << c.results[0] << "," << c.results[1] << "," << c.results[2]);
        EXPECT_EQ(r.HasDuplicate, c.expected.HasDuplicate);
        EXPECT_EQ(r.DuplicateNumber, c.expected.DuplicateNumber);
        EXPECT_EQ(r.DuplicateType, c.expected.DuplicateType);
        EXPECT_EQ(r.DuplicateMulNumber, c.expected.DuplicateMulNumber);
        EXPECT_EQ(r.index1, c.expected.index1);
        EXPECT_EQ(r.index2, c.expected.index2);
    }
}

} // namespace

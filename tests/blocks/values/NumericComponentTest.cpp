/*
 * Tests the numeric store, where a value such as InCome is computed from five parts: base, add,
 * percentage, final add and final percentage. Writing a part with Set stores it, recomputes the
 * final and publishes a NumericChange under the final's key if the final changed; SetNoEvent does
 * the same without publishing. Values are int64_t, and floats and percentages are scaled by 10000.
 * The fixture's recorder collects the published changes, so a test that wants to see just its
 * later writes clears it first.
 */
#include "../BlocksTestSupport.h"
#include "blocks/values/NumericType.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace Quarvel;
using BlocksTest::Recorded;

namespace {

using N = NumericComponentSystem;

class NumericComponentTest : public BlocksTest::BlocksFixture {
protected:
    void SetUp() override {
        BlocksFixture::SetUp();
        NewPlayer(false);
    }
    // Reads the announced values in publishing order, which lets a test compare the whole sequence
    // at once.
    std::vector<int64_t> FinalsPublished() const {
        std::vector<int64_t> finals;
        for (const NumericChange& c : Recorded().numeric) finals.push_back(c.newValue);
        return finals;
    }
};

// ComputeFinal needs no component, so this is a plain TEST. It yields ((b + a) x (100 + p) / 100 +
// fa) x (100 + fp) / 100, with p and fp stored as percent times 10000: p = 500000 is 50 percent.
TEST(NumericFinal, TableOfPartValues) {
    struct Case {
        int64_t b, a, p, fa, fp;
        int64_t expected;
        const char* why;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0, 0, "nothing set"},
        {1000, 0, 0, 0, 0, 1000, "base only"},
        {1000, 200, 500000, 100, 100000, 2090, "1200 x 150 / 100 = 1800; + 100; x 110 / 100"},
        {1000, 200, 0, 0, 0, 1200, "base + add"},
        {0, 0, 500000, 0, 0, 0, "a percentage of nothing"},
        {0, 0, 0, 100, 100000, 110, "final add alone, raised by the final percentage"},
        {100, 0, -1000000, 0, 0, 0, "minus 100 percent"},
        {-270, 0, 0, 0, 0, -270, "negative base"},
        {-27, 0, 0, 0, 0, -27, "negative integer stays"},
        {-3, 0, -100000, 0, 0, -2, "-2.7 truncates toward zero"},
        {3, 0, -100000, 0, 0, 2, "2.7 truncates toward zero"},
        // Single precision: these differ from the same formula in double.
        {16777217, 0, 0, 0, 0, 16777216, "2^24 + 1 is not a float (double: 16777217)"},
        {503, 0, 55666, 0, 0, 531, "530.99999 rounds up in float (double: 530)"},
        {20000000, 0, 0, 3, 0, 20000004, "20000003 is not a float (double: 20000003)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(N::ComputeFinal(c.b, c.a, c.p, c.fa, c.fp), c.expected) << c.why;
}

TEST_F(NumericComponentTest, WritingPartsOneByOnePublishesEachNewFinal) {
    NumericComponent& n = Numeric();
    N::Set(n, NumericType::InComeBase, int64_t{1000});
    N::Set(n, NumericType::InComeAdd, int64_t{200});
    N::Set(n, NumericType::InComePct, int64_t{500000});
    N::Set(n, NumericType::InComeFinalAdd, int64_t{100});
    N::Set(n, NumericType::InComeFinalPct, int64_t{100000});

    // 1000, then 1000 + 200, then 1200 x 1.5, then 1800 + 100, then 1900 x 1.1: each write moves
    // the final, so each is announced.
    EXPECT_EQ(FinalsPublished(), (std::vector<int64_t>{1000, 1200, 1800, 1900, 2090}));
    ASSERT_EQ(Recorded().numeric.size(), 5u);
    const NumericChange& last = Recorded().numeric.back();
    EXPECT_EQ(last.numericType, NumericType::InCome);
    EXPECT_EQ(last.oldValue, 1900);
    EXPECT_EQ(last.newValue, 2090);
    EXPECT_EQ(last.entity.get(), player);
    for (const NumericChange& c : Recorded().numeric) EXPECT_EQ(c.numericType, NumericType::InCome);
    // The parts are stored as written; the final as computed.
    EXPECT_EQ(N::GetByKey(n, NumericType::InComePct), 500000);
    EXPECT_EQ(n[NumericType::InCome], 2090);
}

TEST_F(NumericComponentTest, WritesThatChangeNoFinalPublishNothing) {
    NumericComponent& n = Numeric();
    // A percentage of nothing: the part is stored, the final stays 0.
    N::Set(n, NumericType::SpeedPct, int64_t{500000});
    EXPECT_EQ(N::GetByKey(n, NumericType::SpeedPct), 500000);
    EXPECT_EQ(n.numericDic.contains(NumericType::Speed), false);
    EXPECT_TRUE(Recorded().numeric.empty());

    // The value already stored, for a final and for a part.
    N::Set(n, NumericType::Gem, 7);
    N::Set(n, NumericType::SpeedBase, int64_t{10});
    Recorded().Clear();
    N::Set(n, NumericType::Gem, 7);
    N::Set(n, NumericType::SpeedBase, int64_t{10});
    // The percentage was stored at the start, so the base of 10 already gave 15 and this repeats
    // the same value.
    N::Set(n, NumericType::SpeedPct, int64_t{500000});
    EXPECT_TRUE(Recorded().numeric.empty());

    // A key never written reads 0, and writing 0 to it stores nothing.
    N::Set(n, NumericType::Hp, 0);
    EXPECT_FALSE(n.numericDic.contains(NumericType::Hp));
    EXPECT_EQ(N::GetByKey(n, 4242), 0);
}

TEST_F(NumericComponentTest, SetNoEventStoresPartAndFinalSilently) {
    NumericComponent& n = Numeric();
    N::SetNoEvent(n, NumericType::RaceSpeedBase, 300);
    N::SetNoEvent(n, NumericType::RaceSpeedPct, 100000);
    // 300 raised by 10 percent is 330.
    EXPECT_EQ(N::GetByKey(n, NumericType::RaceSpeed), 330);
    EXPECT_TRUE(Recorded().numeric.empty());

    // The next published write reports the silent value as its old one.
    N::Set(n, NumericType::RaceSpeedAdd, int64_t{100});
    ASSERT_EQ(Recorded().numeric.size(), 1u);
    EXPECT_EQ(Recorded().numeric[0].oldValue, 330);
    // The new part joins the base before the percentage: (300 + 100) x 1.1 = 440.
    EXPECT_EQ(Recorded().numeric[0].newValue, 440);
}

TEST_F(NumericComponentTest, FloatAndIntReads) {
    NumericComponent& n = Numeric();
    N::Set(n, NumericType::SpeedAdd, 1.5f);
    // A float is stored times 10000, so 1.5 becomes 15000 and GetAsFloat scales it back.
    EXPECT_EQ(N::GetByKey(n, NumericType::SpeedAdd), 15000);
    EXPECT_EQ(N::GetAsFloat(n, NumericType::SpeedAdd), 1.5f);
    N::Set(n, NumericType::SpeedAdd, -0.00019f); // -1.9 truncates to -1
    EXPECT_EQ(N::GetByKey(n, NumericType::SpeedAdd), -1);

    // GetAsInt keeps the low 32 bits.
    N::Set(n, NumericType::Hp, int64_t{0x1'0000'0005});
    EXPECT_EQ(N::GetAsInt(n, NumericType::Hp), 5);
    EXPECT_EQ(N::GetAsLong(n, NumericType::Hp), 0x1'0000'0005);
    // The low 32 bits are all ones, which reads as -1 in a signed int32_t.
    N::Set(n, NumericType::Hp, int64_t{0xFFFF'FFFF});
    EXPECT_EQ(N::GetAsInt(n, NumericType::Hp), -1);
}

TEST_F(NumericComponentTest, AFloatBeyondTheStoredRangeIsRefused) {
    NumericComponent& n = Numeric();
    N::Set(n, NumericType::SpeedAdd, 2.0f);
    Recorded().Clear();
    Platform::LogCapture log;
    // 214748.37 x 10000 is about 2147483700, just past the largest int32_t, 2147483647; -300000
    // falls below the smallest. Such writes must leave the earlier 20000 in place instead of
    // overflowing.
    for (float bad : {214748.37f, -300000.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        N::Set(n, NumericType::SpeedAdd, bad);
        EXPECT_EQ(N::GetByKey(n, NumericType::SpeedAdd), 20000) << bad;
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 4);
    EXPECT_TRUE(Recorded().numeric.empty());
    // Within the range, large values are stored (as their float product).
    N::Set(n, NumericType::SpeedAdd, -200000.0f);
    EXPECT_EQ(N::GetByKey(n, NumericType::SpeedAdd), -2000000000);
}

TEST_F(NumericComponentTest, IndexerWritesWithPublishing) {
    NumericComponent& n = Numeric();
    // On a non-const component the indexer returns a proxy that can be assigned and converted to
    // int64_t; the assignment publishes like Set. The const indexer is used for reading.
    n[NumericType::Gem] = 12;
    EXPECT_EQ(static_cast<int64_t>(n[NumericType::Gem]), 12);
    const NumericComponent& view = n;
    EXPECT_EQ(view[NumericType::Gem], 12);
    ASSERT_EQ(Recorded().numeric.size(), 1u);
    EXPECT_EQ(Recorded().numeric[0].numericType, NumericType::Gem);
}

} // namespace

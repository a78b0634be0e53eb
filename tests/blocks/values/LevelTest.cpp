/*
 * Exercises how a level block turns stored experience into levels, and how LevelHelper sells one
 * level for money or gems. A block holds level, exp, totalExp (the experience one level costs) and
 * maxLevel; whole multiples of totalExp become levels and the remainder stays in exp. The plain
 * operations stop at maxLevel, while the Do variants pass it and stop at the largest int32_t. The
 * fixture's helper puts one player component into a chosen state for each case, and the last test
 * packs damaged experience and attaches the restored block to a new unit.
 */
#include "../ItemTestSupport.h"
#include "blocks/values/LevelHelper.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/values/NumericType.h"
#include "blocks/values/WrapLevelComponent.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

using namespace Quarvel;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

constexpr int32_t IntMax = std::numeric_limits<int32_t>::max();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

class LevelTest : public ItemsTest::ItemsFixture {
protected:
    // Adds the component on first use and reuses it afterwards, so a reference from an earlier
    // call still points to the block being set up. That is why some tests call this again and drop
    // the result. level and exp are written directly, which lets a case start at or above the
    // maximum.
    WrapLevelComponent& Block(float totalExp, int32_t maxLevel, int32_t level, float exp) {
        auto* block = player->GetComponent<WrapLevelComponent>();
        if (block == nullptr) block = player->AddComponent<WrapLevelComponent>();
        WrapLevelComponentSystem::SetTotalExp(*block, totalExp);
        WrapLevelComponentSystem::SetMaxLevel(*block, maxLevel);
        block->level = level;
        block->exp = exp;
        return *block;
    }
};

TEST_F(LevelTest, AwakeAndResetStartAtLevelOneWithTheConstructedLimits) {
    auto* block = player->AddComponent<WrapLevelComponent>();
    EXPECT_EQ(block->level, 1);
    EXPECT_EQ(block->exp, 0.0f);
    EXPECT_EQ(block->totalExp, 100.0f);
    EXPECT_EQ(block->maxLevel, 100);
    block->level = 9;
    block->exp = 3;
    WrapLevelComponentSystem::Reset(*block);
    EXPECT_EQ(block->level, 1);
    EXPECT_EQ(block->exp, 0.0f);
}

TEST_F(LevelTest, LevelUpByAddExpConvertsWholePoolsAndStopsAtTheMaximum) {
    struct Case {
        const char* name;
        float totalExp;
        int32_t maxLevel, level;
        float exp;
        bool result;
        int32_t levelAfter;
        float expAfter;
    };
    // With 5.5 experience at 1 per level, level 1 and a maximum of 3, two levels are taken and 5.5
    // - 2 = 3.5 remains. The rest is not cut below one pool when the maximum ends the gain.
    const std::vector<Case> cases = {
        {"two and a half levels give two and keep the rest", 1, 100, 1, 2.5f, true, 3, 0.5f},
        {"exactly one pool", 100, 100, 1, 100, true, 2, 0},
        {"short of a pool", 100, 100, 1, 99.5f, false, 1, 99.5f},
        {"at the maximum", 1, 100, 100, 500, false, 100, 500},
        {"above the maximum", 1, 5, 7, 3, false, 7, 3},
        {"a multi-level gain ends at the maximum and keeps the rest", 1, 3, 1, 5.5f, true, 3, 3.5f},
        {"the last level below the maximum", 10, 3, 2, 25, true, 3, 15},
        {"a pool of a billion levels", 1, IntMax, 1, 1e9f, true, 1000000001, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WrapLevelComponent& block = Block(c.totalExp, c.maxLevel, c.level, c.exp);
        // The query comes first because the conversion below changes the level and exp it reads.
        EXPECT_EQ(WrapLevelComponentSystem::CanLevelUpByExp(block), c.result);
        EXPECT_EQ(WrapLevelComponentSystem::LevelUpByAddExp(block), c.result);
        EXPECT_EQ(block.level, c.levelAfter);
        EXPECT_FLOAT_EQ(block.exp, c.expAfter);
    }
}

TEST_F(LevelTest, AHugePoolEndsQuicklyAtTheLargestLevel) {
    // The merge level: one level per unit of experience and no maximum to speak of.
    WrapLevelComponent& block = Block(1, IntMax, 1, 1e30f);
    // Taking levels one at a time would not get anywhere: near 1e30 a float is too coarse for
    // subtracting 1 to change it. 1e30 levels do not fit an int32_t either, so the gain has to be
    // clamped.
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(WrapLevelComponentSystem::LevelUpByAddExp(block));
    EXPECT_EQ(block.level, IntMax);
    EXPECT_FALSE(WrapLevelComponentSystem::LevelUpByAddExp(block));

    Block(1, IntMax, 5, 1e30f);
    WrapLevelComponentSystem::DoLevelUpByAddExp(block);
    EXPECT_EQ(block.level, IntMax);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(LevelTest, ANonPositiveExperiencePerLevelIsRefusedInsteadOfLooping) {
    // NaN makes ordered comparisons false, so a guard written as totalExp <= 0 would let it
    // through; it has to be refused as well.
    for (float totalExp : {0.0f, -1.0f, NaN}) {
        SCOPED_TRACE(totalExp);
        WrapLevelComponent& block = Block(totalExp, 100, 4, 5);
        LogCapture log;
        EXPECT_FALSE(WrapLevelComponentSystem::LevelUpByAddExp(block));
        WrapLevelComponentSystem::DoLevelUpByAddExp(block);
        EXPECT_EQ(log.Count(LogLevel::Error, "refused to convert experience"), 2);
        EXPECT_EQ(block.level, 4);
        EXPECT_EQ(block.exp, 5.0f);
    }
}

TEST_F(LevelTest, TheUncheckedOperationsPassTheMaximumButSaturate) {
    // The block is already at its maximum of 2, yet 2.5 experience at 1 per level still gives two
    // more levels and leaves 0.5.
    WrapLevelComponent& block = Block(1, 2, 2, 2.5f);
    WrapLevelComponentSystem::DoLevelUpByAddExp(block);
    EXPECT_EQ(block.level, 4);
    EXPECT_FLOAT_EQ(block.exp, 0.5f);

    Block(1, 2, 2, 0);
    WrapLevelComponentSystem::DoLevelUp(block);
    EXPECT_EQ(block.level, 3);
    EXPECT_FALSE(WrapLevelComponentSystem::LevelUp(block));
    EXPECT_EQ(block.level, 3);

    // One level is left before IntMax, so one point is spent and 5 - 1 = 4 remains.
    Block(1, IntMax, IntMax - 1, 5);
    WrapLevelComponentSystem::DoLevelUpByAddExp(block);
    EXPECT_EQ(block.level, IntMax);
    EXPECT_FLOAT_EQ(block.exp, 4);
    WrapLevelComponentSystem::DoLevelUp(block);
    EXPECT_EQ(block.level, IntMax);
    EXPECT_FALSE(WrapLevelComponentSystem::LevelUp(block));

    Block(1, 10, 9, 0);
    EXPECT_TRUE(WrapLevelComponentSystem::LevelUp(block));
    EXPECT_EQ(block.level, 10);
    EXPECT_TRUE(WrapLevelComponentSystem::IsMax(block));
    EXPECT_FALSE(WrapLevelComponentSystem::CanLevelUp(block));
}

TEST_F(LevelTest, AddExpOnlyBelowTheMaximumAndOnlyNumbers) {
    WrapLevelComponent& block = Block(100, 3, 3, 7);
    WrapLevelComponentSystem::AddExp(block, 10);
    EXPECT_EQ(block.exp, 7.0f);
    EXPECT_FALSE(WrapLevelComponentSystem::CanAddExp(block));

    Block(100, 3, 2, 7);
    WrapLevelComponentSystem::AddExp(block, 10);
    EXPECT_EQ(block.exp, 17.0f);
    LogCapture log;
    WrapLevelComponentSystem::AddExp(block, NaN);
    WrapLevelComponentSystem::AddExp(block, std::numeric_limits<float>::infinity());
    EXPECT_EQ(log.Count(LogLevel::Error, "refused to add experience"), 2);
    EXPECT_EQ(block.exp, 17.0f);
}

TEST_F(LevelTest, LevelHelperPaysFirstAndChangesNothingWhenItCannotPay) {
    struct Case {
        const char* name;
        CurrencyInfo price;
        int32_t level;
        bool result;
    };
    // Each case starts with 1000 money and 50 gems, so 1001 and 51 miss by one. Money prices are
    // read from doubleValue and gem prices from value.
    const std::vector<Case> cases = {
        {"affordable money", {CurrencyType::Money, 300, 0}, 4, true},
        {"affordable gems", {CurrencyType::Gem, 0, 20}, 4, true},
        {"too much money", {CurrencyType::Money, 1001, 0}, 4, false},
        {"too many gems", {CurrencyType::Gem, 0, 51}, 4, false},
        {"a currency that is never paid here", {CurrencyType::Petrol, 0, 1}, 4, false},
        {"at the maximum", {CurrencyType::Money, 300, 0}, 10, false},
        {"a free price", {CurrencyType::None, 0, 0}, 4, true},
        {"a free price at the maximum", {CurrencyType::None, 0, 0}, 10, false},
        {"a negative price", {CurrencyType::Money, -300, 0}, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have paid, so both balances are set again.
        Currency().money = 1000;
        NumericComponentSystem::SetNoEvent(Numeric(), NumericType::Gem, 50);
        WrapLevelComponent& block = Block(100, 10, c.level, 0);
        EXPECT_EQ(LevelHelper::CanLevelUp(block, c.price), c.result);
        EXPECT_EQ(LevelHelper::LevelUp(block, c.price), c.result);
        EXPECT_EQ(block.level, c.level + (c.result ? 1 : 0));
        // A refused purchase has to cost nothing: the expected payment is 0 unless the case
        // succeeds in that currency.
        double moneyPaid = c.result && c.price.type == CurrencyType::Money ? c.price.doubleValue : 0;
        int32_t gemsPaid = c.result && c.price.type == CurrencyType::Gem ? c.price.value : 0;
        EXPECT_EQ(NumericHelper::GetMoney(Scene()), 1000 - moneyPaid);
        EXPECT_EQ(NumericHelper::GetGem(Scene()), 50 - gemsPaid);
    }
}

TEST_F(LevelTest, LevelHelperRefusesABlockOutsideAnyScene) {
    // A deserialized component that has not been added to an entity has no scene, hence no balance
    // to pay from. The player's money must stay untouched too.
    Ref<WrapLevelComponent> loose = PackHelper::Deserialize<WrapLevelComponent>(
        PackHelper::Serialize(*player->AddComponent<WrapLevelComponent>()));
    Currency().money = 1000;
    EXPECT_FALSE(LevelHelper::LevelUp(*loose, {CurrencyType::Money, 1, 0}));
    EXPECT_EQ(loose->level, 1);
    EXPECT_EQ(Currency().money, 1000);
}

} // namespace

namespace {

// Saved experience that is no number of points is logged and repaired when it is read back; the
// level stays.
TEST_F(LevelTest, DamagedSavedExperienceIsRepairedOnLoad) {
    struct Case {
        float saved, repaired;
        bool logged;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // NaN and minus infinity become 0, plus infinity becomes the largest finite float, and an
    // ordinary 12.5 passes unchanged without a log entry.
    const std::vector<Case> cases = {
        {NaN, 0.0f, true},
        {inf, std::numeric_limits<float>::max(), true},
        {-inf, 0.0f, true},
        {12.5f, 12.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        WrapLevelComponent& block = Block(100, 100, 7, c.saved);
        std::vector<uint8_t> bytes = PackHelper::Serialize(block);
        // The capture starts after packing and spans both the read and the attach below, so an
        // error from either step is counted.
        LogCapture log;
        Ref<WrapLevelComponent> back = PackHelper::Deserialize<WrapLevelComponent>(bytes);
        ASSERT_TRUE(back);
        auto* holder = Scene().AddChild<TestPlayerUnit>();
        holder->AddComponent(*back);
        EXPECT_EQ(back->exp, c.repaired);
        EXPECT_EQ(back->level, 7);
        EXPECT_EQ(log.Count(LogLevel::Error, "is not a number of points"), c.logged ? 1 : 0);
        holder->Dispose();
    }
}

} // namespace

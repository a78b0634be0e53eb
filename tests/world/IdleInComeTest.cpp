/*
 * Runs the idle income on the world fixture and checks its payments, the money they add, the level
 * multiplier and price, and the level-ups with their credits. A test puts the component, its level
 * or the money into a chosen state, runs frames of a chosen length, then reads the traced events,
 * the recorded incomes and the money. Showing the world is what starts the payments, and Start
 * also takes the baseline that Gained subtracts, so a test has to call it before it asks for
 * gained money.
 */
#include "WorldTestSupport.h"

#include "ads/SideBarAdComponent.h"
#include "blocks/values/WrapLevelComponent.h"
#include "support/TableAssets.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "world/World.h"

#include <cfloat>
#include <cmath>
#include <numeric>

using namespace Quarvel;
using WorldTest::Incomes;

namespace {

using S = IdleInComeComponentSystem;

class IdleInComeTest : public WorldTest::WorldFixture {
protected:
    // Shows the world: the payments start. The shipped level 1 pays 4 a second, 2 a payment.
    void Start() {
        // The baseline is read before the world is shown, so that money paid by the showing itself
        // would count as gained.
        startMoney = Money();
        WorldSystem::Show(CurrentWorld());
    }
    // The money gained since Start.
    double Gained() { return Money() - startMoney; }
    double startMoney = 0;
    // Writes the level directly, past the credits, the price and the level-up event.
    void SetLevel(int32_t level) { InCome().GetComponent<WrapLevelComponent>()->level = level; }
    // The double-income take running with `value` as its row's multiplier.
    void Boost(float value) {
        DocSideBarAd row = Tables().TbSideBarAd.Get(static_cast<int32_t>(ESideBarAdType::DoubleIncome));
        // Only the multiplier differs from the shipped row, which is copied before the tables that
        // hold it are replaced.
        row.RewardValue = value;
        TableConfigComponent& config = *TableConfigComponent::Instance;
        // The replaced tables are kept alive as long as the fixture, so a reference taken into
        // them earlier in the test does not dangle.
        retired.push_back(std::move(config.tables));
        // The new advert table holds this one row alone, so after a Boost the other advert types
        // have no row.
        config.tables = TableConfigHelper::CreateTables(
            TestSupport::ShippedAssetsWith("tbsidebarad", TestSupport::AssetOf(std::vector<DocSideBarAd>{row})));
        auto* boosts = Current().GetComponent<SideBarAdComponent>();
        if (boosts == nullptr) boosts = Current().AddComponent<SideBarAdComponent>();
        SideBarAd* boost = SideBarAdComponentSystem::GetChild(*boosts, ESideBarAdType::DoubleIncome);
        ASSERT_NE(boost, nullptr);
        // The flag alone marks the take as running; no duration is set here.
        boost->actionTimer->hasTimer = true;
    }
    std::vector<std::unique_ptr<const Quarvel::Tables>> retired;
    int Payments() { return WorldTest::Count("income"); }
};

TEST_F(IdleInComeTest, NothingIsPaidBeforeTheFirstShowThenEveryHalfSecondOfFrames) {
    const double before = Money();
    Frames(120, 1.0 / 60);
    EXPECT_EQ(Payments(), 0);
    EXPECT_EQ(Money(), before);

    Start();
    // 600 frames of 1/60 s are 10 s, which is 20 periods of 0.5 s, and 20 payments of 2 give 40.
    Frames(600, 1.0 / 60);
    EXPECT_EQ(Payments(), 20);
    EXPECT_EQ(Gained(), 40);
    for (const std::string& line : WorldTest::Trace())
        if (line.rfind("income", 0) == 0) {
            // The event carries the period and not the amount; to_string writes it with six
            // decimals, as 0.500000.
            EXPECT_EQ(line, "income " + std::to_string(0.5f));
        }
    for (double income : Incomes()) EXPECT_EQ(income, 2.0);
}

TEST_F(IdleInComeTest, LongFramesPayOnePeriodEachUpToFourAndKeepOnlyTheRest) {
    Start();
    Frames(1, 0.8);
    EXPECT_EQ(Payments(), 1) << "a 0.8 s frame pays once";
    Frames(1, 0.19);
    EXPECT_EQ(Payments(), 1) << "0.3 s kept, 0.49 s is not a period";
    Frames(1, 0.01);
    EXPECT_EQ(Payments(), 2) << "the next payment 0.2 s after the long frame";
    // 0.8, 0.19 and 0.01 have no exact binary form, so the rest is compared with a tolerance.
    EXPECT_NEAR(InCome().countTime, 0, 1e-6);

    // The tiny rest of the first part is cleared, so that the next frame is measured from exactly
    // zero.
    InCome().countTime = 0;
    // Six periods fit into 3 s, but four are paid: 2 payments before and 4 now make 6, worth 12.
    // The two unpaid periods are dropped and not carried into the next frame.
    Frames(1, 3.0);
    EXPECT_EQ(Payments(), 6) << "a 3 s frame pays four periods";
    EXPECT_LT(InCome().countTime, S::Period(InCome())) << "the rest below one period";
    EXPECT_EQ(Gained(), 12);
}

TEST_F(IdleInComeTest, WholeMoneyKeepsTheFractionsOfSmallPayments) {
    Boost(0.2f); // 4 × 0.2 = 0.8 a second, 0.4 a payment
    Start();
    Frames(20, 0.5);
    EXPECT_EQ(Payments(), 20);
    // A payment of 0.4 has no whole unit, so rounding each one down alone would give nothing. With
    // the fraction carried, the third payment reaches 1.2 and adds the first unit. As a float 0.2
    // lies slightly above 0.2, so the sum ends just above 8 and its floor is 8.
    EXPECT_EQ(Gained(), 8);
    const double sum = std::accumulate(Incomes().begin(), Incomes().end(), 0.0);
    EXPECT_EQ(Gained(), std::floor(sum)) << "the money gained is the floor of the events' sum";
    // The multiplier is widened from float before the product; the double literal 0.2 would give a
    // different last bit and fail the exact comparison.
    for (double income : Incomes()) EXPECT_EQ(income, 0.5 * (4.0 * static_cast<double>(0.2f)));
}

TEST_F(IdleInComeTest, HidingTheWorldStopsNothingAndABoostDoublesAPayment) {
    Start();
    Frames(1, 0.5);
    WorldSystem::Hide(CurrentWorld());
    Frames(1, 0.5);
    EXPECT_EQ(Payments(), 2);
    Boost(2);
    Frames(1, 0.5);
    // The second payment falls while the world is hidden. The boost applies from the next payment:
    // 4 a second × 2 × 0.5 s = 4.
    EXPECT_EQ(Incomes(), (std::vector<double>{2, 2, 4}));
    EXPECT_EQ(Gained(), 8);
}

// Levels 1 and 2 have values of their own, and growth begins at level 3 with the power level - 2:
// 6 × 1.15 = 6.9 and 120 × 1.22 = 146.4. The hexadecimal literals give the exact bits, so a change
// in the order of narrowing and multiplying shows up.
TEST_F(IdleInComeTest, LevelMultiplierAndPriceAreBitExact) {
    struct Case {
        int32_t level;
        float mul;
        double cost;
    };
    // The shipped values 4 and 6, 40 and 120, growth 1.15 and 1.22: the multiplier's power in
    // double narrowed to float before the product, the price in double.
    const Case cases[] = {
        {1, 0x1.0p+2f, 0x1.4p+5},
        {2, 0x1.8p+2f, 0x1.ep+6},
        {3, 0x1.b99998p+2f, 0x1.24cccd4p+7},
        {5, 0x1.24020ap+3f, 0x1.b3cdb57efdca9p+7},
        {20, 0x1.2902c2p+6f, 0x1.0cde1820127e3p+12},
        {4000, FLT_MAX, DBL_MAX}, // both powers overflow: held at the largest float and double
    };
    for (const Case& c : cases) {
        SetLevel(c.level);
        EXPECT_EQ(S::GetInComeLevelMul(InCome()), c.mul) << "level " << c.level;
        const CurrencyInfo cost = S::GetLevelUpCost(InCome());
        EXPECT_EQ(cost.doubleValue, c.cost) << "level " << c.level;
        EXPECT_EQ(cost.type, CurrencyType::Money);
        // The price travels in doubleValue alone; the integer field stays 0.
        EXPECT_EQ(cost.value, 0);
    }
}

TEST_F(IdleInComeTest, AnOverflowingMultiplierKeepsPaying) {
    SetLevel(4000);
    Start();
    double last = Money();
    for (int payment = 0; payment < 4; ++payment) {
        Frames(1, 0.5);
        // A payment is half of the largest float, about 1.7e38. Four of them stay far below the
        // largest double, so the money can grow each time and remain finite.
        EXPECT_GT(Money(), last) << "payment " << payment;
        EXPECT_TRUE(std::isfinite(Money())) << "payment " << payment;
        EXPECT_TRUE(std::isfinite(InCome().pendingIncome)) << "payment " << payment;
        last = Money();
    }
    EXPECT_EQ(Payments(), 4);
}

TEST_F(IdleInComeTest, ABrokenRestIsDroppedWithAWarningAndThePaymentStillMade) {
    Start();
    for (double broken : {static_cast<double>(NAN), static_cast<double>(INFINITY), -static_cast<double>(INFINITY)}) {
        SCOPED_TRACE(broken);
        // The log keeps growing over the three passes, so each pass compares with its own starting
        // count.
        const int warnings = log.Count(Platform::LogLevel::Warning, "idle income");
        InCome().pendingIncome = broken;
        const double before = Money();
        Frames(1, 0.5);
        EXPECT_EQ(Money() - before, 2) << "the payment itself is whole";
        // A NaN or infinite rest would spread through the addition into the money, so it is
        // replaced by 0 before the payment counts.
        EXPECT_EQ(InCome().pendingIncome, 0);
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "idle income"), warnings + 1);
        Frames(1, 0.5);
        EXPECT_EQ(Money() - before, 4);
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "idle income"), warnings + 1) << "logged once";
    }
}

TEST_F(IdleInComeTest, CreditsComeAtMultiplesOfTheStepAndNeverWithAStepOfZero) {
    // A new game already holds one credit, which would hide the count under test.
    InCome().levelUpCount = 0;
    for (float level : {5.0f, 7.0f, 10.0f, 15.0f}) S::AddLevelUpCount(InCome(), level);
    EXPECT_EQ(InCome().levelUpCount, 3) << "5, 10 and 15 give one each, 7 none";

    // With a step of 0 there are no multiples to reach, so even level 0 must give no credit.
    Fresh(WorldTest::IdleConfig([](DocIdleConfig& c) { c.InComeLevelUpCondition1 = 0; }));
    InCome().levelUpCount = 0;
    for (float level : {0.0f, 5.0f, 10.0f}) S::AddLevelUpCount(InCome(), level);
    EXPECT_EQ(InCome().levelUpCount, 0);
}

TEST_F(IdleInComeTest, LevelUpPaysOnlyWithACreditTheMoneyAndRoomBelowTheCap) {
    struct Case {
        const char* name;
        float credits;
        double money;
        int32_t maxLevel;
        bool paid;
        int32_t level;
        double moneyAfter;
        float creditsAfter;
    };
    const Case cases[] = {
        {"credit and money", 1, 100, INT_MAX, true, 2, 60, 0},
        {"no credit", 0, 100, INT_MAX, false, 1, 100, 0},
        {"too little money", 1, 39, INT_MAX, false, 1, 39, 1},
        {"exact money", 2, 40, INT_MAX, true, 2, 0, 1},
        {"at the cap", 1, 100, 1, false, 1, 100, 1},
    };
    for (const Case& c : cases) {
        // A new game for each case resets the level and the trace; the configuration itself is
        // left unchanged. The price at level 1 is 40, so 100 leaves 60, 39 is one short and 40 is
        // just enough.
        Fresh(WorldTest::IdleConfig([](DocIdleConfig&) {}));
        InCome().levelUpCount = c.credits;
        SetMoney(c.money);
        InCome().GetComponent<WrapLevelComponent>()->maxLevel = c.maxLevel;
        EXPECT_EQ(S::LevelUp(InCome()), c.paid) << c.name;
        EXPECT_EQ(S::GetCurrentLevel(InCome()), c.level) << c.name;
        EXPECT_EQ(Money(), c.moneyAfter) << c.name;
        EXPECT_EQ(InCome().levelUpCount, c.creditsAfter) << c.name;
        // A refused level-up publishes no event and, as the checks above show, takes neither money
        // nor credit.
        EXPECT_EQ(WorldTest::Count("levelup"), c.paid ? 1 : 0) << c.name;
    }
}

TEST_F(IdleInComeTest, TheAdvertLevelUpSpendsACreditWithoutMoney) {
    SetMoney(0);
    // DoLevelUp asks for no price, unlike LevelUp, but still needs the credit that a new game
    // starts with.
    EXPECT_TRUE(S::DoLevelUp(InCome()));
    EXPECT_EQ(S::GetCurrentLevel(InCome()), 2);
    EXPECT_EQ(InCome().levelUpCount, 0);
    EXPECT_FALSE(S::DoLevelUp(InCome())) << "no credit left";
    EXPECT_EQ(WorldTest::Count("levelup"), 1);
    EXPECT_EQ(InCome().GetComponent<WrapLevelComponent>()->maxLevel, INT_MAX);
}

} // namespace

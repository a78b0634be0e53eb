/*
 * Checks how money and gems are written, added, paid, repaired on load and turned into income.
 * Money is a double that is rounded to whole amounts and announced on each accepted write, while
 * gems are 32-bit integers held between 0 and their maximum and announced only on change. Most
 * tests set the balances silently, make one helper call and compare the result, the balance and
 * the recorded events. The income test swaps in tables built for each case and puts the shipped
 * ones back at the end.
 */
#include "../BlocksTestSupport.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/values/NumericType.h"
#include "ads/SideBarAdComponent.h"
#include "cars/GarageSpotComponent.h"
#include "cars/UnitHelper.h"
#include "platform/Log.h"
#include "support/TableAssets.h"
#include "world/IdleInComeComponent.h"
#include "world/IdleTapComponent.h"
#include "world/WorldComponent.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Quarvel;
using BlocksTest::Recorded;

namespace {

CurrencyInfo Money(double amount) { return {CurrencyType::Money, amount, 0}; }
CurrencyInfo Gems(int32_t amount) { return {CurrencyType::Gem, 0, amount}; }
// Fills the integer field for whatever kind is given, which allows prices of kinds that can't be
// paid at all.
CurrencyInfo Of(CurrencyType type, int32_t amount) { return {type, 0, amount}; }

class CurrencyTest : public BlocksTest::BlocksFixture {
protected:
    void SetUp() override {
        BlocksFixture::SetUp();
        NewPlayer();
        // Drops whatever was recorded while the player was set up, so that the tests start from
        // empty lists.
        Recorded().Clear();
    }
    // Writes the money field directly, which skips the rounding, the checks and the event of a
    // normal money write. Both record lists are empty afterwards.
    void SetBalances(double money, int32_t gems) {
        Currency().money = money;
        NumericComponentSystem::SetNoEvent(Numeric(), NumericType::Gem, gems);
        Recorded().Clear();
    }
    // Returns the announced amounts in the order they were published.
    std::vector<double> MoneyEvents() const {
        std::vector<double> values;
        for (const MoneyRefreshEvent& e : Recorded().money) values.push_back(e.newData);
        return values;
    }
};

TEST_F(CurrencyTest, StartMoneyIsTheDoubleAmountOfTheMoneyRow) {
    const DocCurrency& origin = TableConfigComponent::Instance->tables->TbCommonConfig.OriginCurrency;
    ASSERT_EQ(origin.Type, CurrencyType::Money);
    ASSERT_GT(origin.Info.doubleValue, 0);
    // These checks make sure that the amount sits in the double field; reading the integer field
    // by mistake would give a starting balance of 0.
    ASSERT_EQ(origin.Info.value, 0); // a money row leaves the integer field at 0
    EXPECT_EQ(Currency().money, origin.Info.doubleValue);
    EXPECT_EQ(NumericHelper::GetMoney(Scene()), origin.Info.doubleValue);
}

TEST_F(CurrencyTest, MoneyWritesRoundHalfToEvenAndFloorAtZero) {
    struct Case {
        // Stored and published differ for negative results, because the event carries the rounded
        // amount before it is raised to 0.
        double value, stored, published;
    };
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, while 2.5001 is past the
    // half and becomes 3. A write of -2.5 publishes -2 and stores 0. The last value is the largest
    // half a double can hold; its even neighbour ends in 6.
    const std::vector<Case> cases = {
        {2.5, 2, 2},     {3.5, 4, 4},    {0.5, 0, 0},   {1.5, 2, 2},       {2.4999, 2, 2},
        {2.5001, 3, 3},  {7, 7, 7},      {-2.5, 0, -2}, {-10, 0, -10},     {-0.4, 0, 0},
        {1e17, 1e17, 1e17}, {4503599627370495.5, 4503599627370496, 4503599627370496},
    };
    for (const Case& c : cases) {
        Recorded().Clear();
        Currency().Money(c.value);
        EXPECT_EQ(Currency().money, c.stored) << c.value;
        // -0.4 rounds to negative zero, which compares equal to 0, so the comparison above can't
        // notice it. The stored zero must be a positive one.
        EXPECT_FALSE(std::signbit(Currency().money)) << c.value;
        ASSERT_EQ(Recorded().money.size(), 1u) << c.value;
        EXPECT_EQ(Recorded().money[0].newData, c.published) << c.value;
    }
    // Published also when nothing changes.
    Recorded().Clear();
    Currency().Money(7);
    Currency().Money(7);
    EXPECT_EQ(MoneyEvents(), (std::vector<double>{7, 7}));
}

TEST_F(CurrencyTest, AMoneyWriteThatIsNotANumberIsRefused) {
    SetBalances(50, 0);
    Platform::LogCapture log;
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        // A refused write keeps the old balance, logs one error and publishes nothing.
        Currency().Money(bad);
        EXPECT_EQ(Currency().money, 50);
    }
    // Counted before the helper calls below, so the number covers just the three direct writes.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 3);
    EXPECT_TRUE(Recorded().money.empty());
    // Through the helper: an infinite amount adds nothing, a NaN or infinite price is never paid.
    EXPECT_FALSE(NumericHelper::AddCurrency(Scene(), Money(std::numeric_limits<double>::infinity())));
    // Comparisons with NaN are false, so a check written as "balance is less than price" would let
    // this price through. It has to be refused explicitly.
    EXPECT_FALSE(NumericHelper::CostCurrency(Scene(), Money(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_FALSE(NumericHelper::CostCurrency(Scene(), Money(-std::numeric_limits<double>::infinity())));
    EXPECT_EQ(Currency().money, 50);
}

TEST_F(CurrencyTest, MoneyArithmeticThroughTheHelper) {
    struct Case {
        double balance;
        bool pay; // else add
        double amount;
        bool paid;
        double after;
    };
    // The amount is applied first and the result is then rounded, so adding 0.5 gives 4 from 3 but
    // leaves 2 at 2. Adding -10 to 5 gives -5, which is stored as 0. Adding a negative amount is
    // accepted, but a negative price is not.
    const std::vector<Case> cases = {
        {100, true, 99.5, true, 0},     // 0.5 rounds to the even 0
        {100, true, 100.4, false, 100}, // not enough: nothing changes
        {100, true, 100, true, 0},      // exactly enough
        {100, true, 0, true, 100},      // zero cost
        {3, false, 0.5, true, 4},       // 3.5 rounds to 4
        {2, false, 0.5, true, 2},       // 2.5 rounds to 2
        {5, false, -10, true, 0},       // a negative result stores 0
        {100, true, -5, false, 100},    // a negative price would pay out: refused
    };
    for (const Case& c : cases) {
        SetBalances(c.balance, 0);
        bool paid = true;
        if (c.pay) paid = NumericHelper::CostCurrency(Scene(), Money(c.amount));
        else paid = NumericHelper::AddCurrency(Scene(), Money(c.amount));
        std::string what = (c.pay ? "pay " : "add ") + std::to_string(c.amount) + " to " + std::to_string(c.balance);
        EXPECT_EQ(paid, c.paid) << what;
        EXPECT_EQ(NumericHelper::GetMoney(Scene()), c.after) << what;
        // A refusal publishes nothing. An accepted call publishes once even if the balance stays
        // the same, as with a cost of 0.
        EXPECT_EQ(Recorded().money.size(), c.paid ? 1u : 0u) << what;
        EXPECT_TRUE(Recorded().numeric.empty()) << what;
    }
}

TEST_F(CurrencyTest, GemArithmeticStaysWithinRange) {
    struct Case {
        int32_t gems;
        bool pay;
        int32_t amount;
        bool paid;
        int32_t after;
    };
    // The largest value an int32_t can hold, which is also the cap for gems.
    const int32_t max = 2147483647;
    // Adding 5 to two below the maximum would pass it by 3, so the maximum is stored. Maximum plus
    // maximum is 4294967294, which doesn't fit in 32 bits, so the check must not form that sum in
    // an int32_t. Adding the smallest int32_t to 3 ends at 0.
    const std::vector<Case> cases = {
        {10, true, 10, true, 0},         // exactly enough
        {9, true, 10, false, 9},         // not enough
        {9, true, 0, true, 9},           // zero cost
        {2, false, 5, true, 7},
        {max - 2, false, 5, true, max},  // capped
        {max, false, max, true, max},    // no overflow in the check
        {3, false, -5, true, 0},         // a negative add never wraps
        {3, false, -2147483647 - 1, true, 0},
        {3, true, -5, false, 3},         // a negative price would pay out: refused
    };
    for (const Case& c : cases) {
        SetBalances(0, c.gems);
        bool paid = true;
        if (c.pay) paid = NumericHelper::CostCurrency(Scene(), Gems(c.amount));
        else paid = NumericHelper::AddCurrency(Scene(), Gems(c.amount));
        std::string what = (c.pay ? "pay " : "add ") + std::to_string(c.amount) + " to " + std::to_string(c.gems);
        EXPECT_EQ(paid, c.paid) << what;
        EXPECT_EQ(NumericHelper::GetGem(Scene()), c.after) << what;
        // A gem write announces itself as a numeric change of key 2002, and only when it changes.
        size_t changes = c.after != c.gems ? 1u : 0u;
        // Stops the test on a wrong count, so that the first record is not read from an empty
        // list.
        ASSERT_EQ(Recorded().numeric.size(), changes) << what;
        if (changes == 1) {
            EXPECT_EQ(Recorded().numeric[0].numericType, NumericType::Gem);
            // The event reports the balance before the call and the capped or floored result, not
            // the amount requested.
            EXPECT_EQ(Recorded().numeric[0].oldValue, c.gems);
            EXPECT_EQ(Recorded().numeric[0].newValue, c.after);
        }
        EXPECT_TRUE(Recorded().money.empty()) << what;
    }
}

TEST_F(CurrencyTest, KindsThatAreNeverPaidHereAreNeitherOfferedNorTaken) {
    SetBalances(100, 100);
    for (CurrencyType type : {CurrencyType::Petrol, CurrencyType::AdTicket}) {
        // Even an amount of 0 is refused, so the kind is decisive and not whether the balance
        // would cover it.
        EXPECT_FALSE(NumericHelper::CanCurrencyCost(Scene(), Of(type, 0)));
        EXPECT_FALSE(NumericHelper::CostCurrency(Scene(), Of(type, 1)));
        EXPECT_FALSE(NumericHelper::AddCurrency(Scene(), Of(type, 5)));
    }
    // A price of kind None is free: offered and "paid" without taking anything.
    EXPECT_TRUE(NumericHelper::CanCurrencyCost(Scene(), Of(CurrencyType::None, 0)));
    // The amount of 7 has no effect for kind None: the call succeeds and takes nothing. Adding
    // this kind reports false, as there is no balance to add to.
    EXPECT_TRUE(NumericHelper::CostCurrency(Scene(), Of(CurrencyType::None, 7)));
    EXPECT_FALSE(NumericHelper::AddCurrency(Scene(), Of(CurrencyType::None, 5)));
    EXPECT_TRUE(NumericHelper::CanCurrencyCost(Scene(), Money(100)));
    EXPECT_FALSE(NumericHelper::CanCurrencyCost(Scene(), Money(100.5)));
    EXPECT_TRUE(NumericHelper::CanCurrencyCost(Scene(), Gems(100)));
    EXPECT_FALSE(NumericHelper::CanCurrencyCost(Scene(), Gems(101)));
    EXPECT_EQ(NumericHelper::GetMoney(Scene()), 100);
    EXPECT_EQ(NumericHelper::GetGem(Scene()), 100);
    // The successful payment of kind None is silent too, unlike a money payment of 0.
    EXPECT_TRUE(Recorded().money.empty());
    EXPECT_TRUE(Recorded().numeric.empty());
}

TEST_F(CurrencyTest, ANegativePriceIsRefusedWithAnError) {
    SetBalances(100, 100);
    // The last two prices have kind None, which is otherwise free, with the negative number in
    // either field. The sign is therefore checked before the kind makes the price free, and in
    // both fields.
    const std::vector<CurrencyInfo> prices = {Money(-1), Gems(-1), {CurrencyType::None, -1, 0}, Of(CurrencyType::None, -1)};
    for (const CurrencyInfo& price : prices) {
        // A new capture for each price keeps the count separate; the two expected errors come from
        // the question and the payment.
        Platform::LogCapture log;
        EXPECT_FALSE(NumericHelper::CanCurrencyCost(Scene(), price));
        EXPECT_FALSE(NumericHelper::CostCurrency(Scene(), price));
        EXPECT_EQ(log.Count(Platform::LogLevel::Error, "refused the negative price"), 2);
    }
    EXPECT_EQ(NumericHelper::GetMoney(Scene()), 100);
    EXPECT_EQ(NumericHelper::GetGem(Scene()), 100);
    EXPECT_TRUE(Recorded().money.empty());
    EXPECT_TRUE(Recorded().numeric.empty());
}

// A saved balance that is no amount would make every price payable (infinity) or none (NaN).
TEST_F(CurrencyTest, ADamagedSavedBalanceIsRepairedOnLoad) {
    struct Case {
        double saved, repaired;
        bool logged;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Positive infinity becomes the largest permitted balance, while negative infinity, NaN and
    // negative amounts become 0. Valid amounts, 0 included, pass unchanged and without a log
    // entry.
    const std::vector<Case> cases = {
        {inf, CurrencyComponent::MoneyMax, true},
        {-inf, 0, true},
        {std::numeric_limits<double>::quiet_NaN(), 0, true},
        {-5, 0, true},
        {1234, 1234, false},
        {0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // Set directly, because a normal money write would refuse infinity and NaN and nothing
        // damaged could be saved.
        Currency().money = c.saved;
        std::vector<uint8_t> bytes = PackHelper::Serialize(Currency());
        Platform::LogCapture log;
        Ref<CurrencyComponent> back = PackHelper::Deserialize<CurrencyComponent>(bytes);
        ASSERT_TRUE(back);
        // The player already has a currency component, so the loaded one goes to a separate owner,
        // which is disposed after each case.
        auto* holder = Scene().AddChild<TestPlayerUnit>();
        holder->AddComponent(*back); // the load runs its deserialize step here
        EXPECT_EQ(back->Money(), c.repaired);
        EXPECT_EQ(log.Count(Platform::LogLevel::Error, "is not a valid amount"), c.logged ? 1 : 0);
        holder->Dispose();
    }
    // The repaired maximum no longer lets an infinite price through.
    Currency().money = CurrencyComponent::MoneyMax;
    // With an infinite balance, infinity would count as enough for an infinite price. Against a
    // finite maximum it is too much and is refused.
    EXPECT_FALSE(NumericHelper::CostCurrency(Scene(), Money(std::numeric_limits<double>::infinity())));
}

TEST_F(CurrencyTest, WithoutAPlayerUnitTheHelperThrows) {
    DropPlayer();
    // A missing player is an error and not a balance of 0. Payments throw as well instead of
    // returning false, so callers need a player first.
    EXPECT_THROW(NumericHelper::GetMoney(Scene()), std::runtime_error);
    EXPECT_THROW(NumericHelper::CostCurrency(Scene(), Gems(1)), std::runtime_error);
}

// The income reads the world's tap and income multipliers, the garage car's multiplier and the
// double-income boost of the current scene; each is set here where its subsystem will compute it.
TEST_F(CurrencyTest, IncomePerSecond) {
    struct Case {
        // An empty value means that the part is absent: no tap, no income component or no boost.
        // That is different from a boost that is present with value 0.
        std::optional<float> tap, level, boost;
        float unitMul;
        double expected;
    };
    // The second case multiplies income 2, car factor 0.5 + 1 and boost 2, giving 6; without the
    // boost it is 3. In the fourth case the tap progress of 0.5 adds a factor of 1.5, so 2 x 1.5 x
    // 1.5 gives 4.5. Without an income component the result is 0 whatever the boost.
    const std::vector<Case> cases = {
        {std::nullopt, 2.0f, std::nullopt, 0.5f, 3},
        {std::nullopt, 2.0f, 2.0f, 0.5f, 6},
        {std::nullopt, 2.0f, 0.0f, 0.5f, 3}, // a boost of 0 counts as none
        {0.5f, 2.0f, std::nullopt, 0.5f, 4.5},
        {std::nullopt, std::nullopt, 2.0f, 0.5f, 0}, // no income component
        // unitMul + 1 in single precision, the products in double.
        {std::nullopt, 1.0f, std::nullopt, 0.1f, static_cast<double>(0.1f + 1.0f)},
    };
    auto* config = TableConfigComponent::Instance;
    // Ownership moves to this local for the length of the loop. The reference below stays valid
    // because the shipped tables are given back only after the last case.
    std::unique_ptr<const Tables> original = std::move(config->tables);
    const Tables& shipped = *original;
    const int32_t carRow = shipped.TbUnit.DataList().back().Id;
    auto* spots = player->AddComponent<GarageSpotComponent>();
    auto* boosts = Scene().AddComponent<SideBarAdComponent>();
    for (const Case& c : cases) {
        std::vector<DocUnit> rows = shipped.TbUnit.DataList();
        // The other rows get a multiplier of 0, so reading the wrong row would give a different
        // income in each case with an income component.
        for (DocUnit& row : rows) row.IncomeMul = row.Id == carRow ? c.unitMul : 0.0f;
        // The level-1 multiplier is the case's level, the tap factor its progress.
        DocIdleConfig idle = shipped.TbIdleConfig;
        // The cast drops any fraction, so the levels in the table have to be whole numbers. An
        // absent level writes 0 here, and its component is removed further down.
        idle.InComeLevelZeroValue = static_cast<int32_t>(c.level.value_or(0));
        idle.TapSpeedUpMul = 1;
        DocSideBarAd boostRow = shipped.TbSideBarAd.Get(static_cast<int32_t>(ESideBarAdType::DoubleIncome));
        boostRow.RewardValue = c.boost.value_or(0.0f);
        // The new tables are in place before the car, the world and the boost are created, so
        // those are built on this case's rows. The assignment also frees the tables of the case
        // before.
        config->tables = TableConfigHelper::CreateTables(TestSupport::ShippedAssetsWith(
            {{"tbunit", TestSupport::AssetOf(rows)},
             {"tbidleconfig", TestSupport::AssetOf(std::vector<DocIdleConfig>{idle})},
             {"tbsidebarad", TestSupport::AssetOf(std::vector<DocSideBarAd>{boostRow})}}));
        Unit* car = UnitHelper::CreateUnit(Scene(), UnitCreateInfo{carRow, UnitType::Car});
        // Links the garage spot to the new car; without it the car's multiplier would not be found
        // through the garage.
        spots->unitId = car->Id;

        auto* worlds = Scene().AddComponent<WorldComponent>();
        if (c.tap) {
            IdleTapComponent* tap = WorldComponentSystem::GetTap(*worlds);
            // The gate, the tapped flag and the progress are set by hand, which replaces opening
            // the feature and tapping in play.
            tap->GetComponent<WrapFeatureComponent>()->active = true;
            tap->isTapped = true;
            tap->progress = *c.tap;
        }
        // The world comes with an income component of its own, so the case without income has to
        // take it away.
        if (!c.level) worlds->RemoveComponent<IdleInComeComponent>();
        // The boost holder lives through all the cases, so the boost of the last one is dropped
        // here before a new one is added.
        boosts->childDict.clear();
        if (c.boost) {
            SideBarAd* boost = boosts->AddChild<SideBarAd>(static_cast<int32_t>(ESideBarAdType::DoubleIncome));
            boost->actionTimer->hasTimer = true;
            // Registers the boost with its holder, where it can then be looked up by type, as the
            // timer check below does.
            SideBarAdComponentSystem::Adopt(*boosts, *boost);
        }
        EXPECT_DOUBLE_EQ(NumericHelper::GetInCome(Scene()), c.expected);
        EXPECT_EQ(NumericHelper::GetPerSecondIncome(Scene()), NumericHelper::GetInCome(Scene()));
        // A boost whose timer does not run counts as none.
        if (c.boost) {
            SideBarAdComponentSystem::GetChild(*boosts, ESideBarAdType::DoubleIncome)->actionTimer->hasTimer = false;
            // With the timer stopped the boost factor disappears, so 6 with boost 2 falls back to
            // 3. A boost of 0 never counted, so its expected value stays the same and the division
            // by 0 is avoided.
            EXPECT_DOUBLE_EQ(NumericHelper::GetInCome(Scene()), c.boost == 0.0f ? c.expected : c.expected / *c.boost);
        }
        // The world and the car are made anew in each case and must go before the next one. The
        // garage spot and the boost holder stay and are filled again.
        Scene().RemoveComponent<WorldComponent>();
        UnitHelper::Remove(Scene(), car->Id);
    }
    // The configuration is shared through a static instance, so the shipped tables go back before
    // anything else reads it.
    config->tables = std::move(original);
    // No world and no car: no income.
    player->RemoveComponent<GarageSpotComponent>();
    EXPECT_EQ(NumericHelper::GetInCome(Scene()), 0);
}

} // namespace

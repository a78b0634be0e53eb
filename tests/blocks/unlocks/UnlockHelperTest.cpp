/*
 * Checks that unlock rules open a component exactly once and take a price only when neither a free
 * rule nor a watched advert opens it. A table drives the main test: each case sets the advert
 * state and the balances, asks whether the unlock is possible, performs it, then compares the
 * flag, the balances and the recorded events. The order matters, because a successful unlock makes
 * the question answer false from then on. Smaller tests cover automatic, free and owner-made
 * unlocks and the building of a condition from a table row.
 */
#include "../BlocksTestSupport.h"
#include "ads/AdComponent.h"
#include "platform/Adverts.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/values/NumericType.h"
#include "blocks/unlocks/UnlockHelper.h"
#include "tables/rows/SharedRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;
using BlocksTest::Recorded;

namespace {

// Off: all adverts removed. NotReady: adverts not removed, but the device has none to show.
enum class Ads { On, Off, NotReady, NoService };

// Holds the parts of a condition that the table varies. A rule left at its defaults is neither
// free nor an advert rule.
struct Rule {
    bool isFree = false;
    bool isAd = false;
    CurrencyInfo price;
};

// The fields not copied here keep their UnlockCondition defaults, so no case in the table asks for
// an automatic unlock.
UnlockCondition Condition(const Rule& rule) {
    UnlockCondition c;
    c.IsFree = rule.isFree;
    c.IsAd = rule.isAd;
    c.CurrencyInfo = rule.price;
    return c;
}

// A money price lives in the double field and leaves the integer at 0; a gem price does the
// reverse. Filling the wrong field would make a price of 0.
CurrencyInfo Money(double amount) { return {CurrencyType::Money, amount, 0}; }
CurrencyInfo Gems(int32_t amount) { return {CurrencyType::Gem, 0, amount}; }

class UnlockHelperTest : public BlocksTest::BlocksFixture {
protected:
    // The player must exist before a test runs, since NumericHelper throws when it finds no player
    // unit to read balances from.
    void SetUp() override {
        BlocksFixture::SetUp();
        NewPlayer();
        owner = Scene().AddChild<TestPlayerUnit>();
        unlock = owner->AddComponent<WrapUnlockComponent>();
    }
    // No advert state at all, adverts removed, adverts the device does not offer now, or on offer.
    void SetAds(Ads ads) {
        // The previous component goes first, so that each call starts with a new one and NoService
        // ends with none.
        if (AdComponent::Instance != nullptr) AdComponent::Instance->Dispose();
        // The removed flag is true for Off alone. On and NotReady both get a component with the
        // flag false, so they differ only in the availability set next.
        if (ads != Ads::NoService) Client().AddChild<AdComponent>()->isRemoveAll = ads == Ads::Off;
        Platform::Adverts::Instance().SetAvailable(ads == Ads::On);
    }
    // Writes both balances without announcing them, then clears the records, so that later event
    // counts cover just the calls under test.
    void SetBalances(double money, int32_t gems) {
        Currency().money = money;
        NumericComponentSystem::SetNoEvent(Numeric(), NumericType::Gem, gems);
        Recorded().Clear();
    }

    TestPlayerUnit* owner = nullptr;
    WrapUnlockComponent* unlock = nullptr;
};

TEST_F(UnlockHelperTest, OutcomeTable) {
    struct Case {
        const char* name;
        Rule rule;
        Ads ads;
        bool onAd;
        bool canUnlock;
        bool unlocked;
        bool paid;
        double moneyAfter; // from 100
        int32_t gemsAfter; // from 10
    };
    // "failed": the advert was offered but not watched to the end, so the owner passes onAd false.
    const std::vector<Case> cases = {
        {"free, priced: not paid", {true, false, Money(50)}, Ads::On, false, true, true, false, 100, 10},
        {"free, no price", {true, false, {}}, Ads::Off, false, true, true, false, 100, 10},
        {"free after an advert", {true, false, Money(50)}, Ads::Off, true, true, true, false, 100, 10},
        {"advert on, watched, unaffordable", {false, true, Money(500)}, Ads::On, true, true, true, false, 100, 10},
        {"advert on, failed, unaffordable", {false, true, Money(500)}, Ads::On, false, true, false, false, 100, 10},
        {"advert on, failed, affordable", {false, true, Money(50)}, Ads::On, false, true, true, true, 50, 10},
        {"adverts removed, unaffordable", {false, true, Money(500)}, Ads::Off, true, false, false, false, 100, 10},
        {"adverts removed, watched anyway: pays", {false, true, Money(50)}, Ads::Off, true, true, true, true, 50, 10},
        {"advert not ready: still an advert rule", {false, true, Money(500)}, Ads::NotReady, false, true, false, false, 100, 10},
        {"advert not ready, watched later", {false, true, Money(500)}, Ads::NotReady, true, true, true, false, 100, 10},
        {"no advert state: nothing removed", {false, true, Gems(5)}, Ads::NoService, true, true, true, false, 100, 10},
        {"money, exactly affordable", {false, false, Money(100)}, Ads::On, false, true, true, true, 0, 10},
        {"money, rounded payment", {false, false, Money(99.5)}, Ads::On, false, true, true, true, 0, 10},
        {"money, unaffordable", {false, false, Money(100.5)}, Ads::On, false, false, false, false, 100, 10},
        {"gems, affordable", {false, false, Gems(10)}, Ads::On, false, true, true, true, 100, 0},
        {"gems, unaffordable", {false, false, Gems(11)}, Ads::On, false, false, false, false, 100, 10},
        {"zero money price", {false, false, Money(0)}, Ads::On, false, true, true, true, 100, 10},
        {"petrol price", {false, false, {CurrencyType::Petrol, 0, 1}}, Ads::On, false, false, false, false, 100, 10},
        {"ad ticket price", {false, false, {CurrencyType::AdTicket, 0, 1}}, Ads::On, false, false, false, false, 100,
         10},
        {"no price, not free: a price of kind None is free", {false, false, {}}, Ads::On, true, true, true, true, 100, 10},
    };
    for (const Case& c : cases) {
        // One component serves the whole table. Without this reset, a case that follows a
        // successful unlock would be refused whatever its rule.
        unlock->isUnlock = false;
        SetAds(c.ads);
        SetBalances(100, 10);
        UnlockCondition condition = Condition(c.rule);
        // A true answer here doesn't promise that Unlock succeeds. With an advert on offer and a
        // price of 500 against a balance of 100, the unlock is possible through the advert, yet
        // fails if it was not watched.
        EXPECT_EQ(UnlockHelper::CanUnlock(*unlock, condition), c.canUnlock) << c.name;
        // For an advert rule that was not watched, the price is the fallback: 50 is taken from 100
        // and the unlock succeeds, while 500 can't be paid and the component stays locked.
        EXPECT_EQ(UnlockHelper::Unlock(*unlock, condition, c.onAd), c.unlocked) << c.name;
        EXPECT_EQ(unlock->isUnlock, c.unlocked) << c.name;
        // Payments are rounded to whole money. Paying 99.5 from 100 leaves 0.5, which goes to the
        // even neighbour 0.
        EXPECT_EQ(NumericHelper::GetMoney(Scene()), c.moneyAfter) << c.name;
        EXPECT_EQ(NumericHelper::GetGem(Scene()), c.gemsAfter) << c.name;
        // Only a payment writes a balance (money is announced even when the price is 0).
        bool paysMoney = c.paid && c.rule.price.type == CurrencyType::Money;
        EXPECT_EQ(Recorded().money.size(), paysMoney ? 1u : 0u) << c.name;
        // A gem event is expected only when the gem balance moved, which in this table is the
        // single case that pays 10 of 10 gems.
        EXPECT_EQ(Recorded().numeric.size(), c.gemsAfter != 10 ? 1u : 0u) << c.name;

        // Once unlocked, every rule refuses and nothing more is taken.
        if (!c.unlocked) continue;
        // The balances are filled up again so that a refusal below comes from the open flag and
        // not from a lack of money or gems.
        SetBalances(100, 10);
        EXPECT_FALSE(UnlockHelper::CanUnlock(*unlock, condition)) << c.name;
        EXPECT_FALSE(UnlockHelper::Unlock(*unlock, condition, c.onAd)) << c.name;
        EXPECT_EQ(NumericHelper::GetMoney(Scene()), 100) << c.name;
        EXPECT_EQ(NumericHelper::GetGem(Scene()), 10) << c.name;
    }
}

// Covers the ways to open a component that involve neither a price nor an advert. New owners are
// used along the way because an opened component would refuse the next attempt.
TEST_F(UnlockHelperTest, AutomaticFreeAndOwnerDecidedUnlocks) {
    UnlockCondition automatic;
    automatic.AutoUnlock = true;
    EXPECT_TRUE(UnlockHelper::CheckAutoUnlock(*unlock, automatic));
    EXPECT_TRUE(unlock->isUnlock);

    auto* fresh = Scene().AddChild<TestPlayerUnit>()->AddComponent<WrapUnlockComponent>();
    // A default condition has no automatic unlock, so the check reports false and leaves the flag
    // alone.
    EXPECT_FALSE(UnlockHelper::CheckAutoUnlock(*fresh, UnlockCondition{}));
    EXPECT_FALSE(fresh->isUnlock);
    EXPECT_TRUE(WrapUnlockComponentSystem::CanUnlock(*fresh));

    UnlockCondition free;
    free.IsFree = true;
    // The result is not looked at here; the flag and the following CanUnlock call show that the
    // free rule took effect.
    UnlockHelper::CheckFree(*fresh, free);
    EXPECT_TRUE(fresh->isUnlock);
    EXPECT_FALSE(WrapUnlockComponentSystem::CanUnlock(*fresh));

    auto* byOwner = Scene().AddChild<TestPlayerUnit>()->AddComponent<WrapUnlockComponent>();
    // DoUnlock consults no condition. It returns true for the call that changes the flag and false
    // for a repeat.
    EXPECT_TRUE(UnlockHelper::DoUnlock(*byOwner));
    EXPECT_FALSE(UnlockHelper::DoUnlock(*byOwner));
    EXPECT_TRUE(byOwner->isUnlock);
    // Passing false locks the component again, after which it can be unlocked as before: the flag
    // alone decides.
    WrapUnlockComponentSystem::Unlock(*byOwner, false);
    EXPECT_TRUE(WrapUnlockComponentSystem::CanUnlock(*byOwner));
}

TEST_F(UnlockHelperTest, ConditionFromARow) {
    DocUnlock row;
    row.PreUnlockId = 41;
    row.AutoUnlock = false;
    row.IsFree = true;
    row.IsAd = true;
    row.Currency.Type = CurrencyType::Gem;
    row.Currency.Value = 7;
    // Runs after the type and value are set, so that the condition built from the row carries the
    // gem price of 7 compared below.
    row.Currency.PostInit();
    UnlockCondition c = UnlockHelper::New(row);
    EXPECT_EQ(c.PreUnlockId, 41);
    EXPECT_FALSE(c.AutoUnlock);
    EXPECT_TRUE(c.IsFree);
    EXPECT_TRUE(c.IsAd);
    EXPECT_EQ(c.CurrencyInfo, Gems(7));

    SetAds(Ads::On);
    EXPECT_TRUE(UnlockHelper::GetAdValue(c));
    // Adverts are still on offer at this point, so the false result comes from the rule itself.
    c.IsAd = false;
    EXPECT_FALSE(UnlockHelper::GetAdValue(c));
    // A balance equal to the price is enough; one gem less is not.
    SetBalances(0, 7);
    EXPECT_TRUE(UnlockHelper::CheckCurrency(*unlock, c));
    SetBalances(0, 6);
    EXPECT_FALSE(UnlockHelper::CheckCurrency(*unlock, c));
}

} // namespace

// The two advert trades on the fake clock: claims, amounts, the cool-down and the midnight refill.
#include "StoreFixture.h"

#include "blocks/BlockEvents.h"
#include "blocks/timers/DailyMidnightCycleComponent.h"
#include "blocks/values/NumericHelper.h"
#include "core/CurrentScenesComponent.h"
#include "support/TableAssets.h"

#include <vector>

using namespace Quarvel;
using namespace AdsTest;

namespace {

using StoreTradesTest = StoreFixture;
using G = GemTradeAdItemSystem;
using P = PetrolTradeAdItemSystem;

// Publishes the midnight event by hand, so the refill runs without the clock moving and a running
// cool-down keeps the time it had.
void Midnight() { PublishInDomain(*ClientSceneManagerComponentSystem::Get(1), DailyMidnightCycleEvent{}); }

// The shipped store row with both cool-downs and the two offers' MaxTimes and Counts replaced.
void UseTrades(int32_t coolDown, int32_t gemMax, int32_t gemCount, int32_t petrolMax, int32_t petrolCount) {
    // The rows are copies: an edit reaches the game only through UseTables at the end, and every
    // field not replaced keeps its shipped value.
    DocStoreConfig config = StoreFixture::T().TbStoreConfig;
    config.GemAdSpawnDuration = coolDown;
    config.PetrolAdSpawnDuration = coolDown;
    DocGemAd gem = StoreFixture::T().TbGemAd.Get(1);
    gem.MaxTimes = gemMax;
    // Only the first reward is changed. at() throws on an empty list, so a row without a reward
    // fails the test instead of writing out of range.
    gem.RewardSet.RewardList.at(0).Count = gemCount;
    DocPetrolAd petrol = StoreFixture::T().TbPetrolAd.Get(1);
    petrol.MaxTimes = petrolMax;
    petrol.RewardSet.RewardList.at(0).Count = petrolCount;
    StoreFixture::UseTables({{"tbstoreconfig", TestSupport::AssetOf(std::vector<DocStoreConfig>{config})},
                             {"tbgemad", TestSupport::AssetOf(std::vector<DocGemAd>{gem})},
                             {"tbpetrolad", TestSupport::AssetOf(std::vector<DocPetrolAd>{petrol})}});
}

TEST_F(StoreTradesTest, AFreshStoreHoldsBothOffersReadyWithTheirRows) {
    EXPECT_EQ(Gem().claimedRewardTimes, 5);
    EXPECT_EQ(Petrol().claimedRewardTimes, 3);
    EXPECT_EQ(G::GetRewardValue(Gem()), 20);
    // Twice the row's Count, 2 * 5 = 10, while the gem trade above pays its plain Count of 20.
    EXPECT_EQ(P::GetRewardValue(Petrol()), 10) << "the day's first claim pays double";
    EXPECT_FALSE(G::HasTimer(Gem()));
    EXPECT_FALSE(P::HasTimer(Petrol()));
    // Compares addresses, not times: a second timer with equal values would still fail here.
    EXPECT_EQ(Gem().actionTimer.get(), *Gem().ChildrenOrNull()->begin()) << "the member is the child";
}

TEST_F(StoreTradesTest, NoClaimLeftReturnsFalseAndChangesNothing) {
    UseTrades(300, 0, 20, 0, 5);
    // UseTrades replaces only the tables; the claims left are state of the two components and have
    // to be emptied separately.
    Gem().claimedRewardTimes = 0;
    Petrol().claimedRewardTimes = 0;
    const int32_t gems = Gems(), petrol = PetrolCount();
    // Cleared after the set-up, so the empty trace below speaks only for the refused claims.
    StoreTrace().clear();
    EXPECT_FALSE(G::CanClaimReward(Gem()));
    EXPECT_FALSE(G::ClaimReward(Gem()));
    EXPECT_FALSE(P::ClaimReward(Petrol()));
    // Two frames give an event that is published late the chance to show up in the trace.
    game.RunFrames(2);
    EXPECT_EQ(Gems(), gems);
    EXPECT_EQ(PetrolCount(), petrol);
    EXPECT_FALSE(G::HasTimer(Gem()));
    EXPECT_TRUE(StoreTrace().empty());
    Midnight();
    game.RunFrames(1);
    EXPECT_EQ(Gem().claimedRewardTimes, 0) << "MaxTimes 0: the refill gives nothing";
}

TEST_F(StoreTradesTest, ThreeClaimsInOneCoolDownLengthenItWithOneStart) {
    const int32_t gems = Gems();
    StoreTrace().clear();
    ASSERT_TRUE(G::ClaimReward(Gem()));
    // Ten seconds run off the first claim's 300 s before the other two claims arrive, so the sum
    // below shows that they add to the rest and do not restart it.
    Seconds(10);
    ASSERT_TRUE(G::ClaimReward(Gem()));
    ASSERT_TRUE(G::ClaimReward(Gem()));
    game.RunFrames(1);
    EXPECT_EQ(Gem().claimedRewardTimes, 2);
    // 300000 - 10000 = 290000 ms are left after the wait; two more claims add 600000, which makes
    // 890000.
    EXPECT_EQ(G::GetRestTime(Gem()), 3 * 300000 - 10000);
    EXPECT_EQ(Gems(), gems + 60);
    EXPECT_EQ(StoreCount("gem start"), 1);
    EXPECT_EQ(StoreCount("gem claim"), 3);
    EXPECT_EQ(StoreCount("gem tick"), 10) << "one tick a second, without data";
}

TEST_F(StoreTradesTest, TheLastTickStopsTheCoolDownAfterItsRepeatedEvent) {
    ASSERT_TRUE(P::ClaimReward(Petrol()));
    // Shortens the running cool-down to two ticks. It has to follow the claim, which is what
    // starts the timer.
    Petrol().actionTimer->restTime = 2000;
    StoreTrace().clear();
    // One second more than the cool-down needs, to show that nothing is published after the stop.
    Seconds(3);
    EXPECT_FALSE(P::HasTimer(Petrol()));
    EXPECT_EQ(Petrol().actionTimer->restTime, 0);
    // The order counts: the second tick still goes out when the rest reaches 0, and the stop
    // follows it.
    EXPECT_EQ(StoreTrace(), (std::vector<std::string>{"petrol tick", "petrol tick", "petrol stop"}));
}

TEST_F(StoreTradesTest, ACoolDownOfZeroStartsNothing) {
    // Claims are left and only the duration is 0, so both trades have to pay without starting a
    // timer.
    UseTrades(0, 5, 20, 3, 5);
    StoreTrace().clear();
    ASSERT_TRUE(G::ClaimReward(Gem()));
    ASSERT_TRUE(P::ClaimReward(Petrol()));
    Seconds(1);
    EXPECT_FALSE(G::HasTimer(Gem()));
    EXPECT_FALSE(P::HasTimer(Petrol()));
    EXPECT_EQ(StoreCount("gem start") + StoreCount("petrol start"), 0);
}

TEST_F(StoreTradesTest, PetrolPaysDoubleOnTheDaysFirstClaimAgainAfterMidnight) {
    UseTrades(300, 5, 20, 3, 10);
    const int32_t start = PetrolCount();
    std::vector<int32_t> paid;
    for (int i = 0; i < 3; ++i) {
        const int32_t before = PetrolCount();
        // The value is read before the claim, because the claim itself ends the double: 20 for the
        // first round, then 10 and 10.
        EXPECT_EQ(P::GetRewardValue(Petrol()), i == 0 ? 20 : 10);
        ASSERT_TRUE(P::ClaimReward(Petrol()));
        paid.push_back(PetrolCount() - before);
    }
    EXPECT_EQ(paid, (std::vector<int32_t>{20, 10, 10}));
    // The three claims of MaxTimes are used up, so the fourth is refused and the total stays at 20
    // + 10 + 10 = 40.
    EXPECT_FALSE(P::ClaimReward(Petrol()));
    EXPECT_EQ(PetrolCount(), start + 40) << "above the limit, still the whole amount";
    Midnight();
    game.RunFrames(1);
    EXPECT_EQ(Petrol().claimedRewardTimes, 3);
    EXPECT_TRUE(P::HasTimer(Petrol())) << "midnight leaves the cool-down running";
    // The refill brings back the double as well as the claims, although the cool-down is still
    // running.
    EXPECT_EQ(P::GetRewardValue(Petrol()), 20);
    EXPECT_EQ(StoreCount("petrol refresh"), 1);
}

TEST_F(StoreTradesTest, AmountsSaturateAtTheTopOfTheRange) {
    UseTrades(300, 5, 2147483647, 3, 2000000000);
    // 2 * 2000000000 = 4000000000 does not fit in an int32_t, so the result stops at 2147483647.
    EXPECT_EQ(P::GetFirstTimeRewardValue(Petrol()), 2147483647) << "doubled, saturated, not wrapped";
    ASSERT_TRUE(P::ClaimReward(Petrol()));
    EXPECT_EQ(PetrolCount(), 2147483647);

    UseTrades(300, 5, 20, 3, 5);
    EntityScene& current = *CurrentScenesComponentSystem::CurrentScene(Client());
    // Adds exactly the gap, which leaves the balance 10 below the top; the claim's 20 would then
    // overshoot by 10.
    NumericHelper::AddCurrency(current, CurrencyInfo{CurrencyType::Gem, 0, 2147483647 - 10 - Gems()});
    ASSERT_EQ(Gems(), 2147483647 - 10);
    ASSERT_TRUE(G::ClaimReward(Gem()));
    EXPECT_EQ(Gems(), 2147483647);
}

TEST_F(StoreTradesTest, ACoolDownCountsPlayTimeOnlyAcrossARestart) {
    ASSERT_TRUE(G::ClaimReward(Gem()));
    ASSERT_TRUE(P::ClaimReward(Petrol()));
    // 90 s is far less than the hour closed below, so a timer that counted the closed time would
    // have run out.
    Gem().actionTimer->restTime = 90000;
    Petrol().actionTimer->restTime = 90000;
    Reopen(3600 * 1000);
    EXPECT_TRUE(G::HasTimer(Gem()));
    EXPECT_EQ(G::GetRestTime(Gem()), 90000) << "an hour closed does not count";
    EXPECT_EQ(P::GetRestTime(Petrol()), 90000);
    // The trace is not cleared at the restart, so the start from before it is counted too.
    EXPECT_EQ(StoreCount("gem start"), 2) << "the claim's and the load's";
    EXPECT_EQ(StoreCount("petrol start"), 2);
    EXPECT_EQ(Gem().actionTimer.get(), *Gem().ChildrenOrNull()->begin()) << "the child, not the member's copy";
    // Two seconds of play take 2000 ms off the 90000, which proves that the loaded timer runs and
    // does not just hold its value.
    Seconds(2);
    EXPECT_EQ(G::GetRestTime(Gem()), 88000);
}

TEST_F(StoreTradesTest, ThreeDaysClosedRefillOnce) {
    ASSERT_TRUE(G::ClaimReward(Gem()));
    ASSERT_TRUE(P::ClaimReward(Petrol()));
    StoreTrace().clear();
    // Several midnights pass while the game is closed, yet each trade refreshes once and its
    // claims return to MaxTimes, 5 and 3, without adding up per day.
    Reopen(3 * 86400 * 1000LL);
    EXPECT_EQ(Gem().claimedRewardTimes, 5);
    EXPECT_EQ(Petrol().claimedRewardTimes, 3);
    EXPECT_EQ(StoreCount("gem refresh"), 1);
    EXPECT_EQ(StoreCount("petrol refresh"), 1);
}

} // namespace

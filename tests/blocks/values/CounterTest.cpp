// The event counter, the daily use limit, the reset counter and the reset helper.
#include "../TimerBlocksFixture.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/values/NumericType.h"
#include "blocks/timers/ResetHelper.h"
#include "blocks/values/WrapCounter.h"
#include "blocks/timers/WrapDailyTimes.h"
#include "blocks/values/WrapLevelComponent.h"
#include "blocks/timers/WrapResetComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;
using namespace TimeBlocksTest;

namespace {

class CounterTest : public TimeBlocksFixture {
protected:
    void SetUp() override {
        TimeBlocksFixture::SetUp();
        NewPlayer();
        // A fixed id keeps saved bytes predictable; the reset counter's expected record below
        // contains it.
        player->Id = 4242;
    }
    // The calls among `calls` steps of `step` that report true, numbered from 1.
    static std::vector<int> TrueCalls(WrapCounter& counter, int calls, int32_t step = 1) {
        // Calls that return false are left out. The counter keeps the state it reached, so some
        // tests call this just to move it forward and ignore the list.
        std::vector<int> hits;
        for (int i = 1; i <= calls; ++i)
            if (WrapCounterSystem::AddCount(counter, step)) hits.push_back(i);
        return hits;
    }
};

// The owner acts on every (N + 1)-th event: the result tells the state before the call.
TEST_F(CounterTest, ACounterReportsTheCallAfterTheOneThatReachedTheMaximum) {
    struct Case {
        int32_t maxCount;
        bool resetAtMax;
        int32_t step;
        std::vector<int> hits; // of 9 calls
    };
    // With maximum 3 and step 1, calls 1 to 3 raise the count to 3 and return false. Call 4 finds
    // 3, returns true and sets 0, so call 8 is next. Without the reset, the count stays at its
    // maximum and calls 4 to 9 all report. A maximum of 0 is reached from the start.
    const std::vector<Case> cases = {
        {3, true, 1, {4, 8}},
        {1, true, 1, {2, 4, 6, 8}},
        {0, true, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {3, false, 1, {4, 5, 6, 7, 8, 9}},
        {3, true, 5, {2, 4, 6, 8}}, // a big step passes the maximum; the next call reports it
    };
    for (const Case& c : cases) {
        auto* counter = player->AddComponent<WrapCounter>(c.maxCount, c.resetAtMax);
        EXPECT_EQ(counter->currentCount, 0);
        EXPECT_EQ(TrueCalls(*counter, 9, c.step), c.hits) << "max " << c.maxCount << " step " << c.step;
        // Removed so that the next case can add a counter with its own maximum, starting from 0.
        player->RemoveComponent<WrapCounter>();
    }
}

TEST_F(CounterTest, ACounterAtItsMaximumStartsAgainFromZero) {
    auto* counter = player->AddComponent<WrapCounter>(int32_t{3}, true);
    TrueCalls(*counter, 3);
    EXPECT_TRUE(WrapCounterSystem::IsMaxCount(*counter));
    // The call that reports the maximum only resets: its own step is not added, so the count is 0
    // afterwards and not 1.
    EXPECT_TRUE(WrapCounterSystem::AddCount(*counter, 1));
    EXPECT_EQ(counter->currentCount, 0);
    // Brings the count to 2, below the maximum, to show that an explicit reset doesn't depend on
    // having reached it.
    TrueCalls(*counter, 2);
    WrapCounterSystem::ResetCount(*counter);
    EXPECT_EQ(counter->currentCount, 0);
    EXPECT_FALSE(WrapCounterSystem::IsMaxCount(*counter));
}

TEST_F(CounterTest, DailyTimesAllowUsesUntilTheMaximumAndResetAtMidnight) {
    using S = WrapDailyTimesSystem;
    auto* daily = player->AddChild<WrapDailyTimes>(int32_t{2});
    EXPECT_EQ(daily->times, 0);
    EXPECT_EQ(daily->maxTimes, 2);
    std::vector<bool> allowed;
    for (int i = 0; i < 3; ++i) {
        // The answer is true while a use is left. With a maximum of 2 it is true at 0 and 1 used
        // and false at 2. It is asked before each use is counted.
        allowed.push_back(S::IsMax(*daily));
        S::AddTimes(*daily);
    }
    EXPECT_EQ(allowed, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(daily->times, 2) << "a use past the maximum is not counted";
    // The test calls the reset directly instead of moving a clock to midnight.
    S::ResetTimes(*daily);
    EXPECT_TRUE(S::IsMax(*daily));
    // A maximum of 0 allows nothing, even with no use counted.
    S::SetMaxTimers(*daily, 0);
    EXPECT_FALSE(S::IsMax(*daily));
}

TEST_F(CounterTest, DailyTimesLoadedWithoutTheirMaximumAllowNothingUntilTheOwnerSetsIt) {
    auto* daily = player->AddChild<WrapDailyTimes>(int32_t{5});
    daily->Id = 17;
    WrapDailyTimesSystem::AddTimes(*daily);
    // The record holds the one counted use and the id 17. The maximum of 5 is not in it, which is
    // why the loaded object starts with 0.
    Bytes record = ByteBuilder().Raw({4}).Null().I32(1).Null().I64(17).bytes;
    ExpectRoundTrip(*daily, record);

    Ref<WrapDailyTimes> back = PackHelper::Deserialize<WrapDailyTimes>(record);
    player->AddChild(*back);
    EXPECT_EQ(back->times, 1);
    EXPECT_EQ(back->maxTimes, 0);
    // One use against a maximum of 0 leaves nothing to allow. The owner has to set the maximum
    // after each load; with 5, uses are allowed again.
    EXPECT_FALSE(WrapDailyTimesSystem::IsMax(*back));
    WrapDailyTimesSystem::SetMaxTimers(*back, 5);
    EXPECT_TRUE(WrapDailyTimesSystem::IsMax(*back));
}

TEST_F(CounterTest, AResetCounterWithoutMaximumNeverReachesIt) {
    using S = WrapResetComponentSystem;
    auto* reset = player->AddComponent<WrapResetComponent>();
    EXPECT_TRUE(S::IsNeverReset(*reset));
    // Passing no level block is accepted, and each call adds one to the reset count.
    for (int i = 0; i < 5; ++i) ResetHelper::DoReset(*reset, nullptr);
    // Here a maximum of 0 means no limit, unlike the daily times, where 0 allows nothing.
    EXPECT_FALSE(S::IsMax(*reset));
    EXPECT_FALSE(S::IsNeverReset(*reset));
    S::SetMaxReset(*reset, 5);
    // The maximum counts as reached at equality: 5 resets against 5. Raising it to 6 makes room
    // again.
    EXPECT_TRUE(S::IsMax(*reset));
    S::SetMaxReset(*reset, 6);
    EXPECT_FALSE(S::IsMax(*reset));

    // The record carries the count of 5 and the player's id; the maximum of 6 set above is left
    // out.
    Bytes record = ByteBuilder().Raw({4}).Null().I32(5).Null().I64(player->Id).bytes;
    ExpectRoundTrip(*reset, record);
    EXPECT_EQ(PackHelper::Deserialize<WrapResetComponent>(record)->maxReset, 0) << "the maximum is not saved";
}

TEST_F(CounterTest, AResetIsRequiredOnlyAtTheLevelBlocksMaximumAndBelowTheResetMaximum) {
    auto* reset = player->AddComponent<WrapResetComponent>();
    auto* level = player->AddComponent<WrapLevelComponent>();
    level->maxLevel = 10;
    level->level = 9;
    // Without a level block the level condition is skipped, so only the reset maximum could
    // refuse. The same counter is refused when the block at level 9 of 10 is passed.
    EXPECT_TRUE(ResetHelper::IsRequiredReset(*reset, nullptr));
    EXPECT_FALSE(ResetHelper::IsRequiredReset(*reset, level));
    EXPECT_FALSE(ResetHelper::Reset(*reset, level));
    EXPECT_EQ(reset->reset, 0);

    level->level = 10;
    level->exp = 55;
    EXPECT_TRUE(ResetHelper::CanReset(*reset, level));
    // A successful reset does three things together: it adds one to the count, sets the level back
    // to 1 and clears the experience.
    EXPECT_TRUE(ResetHelper::Reset(*reset, level));
    EXPECT_EQ(reset->reset, 1);
    EXPECT_EQ(level->level, 1);
    EXPECT_EQ(level->exp, 0);

    // The count is already 1, so this maximum blocks further resets even though the level is at
    // its own maximum again. Leaving out the level block doesn't get past it.
    WrapResetComponentSystem::SetMaxReset(*reset, 1);
    level->level = 10;
    EXPECT_FALSE(ResetHelper::IsRequiredReset(*reset, level));
    EXPECT_FALSE(ResetHelper::Reset(*reset, nullptr));
}

TEST_F(CounterTest, APaidResetTakesThePriceOnlyWhenItResets) {
    auto* reset = player->AddComponent<WrapResetComponent>();
    auto* level = player->AddComponent<WrapLevelComponent>();
    level->maxLevel = 3;
    level->level = 2;
    Currency().money = 1000;
    const CurrencyInfo price{CurrencyType::Money, 400, 0};

    // The balance of 1000 covers the price of 400, so the refusal can only come from level 2 of 3.
    EXPECT_FALSE(ResetHelper::CanReset(*reset, price, level));
    EXPECT_FALSE(ResetHelper::Reset(*reset, price, level)) << "below the maximum level";
    EXPECT_EQ(Currency().money, 1000);

    level->level = 3;
    // Now the level is high enough and the price of 2000 is what refuses. Money and level both
    // stay as they were, so a reset must never happen before the payment has succeeded.
    EXPECT_FALSE(ResetHelper::CanReset(*reset, CurrencyInfo{CurrencyType::Money, 2000, 0}, level));
    EXPECT_FALSE(ResetHelper::Reset(*reset, CurrencyInfo{CurrencyType::Money, 2000, 0}, level));
    EXPECT_EQ(Currency().money, 1000);
    EXPECT_EQ(level->level, 3);

    EXPECT_TRUE(ResetHelper::Reset(*reset, price, level));
    // 1000 less the price of 400.
    EXPECT_EQ(Currency().money, 600);
    EXPECT_EQ(reset->reset, 1);
    EXPECT_EQ(level->level, 1);

    NumericComponentSystem::SetNoEvent(Numeric(), NumericType::Gem, 7);
    // The level is 1 after the last reset, so this works only because no level block is passed.
    // The price equals the whole gem balance and leaves 0.
    EXPECT_TRUE(ResetHelper::Reset(*reset, CurrencyInfo{CurrencyType::Gem, 0, 7}, nullptr));
    EXPECT_EQ(NumericHelper::GetGem(Scene()), 0);
    EXPECT_EQ(reset->reset, 2);

    // A reset priced None is free.
    level->level = 3;
    EXPECT_TRUE(ResetHelper::Reset(*reset, CurrencyInfo{}, level));
    EXPECT_EQ(Currency().money, 600);
    EXPECT_EQ(reset->reset, 3);
    EXPECT_EQ(level->level, 1);
}

} // namespace

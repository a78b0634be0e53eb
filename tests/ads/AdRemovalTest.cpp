// The removal of interstitials for days and for good, its rewards and its count-down across starts.
#include "StoreFixture.h"

#include "blocks/BlockEvents.h"
#include "core/TimeInfo.h"
#include "support/TableAssets.h"

#include <vector>

using namespace Quarvel;
using namespace AdsTest;

namespace {

using AdRemovalTest = StoreFixture;
using D = RemoveAllAdsForDaysComponentSystem;
using Pm = RemoveAllAdsPermanentlyComponentSystem;
// Three days in milliseconds: 3 x 86400 s x 1000. It has to agree with the store table, whose
// RemoveAdForDaysDuration is 259200 in seconds.
constexpr int64_t Duration = 259200000;

// The second removal is added to the running one: the rest becomes 518400000 ms and the finish
// moves by one Duration from the first finish, not from the current time. Each pays 20 gems, hence
// 40. Only the first is traced as "remove ad", while both are traced as "days applied".
TEST_F(AdRemovalTest, DaysTwiceLengthensTheRemovalAndPaysTwice) {
    const int32_t gems = Gems();
    StoreTrace().clear();
    ASSERT_TRUE(D::ApplyRemoval(Days()));
    const int64_t finish = Days().actionTimer->finishTime;
    EXPECT_EQ(finish, TimeHelper::ClientFrameTime() + Duration);
    ASSERT_TRUE(D::ApplyRemoval(Days()));
    // The rest is compared exactly after this frame, which holds because the count-down moves in
    // whole seconds and not with each frame.
    game.RunFrames(1);
    EXPECT_EQ(Days().actionTimer->restTime, 2 * Duration);
    EXPECT_EQ(Days().actionTimer->finishTime, finish + Duration);
    EXPECT_EQ(Gems(), gems + 40);
    EXPECT_EQ(StoreCount("remove ad"), 1);
    EXPECT_EQ(StoreCount("days applied"), 2);
    EXPECT_FALSE(AdComponentSystem::IsInterstitialAdEnable(*ad));
    EXPECT_TRUE(AdComponentSystem::IsAdEnable()) << "rewarded adverts stay";
}

TEST_F(AdRemovalTest, TheLastTickEnablesInterstitialsUnlessThePermanentRemovalHolds) {
    // Both rounds share one game and nothing here undoes a permanent removal, so the round without
    // it has to come first.
    for (bool permanent : {false, true}) {
        SCOPED_TRACE(permanent);
        if (permanent) {
            ASSERT_TRUE(Pm::ApplyRemoval(Permanently()));
        }
        ASSERT_TRUE(D::ApplyRemoval(Days()));
        // Shortens three days to two ticks; the three seconds below then run past the end.
        Days().actionTimer->restTime = 2000;
        // Cleared after the removals are applied, so that only what the last tick causes is
        // counted.
        StoreTrace().clear();
        Seconds(3);
        EXPECT_FALSE(D::HasTimer(Days()));
        EXPECT_EQ(AdComponentSystem::IsInterstitialAdEnable(*ad), !permanent);
        EXPECT_EQ(StoreCount("enable ad"), permanent ? 0 : 1);
    }
}

// Five seconds of ticking leave 259195000 ms, and the permanent removal keeps that rest while
// stopping the timer. It pays 100 gems once; the days bought afterwards pay their 20, which makes
// 120.
TEST_F(AdRemovalTest, PermanentDuringDaysFreezesTheCountDownAndDaysDuringPermanentEnablesNothing) {
    ASSERT_TRUE(D::ApplyRemoval(Days()));
    Seconds(5);
    const int32_t gems = Gems();
    ASSERT_TRUE(Pm::ApplyRemoval(Permanently()));
    game.RunFrames(1);
    EXPECT_FALSE(D::HasTimer(Days())) << "frozen";
    EXPECT_EQ(Days().actionTimer->restTime, Duration - 5000);
    EXPECT_EQ(Gems(), gems + 100);
    EXPECT_FALSE(Pm::ApplyRemoval(Permanently())) << "never twice";
    EXPECT_EQ(Gems(), gems + 100);
    // Two more seconds show that the rest is really held and not just unread.
    Seconds(2);
    EXPECT_EQ(Days().actionTimer->restTime, Duration - 5000);

    StoreTrace().clear();
    // Days taken under a permanent removal start a timer again, yet interstitials stay off.
    ASSERT_TRUE(D::ApplyRemoval(Days()));
    game.RunFrames(1);
    EXPECT_TRUE(D::HasTimer(Days()));
    EXPECT_EQ(Gems(), gems + 120);
    EXPECT_EQ(StoreTrace(), (std::vector<std::string>{"remove ad", "days applied"}));
    EXPECT_FALSE(AdComponentSystem::IsInterstitialAdEnable(*ad));
}

// After a load the rest is the smaller of the saved rest and the time left to the saved finish. An
// hour closed leaves 255600000 ms by the clock; a saved rest of 60000 is smaller and wins.
TEST_F(AdRemovalTest, ALoadFinishesAPassedRemovalAndResumesARunningOneWithTheSmallerTime) {
    struct Case {
        const char* name;
        int64_t closedMs;
        int64_t restLeft;      // set before the quit
        bool running;
        int64_t restAfter;
    };
    const Case cases[] = {
        {"closed past the end", Duration + 1000, Duration, false, 0},
        {"an hour closed", 3600000, Duration, true, Duration - 3600000},
        {"rest below the wall-clock end", 3600000, 60000, true, 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(D::ApplyRemoval(Days()));
        // Only the rest is changed and the finish time stays, which is how the two come to differ
        // in the last case.
        Days().actionTimer->restTime = c.restLeft;
        Reopen(c.closedMs);
        EXPECT_EQ(D::HasTimer(Days()), c.running);
        // The boot's own frames run before the load, so the wall-clock end may be a few ms nearer.
        const int64_t rest = Days().actionTimer->restTime;
        EXPECT_LE(rest, c.restAfter);
        // The margin of one second also applies to the finished case, where a rest slightly below
        // zero passes.
        EXPECT_GT(rest, c.restAfter - 1000);
        EXPECT_EQ(AdComponentSystem::IsInterstitialAdEnable(*ad), !c.running);
        if (c.running) {
            Seconds(1);
            EXPECT_EQ(Days().actionTimer->restTime, rest - 1000) << "it ticks again";
            // Ends the resumed removal, or the next case would lengthen it instead of starting a
            // new one.
            D::FinishAction(Days());
        }
    }
}

TEST_F(AdRemovalTest, AStartWithoutARunningRemovalEnablesInterstitials) {
    // Sets the removal with no days timer behind it, so the start has nothing to resume and must
    // switch interstitials back on.
    AdComponentSystem::RemoveInterstitialAd(*ad);
    StoreTrace().clear();
    Reopen();
    EXPECT_TRUE(AdComponentSystem::IsInterstitialAdEnable(*ad));
    EXPECT_EQ(StoreCount("enable ad"), 1);
}

TEST_F(AdRemovalTest, AMissingRowAppliesNothingAndNamesTheRow) {
    // A copy of the loaded row, so that only the two ids differ. They differ from each other as
    // well, which lets the log lines be told apart.
    DocStoreConfig config = T().TbStoreConfig;
    config.RemoveAllAdsForDaysId = 77;
    config.RemoveAllAdsPermanentlyId = 78;
    UseTables({{"tbstoreconfig", TestSupport::AssetOf(std::vector<DocStoreConfig>{config})}});
    const int32_t gems = Gems();
    StoreTrace().clear();
    // A refused removal must leave no trace: no timer, no applied flag, no gems and no event, just
    // a log line naming the id and the field it came from.
    EXPECT_FALSE(D::ApplyRemoval(Days()));
    EXPECT_FALSE(Pm::ApplyRemoval(Permanently()));
    game.RunFrames(1);
    EXPECT_FALSE(D::HasTimer(Days()));
    EXPECT_FALSE(Permanently().hasApplied);
    EXPECT_TRUE(AdComponentSystem::IsInterstitialAdEnable(*ad));
    EXPECT_EQ(Gems(), gems);
    EXPECT_TRUE(StoreTrace().empty());
    EXPECT_TRUE(game.Log().Contains("TbRemoveAd has no row 77 (TbStoreConfig.RemoveAllAdsForDaysId)"));
    EXPECT_TRUE(game.Log().Contains("TbRemoveAd has no row 78 (TbStoreConfig.RemoveAllAdsPermanentlyId)"));
}

} // namespace

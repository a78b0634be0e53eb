// The device's advert service without the game: unavailable by default, scripted outcomes in
// order, never answered inside the call, delivered by the host's frames.
#include "platform/Adverts.h"
#include "platform/Analytics.h"
#include "platform/Host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using Platform::AdOutcome;
using Platform::Adverts;

namespace {

// Adverts is one object for the whole process, so it is reset on both sides of each test.
// Otherwise a script, a setting or a listener left by one test would reach the next.
class AdvertsServiceTest : public ::testing::Test {
protected:
    void SetUp() override { Adverts::Instance().Reset(); }
    void TearDown() override { Adverts::Instance().Reset(); }
    std::vector<AdOutcome> outcomes;
    // The callback captures the fixture by pointer, so it must not be called after the fixture is
    // gone. The reset in TearDown still runs while outcomes exists.
    Adverts::Done Record() {
        return [this](AdOutcome o) { outcomes.push_back(o); };
    }
};

TEST_F(AdvertsServiceTest, UnavailableByDefaultAndEveryCallIsRecorded) {
    Adverts& adverts = Adverts::Instance();
    EXPECT_FALSE(adverts.Available());
    EXPECT_FALSE(adverts.IsRewardedReady("vl_A"));
    EXPECT_FALSE(adverts.ShowRewarded("vl_A", Record()));
    EXPECT_FALSE(adverts.IsInterstitialReady());
    EXPECT_FALSE(adverts.ShowInterstitial("vl_B", Record()));
    // A refused show must leave nothing behind: stepping the service by hand, without a host,
    // still delivers no outcome.
    adverts.Step();
    EXPECT_TRUE(outcomes.empty());
    // Refused requests are recorded like accepted ones. ShowRewarded stands at index 1 because one
    // readiness query was recorded ahead of it.
    ASSERT_EQ(adverts.Calls().size(), 4u);
    EXPECT_EQ(adverts.Calls()[1].what, "ShowRewarded");
    EXPECT_EQ(adverts.Calls()[1].placement, "vl_A");
    EXPECT_EQ(adverts.Count("ShowInterstitial"), 1u);
}

TEST_F(AdvertsServiceTest, ScriptedOutcomesArriveInOrderAfterTheirFrames) {
    Platform::Host host;
    Adverts& adverts = Adverts::Instance();
    adverts.SetAvailable(true);
    // Scripts are used up in the order they were added, one for each accepted show; the second
    // argument is the number of frames until the outcome.
    adverts.ScriptNext(AdOutcome::Skipped, 2);
    adverts.ScriptNext(AdOutcome::Failed, 1);
    ASSERT_TRUE(adverts.ShowRewarded("vl_A", Record()));
    // The refused request must not use up a script or keep its callback. The Failed entry is still
    // there for the accepted vl_B request further down.
    EXPECT_FALSE(adverts.ShowRewarded("vl_B", Record())) << "one advert at a time";
    EXPECT_FALSE(adverts.IsRewardedReady("vl_B"));
    EXPECT_FALSE(adverts.IsInterstitialReady()) << "nothing is ready while an advert plays";
    host.RunFrames(1);
    EXPECT_TRUE(outcomes.empty());
    // Skipped was scripted for two frames, so the first frame leaves outcomes empty and this one
    // delivers it.
    host.RunFrames(1);
    EXPECT_EQ(outcomes, (std::vector<AdOutcome>{AdOutcome::Skipped}));
    ASSERT_TRUE(adverts.ShowRewarded("vl_B", Record()));
    host.RunFrames(1);
    ASSERT_TRUE(adverts.ShowRewarded("vl_C", Record())); // the default: watched after one frame
    host.RunFrames(1);
    EXPECT_EQ(outcomes, (std::vector<AdOutcome>{AdOutcome::Skipped, AdOutcome::Failed, AdOutcome::Watched}));
    EXPECT_EQ(adverts.Pending(), 0u);
    // The frame stored with a call is the host's count when the call was made, here before any
    // frame had run.
    EXPECT_EQ(adverts.Calls()[0].frame, 0);
}

TEST_F(AdvertsServiceTest, AnOutcomeMayAskForTheNextAdvert) {
    Platform::Host host;
    Adverts& adverts = Adverts::Instance();
    adverts.SetAvailable(true);
    // The callback asks again from inside the delivery. That works only if the service has let go
    // of the finished advert before it calls out; otherwise the second request would be refused as
    // one advert too many.
    adverts.ShowRewarded("vl_A", [&](AdOutcome o) {
        outcomes.push_back(o);
        adverts.ShowRewarded("vl_B", Record());
    });
    host.RunFrames(1);
    // One frame gives one outcome: the advert requested during the delivery waits for the next
    // frame and is not finished in the same step.
    EXPECT_EQ(outcomes.size(), 1u);
    host.RunFrames(1);
    EXPECT_EQ(outcomes.size(), 2u);
}

// A host that boots again in the same process (a restart) gets its outcomes too, also when it
// lives where the old one did.
TEST_F(AdvertsServiceTest, ASecondHostDeliversOutcomesToo) {
    Adverts& adverts = Adverts::Instance();
    adverts.SetAvailable(true);
    // Each round destroys its host before the next one is made, so the allocator may hand out the
    // same address again. Availability is set once, outside the loop, and has to outlast the
    // hosts.
    for (int round = 0; round < 3; ++round) {
        auto host = std::make_unique<Platform::Host>();
        adverts.ShowRewarded("vl_A", Record());
        host->RunFrames(1);
        EXPECT_EQ(outcomes.size(), static_cast<size_t>(round + 1));
    }
}

// What the game hears of one advert, notices and callbacks in order, for each way it can end.
TEST_F(AdvertsServiceTest, EachEndingSendsItsNoticesAroundTheReward) {
    using Platform::AdKind;
    using Platform::AdNotice;
    // One row is one way to end; heard holds the complete expected sequence, so an extra, missing
    // or misplaced entry fails the row.
    struct Case {
        const char* name;
        AdOutcome outcome;
        bool rewardAfterClose, doubled;
        std::vector<std::string> heard;
    };
    // A skipped advert was on screen, so its close comes before the failure callback. One that
    // failed to show sends neither shown nor closed. A doubled reward calls the same callback
    // twice for a single advert.
    const std::vector<Case> cases = {
        {"watched", AdOutcome::Watched, false, false, {"shown", "reward", "closed"}},
        {"reward after the close", AdOutcome::Watched, true, false, {"shown", "closed", "reward"}},
        {"reward twice", AdOutcome::Watched, false, true, {"shown", "reward", "reward", "closed"}},
        {"skipped", AdOutcome::Skipped, false, false, {"shown", "closed", "failed"}},
        {"failed to show", AdOutcome::Failed, false, false, {"failed to show", "failed"}},
    };
    Platform::Host host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adverts& adverts = Adverts::Instance();
        // The listeners of the previous row hold references to that row's heard, which is gone by
        // now. They have to be dropped before anything can send a notice again.
        adverts.Reset();
        std::vector<std::string> heard;
        const std::pair<AdNotice, const char*> notices[] = {{AdNotice::Shown, "shown"}, {AdNotice::Closed, "closed"},
                                                            {AdNotice::LoadFailed, "load failed"}, {AdNotice::FailedToShow, "failed to show"}};
        // Every notice is heard for both kinds. A notice sent for the wrong kind would then appear
        // as an "interstitial" entry and break the comparison.
        for (const auto& [notice, word] : notices) {
            // The init capture copies the pointer to the word under its own name, because a
            // structured binding cannot be captured directly before C++20.
            adverts.Subscribe(AdKind::Rewarded, notice, [&heard, word = word] { heard.push_back(word); });
            adverts.Subscribe(AdKind::Interstitial, notice, [&heard, word = word] { heard.push_back(std::string("interstitial ") + word); });
        }
        adverts.SetAvailable(true);
        adverts.SetRewardAfterClose(c.rewardAfterClose);
        adverts.SetDoubledReward(c.doubled);
        adverts.ScriptNext(c.outcome, 2);
        // This form of ShowRewarded takes separate reward and failure callbacks instead of one
        // that receives the outcome.
        ASSERT_TRUE(adverts.ShowRewarded("vl_A", [&] { heard.push_back("reward"); }, [&] { heard.push_back("failed"); }));
        EXPECT_TRUE(heard.empty()) << "nothing inside the call";
        EXPECT_TRUE(adverts.Playing());
        host.RunFrames(2);
        EXPECT_EQ(heard, c.heard);
        EXPECT_FALSE(adverts.Playing());
    }
}

// A load failure comes apart from any request; it ends an advert of its kind that plays, which
// then never pays, and leaves the other kind's alone.
TEST_F(AdvertsServiceTest, ALoadFailureEndsOnlyAnAdvertOfItsKind) {
    using Platform::AdKind;
    using Platform::AdNotice;
    Platform::Host host;
    Adverts& adverts = Adverts::Instance();
    std::vector<std::string> heard;
    adverts.Subscribe(AdKind::Rewarded, AdNotice::LoadFailed, [&] { heard.push_back("rewarded load failed"); });
    adverts.Subscribe(AdKind::Interstitial, AdNotice::LoadFailed, [&] { heard.push_back("interstitial load failed"); });
    adverts.SetAvailable(true);
    // Five frames leave room for both load failures, which arrive in the first and second frame,
    // before the reward would be due.
    adverts.ScriptNext(AdOutcome::Watched, 5);
    ASSERT_TRUE(adverts.ShowRewarded("vl_A", [&] { heard.push_back("reward"); }, [&] { heard.push_back("failed"); }));
    adverts.InjectLoadFailure(AdKind::Interstitial);
    host.RunFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"interstitial load failed"}));
    EXPECT_TRUE(adverts.Playing());
    adverts.InjectLoadFailure(AdKind::Rewarded);
    host.RunFrames(1);
    // The notice to listeners goes out first, then the failure callback of the advert that was
    // ended.
    EXPECT_EQ(heard, (std::vector<std::string>{"interstitial load failed", "rewarded load failed", "failed"}));
    EXPECT_FALSE(adverts.Playing());
    // Ten more frames pass the fifth one, where the scripted Watched would have come due, so a
    // leftover countdown would show up here.
    host.RunFrames(10);
    EXPECT_EQ(heard.size(), 3u) << "no reward later";
}

// With a player the advert waits for it: Finish ends the advert with the player's outcome at the
// next step; unsubscribed listeners hear nothing.
TEST_F(AdvertsServiceTest, APlayerEndsItsAdvertAndLeftSubscribersHearNothing) {
    using Platform::AdKind;
    using Platform::AdNotice;
    Platform::Host host;
    Adverts& adverts = Adverts::Instance();
    int played = 0, closed = 0;
    const int id = adverts.Subscribe(AdKind::Rewarded, AdNotice::Closed, [&] { ++closed; });
    // The player is called inside ShowRewarded: played is already 1 before any frame runs.
    adverts.SetPlayer([&](AdKind kind, const std::string& placement) {
        EXPECT_EQ(kind, AdKind::Rewarded);
        EXPECT_EQ(placement, "vl_A");
        ++played;
    });
    adverts.SetAvailable(true);
    EXPECT_FALSE(adverts.Finish(AdOutcome::Watched)) << "nothing plays";
    ASSERT_TRUE(adverts.ShowRewarded("vl_A", Record()));
    EXPECT_EQ(played, 1);
    // Without a player the unscripted advert would end after one frame; with one set, no number of
    // frames ends it.
    host.RunFrames(600);
    EXPECT_TRUE(outcomes.empty()) << "it waits for its player";
    // Finish only notes the outcome and returns true because an advert plays. The callback and the
    // close notice wait for the next frame.
    EXPECT_TRUE(adverts.Finish(AdOutcome::Skipped));
    EXPECT_TRUE(outcomes.empty());
    host.RunFrames(1);
    EXPECT_EQ(outcomes, (std::vector<AdOutcome>{AdOutcome::Skipped}));
    EXPECT_EQ(closed, 1);
    adverts.Unsubscribe(id);
    EXPECT_EQ(adverts.Subscribers(), 0u);
    ASSERT_TRUE(adverts.ShowRewarded("vl_A", Record()));
    // This second advert ends as well, and closed would become 2 if the removed listener were
    // still called.
    adverts.Finish(AdOutcome::Watched);
    host.RunFrames(1);
    EXPECT_EQ(closed, 1);
}

// Analytics is also shared by the process, so the test clears it before and after. Three frames
// run ahead of the event, which is why the event carries frame 3.
TEST(AnalyticsTest, RecordsNameParametersAndFrame) {
    Platform::Analytics& analytics = Platform::Analytics::Instance();
    analytics.Clear();
    Platform::Host host;
    host.RunFrames(3);
    analytics.TrackCustomEvent("vl_X", {"1", "two"});
    ASSERT_EQ(analytics.Count(), 1u);
    EXPECT_EQ(analytics.Events()[0].name, "vl_X");
    EXPECT_EQ(analytics.Events()[0].parameters, (std::vector<std::string>{"1", "two"}));
    EXPECT_EQ(analytics.Events()[0].frame, 3);
    analytics.Clear();
}

} // namespace

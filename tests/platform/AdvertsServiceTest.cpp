// The device's advert service without the game: unavailable by default, scripted outcomes in
// order, never answered inside the call, delivered by the host's frames.
#include "platform/Adverts.h"
#include "platform/Analytics.h"
#include "platform/Host.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Platform::AdOutcome;
using Platform::Adverts;

namespace {

class AdvertsServiceTest : public ::testing::Test {
protected:
    void SetUp() override { Adverts::Instance().Reset(); }
    void TearDown() override { Adverts::Instance().Reset(); }
    std::vector<AdOutcome> outcomes;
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
    adverts.Step();
    EXPECT_TRUE(outcomes.empty());
    ASSERT_EQ(adverts.Calls().size(), 4u);
    EXPECT_EQ(adverts.Calls()[1].what, "ShowRewarded");
    EXPECT_EQ(adverts.Calls()[1].placement, "vl_A");
    EXPECT_EQ(adverts.Count("ShowInterstitial"), 1u);
}

TEST_F(AdvertsServiceTest, ScriptedOutcomesArriveInOrderAfterTheirFrames) {
    Platform::Host host;
    Adverts& adverts = Adverts::Instance();
    adverts.SetAvailable(true);
    adverts.ScriptNext(AdOutcome::Skipped, 2);
    adverts.ScriptNext(AdOutcome::Failed, 1);
    ASSERT_TRUE(adverts.ShowRewarded("vl_A", Record()));
    EXPECT_FALSE(adverts.ShowRewarded("vl_B", Record())) << "one advert at a time";
    EXPECT_FALSE(adverts.IsRewardedReady("vl_B"));
    EXPECT_FALSE(adverts.IsInterstitialReady()) << "nothing is ready while an advert plays";
    host.RunFrames(1);
    EXPECT_TRUE(outcomes.empty());
    host.RunFrames(1);
    EXPECT_EQ(outcomes, (std::vector<AdOutcome>{AdOutcome::Skipped}));
    ASSERT_TRUE(adverts.ShowRewarded("vl_B", Record()));
    host.RunFrames(1);
    ASSERT_TRUE(adverts.ShowRewarded("vl_C", Record())); // the default: watched after one frame
    host.RunFrames(1);
    EXPECT_EQ(outcomes, (std::vector<AdOutcome>{AdOutcome::Skipped, AdOutcome::Failed, AdOutcome::Watched}));
    EXPECT_EQ(adverts.Pending(), 0u);
    EXPECT_EQ(adverts.Calls()[0].frame, 0);
}

TEST_F(AdvertsServiceTest, AnOutcomeMayAskForTheNextAdvert) {
    Platform::Host host;
    Adverts& adverts = Adverts::Instance();
    adverts.SetAvailable(true);
    adverts.ShowRewarded("vl_A", [&](AdOutcome o) {
        outcomes.push_back(o);
        adverts.ShowRewarded("vl_B", Record());
    });
    host.RunFrames(1);
    EXPECT_EQ(outcomes.size(), 1u);
    host.RunFrames(1);
    EXPECT_EQ(outcomes.size(), 2u);
}

// A host that boots again in the same process (a restart) gets its outcomes too, also when it
// lives where the old one did.
TEST_F(AdvertsServiceTest, ASecondHostDeliversOutcomesToo) {
    Adverts& adverts = Adverts::Instance();
    adverts.SetAvailable(true);
    for (int round = 0; round < 3; ++round) {
        auto host = std::make_unique<Platform::Host>();
        adverts.ShowRewarded("vl_A", Record());
        host->RunFrames(1);
        EXPECT_EQ(outcomes.size(), static_cast<size_t>(round + 1));
    }
}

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

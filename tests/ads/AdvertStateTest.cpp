// The advert state on the running game and the device's scripted advert service behind it:
// removal, tickets, a ready advert's outcomes and their delay, nothing ready, and the analytics.
#include "AdsFixture.h"

#include "ads/ADSdkWrapper.h"
#include "ads/AdInterstitialComponent.h"
#include "blocks/values/WrapCounter.h"
#include "blocks/rewards/RewardHelper.h"
#include "core/Global.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;
using Platform::AdOutcome;

namespace {

class AdvertStateTest : public AdsTest::AdsFixture {
protected:
    // The placement the device should be given for Ask: the short name, an underscore and the
    // event name Ask uses.
    std::string Placement() const { return Global::Instance()->GameShortenedName() + "_GetSpeedUpItemReward"; }
};

TEST_F(AdvertStateTest, AnAdvertNotReadyIsNotARemovalAndGrantsNothing) {
    EXPECT_TRUE(AdComponentSystem::IsAdEnable()) << "no advert ready still prices the reward in adverts";
    // With nothing removed and no ticket held, doActionIfAdRemoved makes no difference: both
    // values end at the readiness question.
    for (bool doActionIfAdRemoved : {true, false}) {
        SCOPED_TRACE(doActionIfAdRemoved);
        EXPECT_FALSE(Ask(doActionIfAdRemoved));
        game.RunFrames(5);
        EXPECT_EQ(successes + failures, 0);
    }
    // One readiness question for each of the two requests, and no attempt to show anything.
    EXPECT_EQ(Platform::Adverts::Instance().Count("IsRewardedReady"), 2u);
    EXPECT_EQ(Platform::Adverts::Instance().Count("ShowRewarded"), 0u);
    Platform::Adverts::Instance().SetAvailable(true);
    Platform::Adverts::Instance().ScriptNext(AdOutcome::Skipped, 1);
    Ask();
    game.RunFrames(1);
    EXPECT_EQ(Platform::Adverts::Instance().Calls().back().placement, Placement()) << "the advert's placement";
    // The skipped advert above ran the failure callback, so the counter is cleared before the
    // removal checks.
    failures = 0;

    Platform::Adverts::Instance().SetAvailable(true);
    EXPECT_TRUE(AdComponentSystem::IsAdEnable());
    ad->isRemoveAll = true;
    EXPECT_FALSE(AdComponentSystem::IsAdEnable()) << "only the removal of all adverts makes them free";
    Platform::Adverts::Instance().SetAvailable(false);
    // Readiness plays no part in the answer: it stays false with adverts available and without.
    EXPECT_FALSE(AdComponentSystem::IsAdEnable());
    EXPECT_TRUE(Ask());
    EXPECT_EQ(successes, 1) << "removed: granted at once, no advert needed";

    // This comes last because ad, and the tickets component under it, must not be used once the
    // state is disposed.
    ad->Dispose();
    EXPECT_TRUE(AdComponentSystem::IsAdEnable()) << "without an advert state nothing is removed";
}

// No advert is made available in this test, so each success counted here must come from the
// removal or the ticket.
TEST_F(AdvertStateTest, RemovedAdvertsOrATicketGrantAtOnceOnlyWhenAsked) {
    ad->isRemoveAll = true;
    EXPECT_TRUE(Ask());
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(Ask(false)) << "without doActionIfAdRemoved the advert itself is asked for";
    EXPECT_EQ(successes, 1);

    ad->isRemoveAll = false;
    // Removal is switched off first, because a removed advert pays without spending the ticket and
    // the count would stay at 1.
    AdTicketComponentSystem::AddAdTicket(*tickets, 1);
    EXPECT_TRUE(Ask());
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(tickets->count, 0);
    EXPECT_FALSE(Ask()) << "the ticket is spent";
    EXPECT_EQ(successes, 2);
    // The refused requests got as far as the device service, which records each call made to it.
    EXPECT_TRUE(Platform::Adverts::Instance().Calls().size() >= 1u);
}

// The delay is counted in frames. For the skipped case with delay 3, two frames leave both
// counters at 0 and the third runs the failure callback. With delay 1 the first run is of zero
// frames, and the single frame after it delivers the reward.
TEST_F(AdvertStateTest, AReadyAdvertRunsItsOutcomeAfterItsDelay) {
    Platform::Adverts& adverts = Platform::Adverts::Instance();
    adverts.SetAvailable(true);
    struct Case {
        AdOutcome outcome;
        int delay;
        int successes, failures;
    };
    // A failure to show reaches the caller through the same callback as a skip, so both expect one
    // failure and no success.
    const std::vector<Case> cases = {
        {AdOutcome::Watched, 1, 1, 0}, {AdOutcome::Skipped, 3, 0, 1}, {AdOutcome::Failed, 2, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        successes = failures = 0;
        adverts.ScriptNext(c.outcome, c.delay);
        EXPECT_FALSE(Ask()) << "nothing is granted inside the call";
        EXPECT_EQ(successes + failures, 0);
        game.RunFrames(c.delay - 1);
        EXPECT_EQ(successes + failures, 0);
        game.RunFrames(1);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(adverts.Pending(), 0u);
    }
    // One show for each case: every request used up exactly one scripted outcome, which leaves the
    // script empty for the next step.
    EXPECT_EQ(adverts.Count("ShowRewarded"), 3u);
    // With the script used up, the default outcome answers.
    adverts.SetDefault(AdOutcome::Failed, 1);
    successes = failures = 0;
    Ask();
    game.RunFrames(1);
    EXPECT_EQ(failures, 1);
}

TEST_F(AdvertStateTest, AnEmptyEventNameIsAnError) {
    Platform::Adverts::Instance().SetAvailable(true);
    // The name is checked before the device is asked anything: even with an advert ready, the
    // service's call list stays empty, without so much as a readiness question.
    EXPECT_FALSE(AdViewComponentSystem::ShowRewarded(*view, "", [this] { ++successes; }, nullptr, true));
    game.RunFrames(2);
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(Platform::Adverts::Instance().Calls().empty());
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error, "ShowRewarded eventName"), 1);
}

TEST_F(AdvertStateTest, TicketsAreCountedWithinRangeAndPaidAsRewards) {
    // 2147483647 is the largest 32-bit signed value. Adding 5 more must stay there, since wrapping
    // round would leave a negative count.
    AdTicketComponentSystem::AddAdTicket(*tickets, 2147483647);
    AdTicketComponentSystem::AddAdTicket(*tickets, 5);
    EXPECT_EQ(tickets->count, 2147483647);
    // Back to zero, so that the three tickets counted at the end can only come from the reward
    // row.
    AdTicketComponentSystem::SetAdTicket(*tickets, 0);
    EXPECT_FALSE(AdTicketComponentSystem::HasAdTicket(*tickets));
    // A table reward of type AdTicket goes through the general reward code and must end up in the
    // same ticket component that pays for adverts.
    DocReward row;
    row.Id = 1;
    row.Type = ERewardType::AdTicket;
    row.Count = 3;
    EXPECT_TRUE(RewardHelper::GetReward(*ClientSceneManagerComponentSystem::Get(1), row, 1));
    EXPECT_EQ(tickets->count, 3);
}

TEST_F(AdvertStateTest, TheNoThanksCounterStartsAgainAtItsMaximum) {
    auto* interstitial = ad->GetComponent<AdInterstitialComponent>();
    ASSERT_NE(interstitial, nullptr);
    ASSERT_TRUE(interstitial->noThanksAdInterCounterComponent) << "made on every run";
    AdInterstitialCounterComponent& counter = *interstitial->noThanksAdInterCounterComponent;
    ASSERT_NE(AdInterstitialCounterComponentSystem::Counter(counter), nullptr);
    EXPECT_EQ(AdInterstitialCounterComponentSystem::Counter(counter)->maxCount, 2) << "the table's no-thanks count";
    // The maximum itself is a value the counter holds. With a maximum of 2 the first two additions
    // give 1 and 2, the third goes back to 0 and the fourth gives 1 again.
    for (int expected : {1, 2, 0, 1}) {
        AdInterstitialCounterComponentSystem::Add(counter);
        EXPECT_EQ(AdInterstitialCounterComponentSystem::Count(counter), expected);
    }
}

TEST_F(AdvertStateTest, AnalyticsEventsCarryTheShortNameAndTheirParameters) {
    ADSdkWrapper::TrackCustomEvent("GetSpeedUpItem");
    ADSdkWrapper::TrackCustomEvent("MergeLevelUp", {"4", "4"});
    const auto& events = Platform::Analytics::Instance().Events();
    // The list was cleared before the boot, so a size of two also shows that booting tracked no
    // events of its own.
    ASSERT_EQ(events.size(), 2u);
    const std::string prefix = Global::Instance()->GameShortenedName() + "_";
    EXPECT_EQ(events[0].name, prefix + "GetSpeedUpItem");
    EXPECT_TRUE(events[0].parameters.empty());
    EXPECT_EQ(events[1].name, prefix + "MergeLevelUp");
    EXPECT_EQ(events[1].parameters, (std::vector<std::string>{"4", "4"}));
}

} // namespace

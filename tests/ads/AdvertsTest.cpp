// The rewarded-advert entry on the running game: its steps in order (name, removal, ticket,
// ready advert, notice), the placement, what an advert in play does to the game's time, and the
// device's notices however they come.
#include "AdsFixture.h"

#include "ads/ADSdkWrapper.h"
#include "ads/AdInterstitialComponent.h"
#include "blocks/values/WrapCounter.h"
#include "core/Global.h"
#include "core/KivTask.h"
#include "platform/Log.h"
#include "platform/RatingPrompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quarvel;
using Platform::AdKind;
using Platform::AdOutcome;

namespace {

class AdvertsTest : public AdsTest::AdsFixture {};

KivTask<> SetWhenWaited(Ref<ScaleTimerComponent> clock, int64_t ms, bool* done) {
    co_await ScaleTimerComponentSystem::WaitAsync(clock, ms);
    *done = true;
}

// Each request as the player meets it: what the call returns, whether it paid before returning,
// whether an advert was asked of the device, and what is left of three tickets.
TEST_F(AdvertsTest, EachRequestTakesTheFirstStepThatApplies) {
    struct Case {
        const char* name;
        bool removed, ticketsHeld, ready, doActionIfAdRemoved;
        bool result, paidAtOnce, advertShown, notice;
        int ticketsLeft;
    };
    const std::vector<Case> cases = {
        {"removed, allowed", true, false, true, true, true, true, false, false, 0},
        {"removed with tickets: none spent", true, true, true, true, true, true, false, false, 3},
        {"removed, not allowed: the advert itself", true, false, true, false, false, false, true, false, 0},
        {"three tickets: one spent", false, true, true, true, true, true, false, false, 2},
        {"tickets, not allowed: none spent, advert", false, true, true, false, false, false, true, false, 3},
        {"tickets, not allowed, none ready: notice", false, true, false, false, false, false, false, true, 3},
        {"ready: paid later", false, false, true, true, false, false, true, false, 0},
        {"not ready: notice", false, false, false, true, false, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIComponentSystem::HideWindow(Windows(), &UIAdNotReady::StaticType());
        successes = failures = 0;
        ad->isRemoveAll = c.removed;
        AdTicketComponentSystem::SetAdTicket(*tickets, c.ticketsHeld ? 3 : 0);
        Adverts().SetAvailable(c.ready);
        const size_t shown = Adverts().Count("ShowRewarded");
        EXPECT_EQ(Ask(c.doActionIfAdRemoved), c.result);
        EXPECT_EQ(successes, c.paidAtOnce ? 1 : 0);
        EXPECT_EQ(Adverts().Count("ShowRewarded") - shown, c.advertShown ? 1u : 0u);
        game.RunFrames(1);
        EXPECT_EQ(NoticeShown(), c.notice);
        EXPECT_EQ(tickets->count, c.ticketsLeft);
        game.RunFrames(2);
        EXPECT_EQ(successes, c.paidAtOnce || c.advertShown ? 1 : 0) << "a watched advert pays on its reward";
        EXPECT_EQ(failures, 0);
    }
}

TEST_F(AdvertsTest, AnEmptyEventNameIsOneErrorAndNothingElse) {
    Adverts().SetAvailable(true);
    AdTicketComponentSystem::SetAdTicket(*tickets, 3);
    const int errors = game.Log().Count(Platform::LogLevel::Error);
    EXPECT_FALSE(AdViewComponentSystem::ShowRewarded(*view, "", [this] { ++successes; }, nullptr, true));
    game.RunFrames(3);
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(Adverts().Calls().empty());
    EXPECT_EQ(tickets->count, 3);
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), errors + 1);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error, "ShowRewarded eventName 不可为空"), 1);
}

// The notice closes 2000 ms of unscaled time after it first opened, however often it is asked for.
TEST_F(AdvertsTest, TheNotReadyNoticeGoesTwoSecondsAfterItFirstOpened) {
    for (bool askAgain : {false, true}) {
        SCOPED_TRACE(askAgain);
        EXPECT_FALSE(Ask());
        game.RunFrames(1);
        ASSERT_TRUE(NoticeShown());
        const int64_t opened = UnscaledNow();
        if (askAgain) {
            game.RunFrames(60);
            EXPECT_FALSE(Ask());
        }
        while (NoticeShown() && UnscaledNow() - opened < 3000) game.RunFrames(1);
        EXPECT_FALSE(NoticeShown());
        EXPECT_NEAR(static_cast<double>(UnscaledNow() - opened), 2000, 20);
        EXPECT_EQ(successes, 0);
    }
}

TEST_F(AdvertsTest, ThePlacementIsTheShortNameAnUnderscoreAndTheEventName) {
    Global::Instance()->gameShortenedName = "abcde";
    Adverts().SetAvailable(true);
    AdViewComponentSystem::ShowRewarded(*view, "EventName_12", nullptr, nullptr, true);
    ASSERT_EQ(Adverts().Count("ShowRewarded"), 1u);
    EXPECT_EQ(Adverts().Calls().back().placement, "abcde_EventName_12");
    EXPECT_EQ(Adverts().Calls().back().placement.size(), 18u);
    ADSdkWrapper::TrackCustomEvent("MergeLevelUp", {"4", "4"});
    ADSdkWrapper::LevelTotalEvent();
    const auto& events = Platform::Analytics::Instance().Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "abcde_MergeLevelUp");
    EXPECT_EQ(events[0].parameters, (std::vector<std::string>{"4", "4"}));
    EXPECT_FALSE(events[1].custom) << "the service's own level-total event";
}

// From the shown notice to the closed one the game stands still: no timer fires, no update runs.
TEST_F(AdvertsTest, WhileAnAdvertPlaysTheGameStandsStill) {
    Adverts().SetAvailable(true);
    Adverts().ScriptNext(AdOutcome::Watched, 30);
    bool waited = false;
    SetWhenWaited(TimeScaleComponent::Instance->UnscaleTimerComponent, 100, &waited).Coroutine();
    Ask();
    game.RunFrames(1);
    ASSERT_TRUE(Paused());
    const int64_t frozen = UnscaledNow();
    game.RunFrames(28);
    EXPECT_EQ(UnscaledNow(), frozen);
    EXPECT_FALSE(waited) << "no timer fires";
    EXPECT_EQ(successes, 0);
    game.RunFrames(1);
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(Paused());
    game.RunFrames(8);
    EXPECT_TRUE(waited);
    EXPECT_GT(UnscaledNow(), frozen);
}

// However the device reports the reward, it pays once; a skip or a failure pays nothing. Every
// ending resumes the game.
TEST_F(AdvertsTest, AWatchedAdvertPaysOnceAndEveryEndingResumes) {
    struct Case {
        const char* name;
        AdOutcome outcome;
        bool rewardAfterClose, doubled;
        int paid;
    };
    const std::vector<Case> cases = {
        {"reward before the close", AdOutcome::Watched, false, false, 1},
        {"reward after the close", AdOutcome::Watched, true, false, 1},
        {"reward twice", AdOutcome::Watched, false, true, 1},
        {"reward twice, after the close", AdOutcome::Watched, true, true, 1},
        {"skipped", AdOutcome::Skipped, false, false, 0},
        {"failed to show", AdOutcome::Failed, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        successes = failures = 0;
        Adverts().SetAvailable(true);
        Adverts().SetRewardAfterClose(c.rewardAfterClose);
        Adverts().SetDoubledReward(c.doubled);
        Adverts().ScriptNext(c.outcome, 3);
        EXPECT_FALSE(Ask());
        game.RunFrames(1);
        EXPECT_EQ(Paused(), c.outcome != AdOutcome::Failed) << "shown, except a failure to show";
        game.RunFrames(2);
        EXPECT_EQ(successes, c.paid);
        EXPECT_FALSE(Paused());
        EXPECT_FALSE(view->rewardedInProgress);
        game.RunFrames(5);
        EXPECT_EQ(successes, c.paid);
    }
}

// A load failure ends only an advert of its kind that was asked for and not ended; it pays
// nothing. With none in progress it is logged and changes nothing, also under the other kind's
// advert.
TEST_F(AdvertsTest, ALoadFailureEndsOnlyAnAdvertOfItsKindInProgress) {
    Adverts().SetAvailable(true);
    Adverts().ScriptNext(AdOutcome::Watched, 10);
    Ask();
    game.RunFrames(1);
    ASSERT_TRUE(Paused());
    Adverts().InjectLoadFailure(AdKind::Interstitial);
    game.RunFrames(1);
    EXPECT_TRUE(Paused()) << "the other kind's failure leaves the rewarded advert playing";
    EXPECT_TRUE(view->rewardedInProgress);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Info, "failed to load in the background"), 1);

    Adverts().InjectLoadFailure(AdKind::Rewarded);
    game.RunFrames(1);
    EXPECT_FALSE(Paused()) << "its own kind ends it like a failed show";
    EXPECT_FALSE(view->rewardedInProgress);
    game.RunFrames(10);
    EXPECT_EQ(successes, 0);

    // Asked for, not yet shown: ended too, and a reward that still comes pays nothing.
    Adverts().ScriptNext(AdOutcome::Failed, 5);
    Ask();
    auto armed = view->rewardArmed;
    Adverts().InjectLoadFailure(AdKind::Rewarded);
    game.RunFrames(1);
    EXPECT_FALSE(view->rewardedInProgress);
    ASSERT_TRUE(armed);
    EXPECT_FALSE(*armed) << "disarmed";

    // None in progress: only logged, the game goes on as it was.
    TimeScaleComponentSystem::Pause(*TimeScaleComponent::Instance);
    Adverts().InjectLoadFailure(AdKind::Rewarded);
    game.RunFrames(1);
    EXPECT_TRUE(Paused()) << "a stray load failure does not resume a pause it did not make";
    TimeScaleComponentSystem::Restart(*TimeScaleComponent::Instance);
    EXPECT_EQ(successes, 0);
}

TEST_F(AdvertsTest, InterstitialsPauseAndResumeTooAndTheRatingPromptIsRecorded) {
    auto* counter = AdInterstitialCounterComponentSystem::Counter(*ad->GetComponent<AdInterstitialComponent>()->noThanksAdInterCounterComponent);
    ASSERT_NE(counter, nullptr);
    counter->currentCount = 2;
    EXPECT_FALSE(AdViewComponentSystem::ShowInterstitial(*view)) << "none ready";
    Adverts().SetAvailable(true);
    Adverts().ScriptNext(AdOutcome::Skipped, 3);
    EXPECT_TRUE(AdViewComponentSystem::ShowInterstitial(*view));
    game.RunFrames(1);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(counter->currentCount, 0) << "an advert shown resets the no-thanks counter";
    counter->currentCount = 2;
    game.RunFrames(2);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(counter->currentCount, 0) << "and so does its end";

    Platform::RatingPrompt::Instance().Clear();
    AdViewComponentSystem::ShowRate(*view);
    EXPECT_EQ(Platform::RatingPrompt::Instance().Openings().size(), 1u);
}

// A second boot in the same process hears each notice once: the old view left the service.
TEST_F(AdvertsTest, ASecondBootHearsEachNoticeOnce) {
    EXPECT_EQ(Adverts().Subscribers(), 8u);
    ASSERT_TRUE(game.Restart());
    for (int i = 0; i < 300 && !game.Finished(); ++i) game.RunFrames(1);
    Bind();
    EXPECT_EQ(Adverts().Subscribers(), 8u);
    Adverts().SetAvailable(true);
    Adverts().ScriptNext(AdOutcome::Watched, 2);
    Ask();
    game.RunFrames(2);
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(Paused());
    game.Shutdown();
    EXPECT_EQ(Adverts().Subscribers(), 0u) << "the view unsubscribed when it was disposed";
}

} // namespace

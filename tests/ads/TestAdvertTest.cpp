// The test advert a front end plays: 3 s of the host's time while the game's clocks stand still,
// Close before that skips; and the flag that picks the outcome of unattended runs.
#include "AdsFixture.h"

#include "app/Boot.h"
#include "platform/Node.h"
#include "platform/PointerRouter.h"
#include "platform/TestAdvert.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Quarvel;
using Platform::AdOutcome;

namespace {

// Runs the test advert on the booted game's host. Ask requests an advert, and the base's success
// and failure counts tell how it ended.
class TestAdvertTest : public AdsTest::AdsFixture {
protected:
    void SetUp() override {
        // The base comes first, because the advert is built on the running game's host.
        AdsFixture::SetUp();
        Adverts().SetAvailable(true);
        advert = std::make_unique<Platform::TestAdvert>(game.Host(), Adverts());
    }
    void TearDown() override {
        // Released before the base tears down the game, since the advert was built on that game's
        // host.
        advert.reset();
        AdsFixture::TearDown();
    }
    // Gives null both for a missing panel and for one that is merely inactive, so tests can ask
    // whether it is open. Call advert->Panel() to tell the two apart.
    Platform::Node* Panel() const { return advert->Panel() != nullptr && advert->Panel()->ActiveSelf() ? advert->Panel() : nullptr; }

    std::unique_ptr<Platform::TestAdvert> advert;
};

TEST_F(TestAdvertTest, ItPlaysThreeSecondsOfHostTimeWhileTheGameStandsStill) {
    // The request cannot succeed at once: the result arrives only when the advert has ended.
    EXPECT_FALSE(Ask());
    ASSERT_NE(Panel(), nullptr) << "the panel opens with the advert";
    EXPECT_EQ(advert->Heading(), "advert playing (3 s): press Close to skip");
    // Taken before the first frame, so the measured span covers the advert from its start.
    const double start = game.Host().Time();
    game.RunFrames(1);
    ASSERT_TRUE(Paused());
    const int64_t frozen = UnscaledNow();
    // With the frame above, 61 frames at 60 a second have passed: about 1.98 s remain, shown as 2.
    game.RunFrames(60);
    EXPECT_EQ(advert->SecondsLeft(), 2);
    EXPECT_EQ(UnscaledNow(), frozen) << "the game's clocks stand still";
    while (Panel() != nullptr && game.Host().Time() - start < 5) game.RunFrames(1);
    // The loop gives up after 5 s, so a panel that stays open fails here and does not hang the
    // run. The tolerance is a little more than one frame of 1/60 s.
    EXPECT_NEAR(game.Host().Time() - start, 3.0, 0.02);
    game.RunFrames(1);
    EXPECT_EQ(successes, 1) << "watched to the end";
    EXPECT_FALSE(Paused());
    // Asks the advert itself, because the helper would also give null for a panel that is only
    // hidden.
    EXPECT_EQ(advert->Panel(), nullptr) << "the panel is gone";
}

TEST_F(TestAdvertTest, CloseAtOneSecondSkips) {
    EXPECT_FALSE(Ask());
    game.RunFrames(60);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(advert->SecondsLeft(), 2);
    Platform::Node* close = Panel()->Find("Close");
    ASSERT_NE(close, nullptr);
    // A press through the pointer router, not a direct call, so it also proves that nothing covers
    // the button.
    ASSERT_TRUE(game.Host().Pointers().Press(close).Clicked()) << "the panel's Close lies above every window";
    EXPECT_EQ(Panel(), nullptr);
    // The panel closes within the press; the outcome and the end of the pause get these frames to
    // arrive.
    game.RunFrames(2);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(Paused());
    // 240 frames are 4 s, past the moment at which the full advert would have ended, so a
    // countdown still running would pay here.
    game.RunFrames(240);
    EXPECT_EQ(successes, 0) << "a skipped advert never pays";
}

// Over a window the panel takes every touch: the window's buttons are out of reach.
TEST_F(TestAdvertTest, ThePanelCoversTheWindows) {
    // The window is started first and not awaited, so the panel has to open on top of something
    // already there.
    UIComponentSystem::ShowWindow<UIAdNotReady>(Ref<UIComponent>(Windows())).Coroutine();
    Ask();
    game.RunFrames(1);
    ASSERT_NE(Panel(), nullptr);
    const Platform::Vec2 centre = game.Host().Pointers().ScreenPointOf(*Panel()->Find("Close"));
    EXPECT_EQ(game.Host().Pointers().TopmostAt(centre), Panel()->Find("Close"));
    // A point away from Close: the backdrop has to catch it, or the touch would fall through to
    // the window.
    const Platform::Vec2 corner{5, 5};
    EXPECT_EQ(game.Host().Pointers().TopmostAt(corner), Panel()->Find("Backdrop"));
}

// Unattended runs: --adverts picks every outcome, or none is ever ready; without it a front end
// plays the test advert and a headless run has none.
TEST(AdvertsFlagTest, TheFlagPicksTheOutcomeOfEveryAdvert) {
    // An empty status means that the flags parse and the run goes on. The outcome is compared only
    // where adverts are available without the test advert; in the other rows it is a filler.
    struct Case {
        std::vector<const char*> args;
        std::optional<int> status;
        bool frontEnd;
        bool available, testAdvert;
        AdOutcome outcome;
    };
    const std::vector<Case> cases = {
        {{}, std::nullopt, false, false, false, AdOutcome::Watched},
        {{}, std::nullopt, true, true, true, AdOutcome::Watched},
        {{"--adverts", "watch"}, std::nullopt, true, true, false, AdOutcome::Watched},
        {{"--adverts", "skip"}, std::nullopt, false, true, false, AdOutcome::Skipped},
        {{"--adverts", "fail"}, std::nullopt, false, true, false, AdOutcome::Failed},
        {{"--adverts", "none"}, std::nullopt, true, false, false, AdOutcome::Watched},
        {{"--adverts", "later"}, 2, false, false, false, AdOutcome::Watched},
        {{"--adverts"}, 2, false, false, false, AdOutcome::Watched},
    };
    for (const Case& c : cases) {
        // The first argument is the program's name, as in main, so the flags start at index 1.
        std::vector<const char*> argv{"vorlane"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string shown = c.frontEnd ? "front end" : "headless";
        for (const char* a : c.args) shown += std::string(" ") + a;
        SCOPED_TRACE(shown);
        Vorlane::BootOptions options;
        EXPECT_EQ(Vorlane::ParseFlags(static_cast<int>(argv.size()), argv.data(), options), c.status);
        // A refused flag ends the row: the options are not fit to set up adverts with.
        if (c.status) continue;
        Platform::Host host;
        std::unique_ptr<Platform::TestAdvert> advert = Vorlane::SetUpAdverts(host, options, c.frontEnd);
        Platform::Adverts& adverts = Platform::Adverts::Instance();
        EXPECT_EQ(adverts.Available(), c.available);
        EXPECT_EQ(advert != nullptr, c.testAdvert);
        // Nothing to play when no advert is available, and the test advert has its own tests
        // above.
        if (!c.available || c.testAdvert) continue;
        std::vector<AdOutcome> outcomes;
        ASSERT_TRUE(adverts.ShowRewarded("vl_A", [&](AdOutcome o) { outcomes.push_back(o); }));
        // At 60 frames a second the 180th frame completes 3 s, so 179 frames must give no outcome
        // and one more must give exactly one.
        host.RunFrames(179);
        EXPECT_TRUE(outcomes.empty()) << "3 s, as the test advert";
        host.RunFrames(1);
        EXPECT_EQ(outcomes, (std::vector<AdOutcome>{c.outcome}));
        advert.reset();
        // Adverts is one shared instance, so the row's scripted outcome must not reach the next.
        adverts.Reset();
    }
    // Rows that leave the loop body early skip the reset inside it; this one covers them before
    // other tests run.
    Platform::Adverts::Instance().Reset();
}

} // namespace

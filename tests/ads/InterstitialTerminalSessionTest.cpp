// A player at the terminal meets the interstitial pacing: the tip counts down, the rest break pays
// what it shows, the test advert plays, and the count starts again.
#include "ads/AdComponent.h"
#include "ads/AdInterstitialComponent.h"
#include "ads/AdInterstitialLoopComponent.h"
#include "app/Boot.h"
#include "blocks/values/NumericHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "platform/Adverts.h"
#include "platform/TestAdvert.h"
#include "support/TerminalGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

using namespace Quarvel;

namespace {

// Drives the interstitial pacing through typed terminal commands and judges it by the printed
// screen, the recorded advert calls and the live loop component. Each test calls Start first,
// which boots the game with the chosen advert option and opens the gate; the count towards the tip
// runs from there. Waits then stop just short of a due moment and step over it, so a change of
// pace shows up as a tip that is early or late. The advert service is one shared instance, so it
// is reset before the boot and again after shutdown.
class InterstitialTerminalSessionTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    void Start(std::optional<Vorlane::BootOptions::Adverts> adverts) {
        Platform::Adverts::Instance().Reset();
        // The existing hook is copied out before it is replaced, so that the new one can run it
        // first. Calling game.beforeBoot inside the lambda would call the lambda itself.
        auto makeFront = game.beforeBoot;
        game.beforeBoot = [this, makeFront, adverts](Platform::Host& host) {
            makeFront(host);
            Vorlane::BootOptions options;
            options.adverts = adverts;
            advert = Vorlane::SetUpAdverts(host, options, true);
        };
        ASSERT_TRUE(TerminalGame::Start());
        AdInterstitialComponent* interstitial = AdComponentSystem::GetAdInterstitial(*AdComponent::Instance);
        ASSERT_NE(interstitial, nullptr);
        ASSERT_TRUE(AdInterstitialComponentSystem::Activate(*interstitial, 3)) << "the gate opened";
    }
    void TearDown() override {
        // The advert was set up from the host in the boot hook, so it is released before the game
        // shuts down.
        front.reset();
        advert.reset();
        game.Shutdown();
        Platform::Adverts::Instance().Reset();
    }
    // Plays `seconds`, touching the car every 25 s as a player at work would; the last screen.
    std::string Touching(int seconds) {
        std::string screen;
        // 175 gives seven rounds of 25 s; 60 would give 25, 25 and 10. Staying under 30 s between
        // touches keeps the count at its normal pace.
        for (int played = 0; played < seconds; played += 25) {
            Do("speed up the car");
            screen = Do("wait " + std::to_string(std::min(25, seconds - played)));
        }
        return screen;
    }
    static double Money() { return NumericHelper::GetMoney(*ClientSceneManagerComponentSystem::Get(1)); }

    std::unique_ptr<Platform::TestAdvert> advert;
};

TEST_F(InterstitialTerminalSessionTest, TheTipThenTheBreakPaysWhatItShowsThenTheAdvertThenTheCountAgain) {
    Start(Vorlane::BootOptions::Adverts::Watch);
    // The full count is 180 s, so 175 s must still be without a tip and the next 5 s bring it up
    // with its countdown at 3.
    std::string screen = Touching(175);
    EXPECT_EQ(screen.find("UI_AdInterstitialTip"), std::string::npos) << screen;
    screen = Do("wait 5");
    ASSERT_NE(screen.find("Normal: UI_AdInterstitialTip\n  An advert is coming up\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("  countdown 3\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("  progress "), std::string::npos) << screen;
    screen = Do("wait 3");
    EXPECT_EQ(screen.find("UI_AdInterstitialTip"), std::string::npos) << screen;
    const size_t rest = screen.find("Other: UI_Rest\n  Take a break!\n  $ ");
    ASSERT_NE(rest, std::string::npos) << screen;
    // The search starts at the rest window, so an earlier "$ " on the screen is not taken. Adding
    // 2 skips the sign and the space, and the number runs to the end of its line: "$ 1500" gives
    // 1500.
    const size_t amountAt = screen.find("$ ", rest) + 2;
    const double shown = std::stod(screen.substr(amountAt, screen.find('\n', amountAt) - amountAt));
    EXPECT_EQ(Platform::Adverts::Instance().Count("ShowInterstitial"), 0u);

    // Idle income would raise the balance too, so it stops before the balance is read; only then
    // can the rise equal the claim exactly.
    game.StopIdlePayments();
    const double before = Money();
    screen = Do("Claim");
    EXPECT_DOUBLE_EQ(Money(), before + shown) << "the money rises by the amount shown";
    EXPECT_EQ(screen.find("UI_Rest"), std::string::npos) << screen;
    EXPECT_EQ(Platform::Adverts::Instance().Count("ShowInterstitial"), 1u) << "one interstitial";
    Do("wait 3.1"); // the advert plays its three seconds, watched
    AdInterstitialLoopComponent* loop = AdInterstitialLoopComponentSystem::Current();
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->spawnTimer->hasTimer) << "the count starts again";

    // The new count began when the advert ended, shortly before the 3.1 s wait was over, so 175 s
    // is again too short and 5 s more is enough.
    screen = Touching(175);
    EXPECT_EQ(screen.find("UI_AdInterstitialTip"), std::string::npos) << screen;
    screen = Do("wait 5");
    EXPECT_NE(screen.find("Normal: UI_AdInterstitialTip\n"), std::string::npos) << "the next tip\n" << screen;
    EXPECT_EQ(Platform::Adverts::Instance().Count("ShowInterstitial"), 1u);
}

TEST_F(InterstitialTerminalSessionTest, TheTestAdvertPlaysAfterTheBreakAndCloseEndsIt) {
    Start(std::nullopt);
    Touching(175);
    Do("wait 5");
    std::string screen = Do("wait 3");
    ASSERT_NE(screen.find("Other: UI_Rest\n"), std::string::npos) << screen;
    // Nothing is claimed here: five seconds take the break to its own end, and the short wait
    // after it lets the advert reach the screen.
    Do("wait 5");
    screen = Do("wait 0.1");
    ASSERT_NE(screen.find("advert playing"), std::string::npos) << "the break ended by itself\n" << screen;
    AdInterstitialLoopComponent* loop = AdInterstitialLoopComponentSystem::Current();
    ASSERT_NE(loop, nullptr);
    EXPECT_FALSE(loop->spawnTimer->hasTimer) << "no count while the advert plays";
    screen = Do("Close");
    EXPECT_EQ(screen.find("advert playing"), std::string::npos) << screen;
    EXPECT_TRUE(loop->spawnTimer->hasTimer);
    // The full 180000 ms shows a new count, not the old one resumed.
    EXPECT_EQ(loop->spawnTimer->restTime, 180000) << "in full";
}

TEST_F(InterstitialTerminalSessionTest, UntouchedTheTipComesSooner) {
    Start(Vorlane::BootOptions::Adverts::Watch);
    // 30 s at the normal pace, then three seconds a tick: 150 s more take 50.
    std::string screen = Do("wait 79");
    EXPECT_EQ(screen.find("UI_AdInterstitialTip"), std::string::npos) << screen;
    // 30 s and 50 s make 80 s. The first wait ends at 79 s and this one at 80.5 s, so the two
    // enclose the due moment.
    screen = Do("wait 1.5");
    EXPECT_NE(screen.find("Normal: UI_AdInterstitialTip\n"), std::string::npos) << screen;
}

TEST_F(InterstitialTerminalSessionTest, WithoutAdvertsTheBreakStillPaysAndTheCountStartsAgain) {
    Start(Vorlane::BootOptions::Adverts::None);
    Touching(175);
    Do("wait 5");
    std::string screen = Do("wait 3");
    ASSERT_NE(screen.find("Other: UI_Rest\n"), std::string::npos) << screen;
    const double before = Money();
    screen = Do("wait 5");
    EXPECT_EQ(screen.find("UI_Rest"), std::string::npos) << "the break ends by itself\n" << screen;
    // Idle income still runs in this test, so a rise is checked and not an exact amount.
    EXPECT_GT(Money(), before);
    EXPECT_EQ(screen.find("advert playing"), std::string::npos) << screen;
    AdInterstitialLoopComponent* loop = AdInterstitialLoopComponentSystem::Current();
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->spawnTimer->hasTimer) << "no advert, and still the count starts again";
    // The break ended somewhere inside the last wait, so part of the new count may be gone; the
    // limit leaves room for that.
    EXPECT_GT(loop->spawnTimer->restTime, 170000);
}

} // namespace

// A player at the terminal claims the fuel window's petrol offer through watched adverts, sees its
// cool-down and claims, and a removal for days holds interstitials off across a restart.
#include "StoreFixture.h"

#include "ads/AdInterstitialComponent.h"
#include "app/Boot.h"
#include "blocks/values/NumericHelper.h"
#include "core/CurrentScenesComponent.h"
#include "platform/Adverts.h"
#include "platform/Clock.h"
#include "platform/TestAdvert.h"
#include "stages/ChapterComponent.h"
#include "support/TerminalGame.h"
#include "world/PetrolComponent.h"
#include "world/window/UIMain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Quarvel;

namespace {

// Plays through typed commands and mostly judges by the printed screen, reaching into the
// components only for what the screen does not show exactly. Adverts are watched to their end, so
// a press on an offer leads to its reward without a further command.
class StoreTerminalSessionTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    void SetUp() override { Start(); }
    void Start() {
        Platform::Adverts::Instance().Reset();
        auto makeFront = game.beforeBoot;
        // Runs the hook that was there before and then sets up the adverts on the same host, all
        // before the game boots.
        game.beforeBoot = [this, makeFront](Platform::Host& host) {
            makeFront(host);
            Vorlane::BootOptions options;
            options.adverts = Vorlane::BootOptions::Adverts::Watch;
            advert = Vorlane::SetUpAdverts(host, options, true);
        };
        ASSERT_TRUE(TerminalGame::Start());
        EntityScene& client = *ClientSceneManagerComponentSystem::Get(1);
        // The features are activated directly, so no test has to play its way to the store. This
        // is repeated on every Start, also after a restart within a test.
        AdInterstitialComponentSystem::Activate(*AdComponentSystem::GetAdInterstitial(*AdComponent::Instance), 1000);
        EntityScene& current = *CurrentScenesComponentSystem::CurrentScene(client);
        auto* chapters = current.GetComponent<ChapterComponent>();
        ASSERT_NE(chapters, nullptr);
        ChapterComponentSystem::Activate(*chapters, 1000);
        InGameStoreComponentSystem::Activate(*client.GetComponent<InGameStoreComponent>(), 1000);
        // Two frames let the activations take effect before the first command is typed.
        game.RunFrames(2);
    }
    void TearDown() override {
        front.reset();
        advert.reset();
        game.Shutdown();
        Platform::Adverts::Instance().Reset();
    }
    // The number of the control with this caption in the window's part of the screen.
    static std::string Control(const std::string& screen, const std::string& window, const std::string& caption) {
        const size_t from = screen.find(": " + window + "\n");
        const size_t end = from == std::string::npos ? std::string::npos : screen.find("\n", from + 1);
        for (size_t at = end; at != std::string::npos && at + 1 < screen.size(); at = screen.find('\n', at + 1)) {
            const size_t line = at + 1;
            if (screen.compare(line, 2, "  ") != 0) break;
            const size_t paren = screen.find(") ", line);
            const size_t eol = screen.find('\n', line);
            // The search for ") " may run into a later line; comparing it with the line's end
            // keeps a plain text line from borrowing the next control.
            if (paren != std::string::npos && paren < eol && screen.substr(paren + 2, eol - paren - 2) == caption)
                return screen.substr(line + 2, paren - line - 2);
        }
        // Marks the test as failed without stopping it. The "0" only gives Press something to
        // type.
        ADD_FAILURE() << "no \"" << caption << "\" in " << window << "\n" << screen;
        return "0";
    }
    // The number is read from the screen passed in, so hand over the latest one: numbers shift
    // when controls appear or go. The result is the screen after the press.
    std::string Press(const std::string& screen, const std::string& window, const std::string& caption) {
        return Do("press " + Control(screen, window, caption));
    }
    static int32_t Gems() { return NumericHelper::GetGem(*CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1))); }
    std::unique_ptr<Platform::TestAdvert> advert;
};

TEST_F(StoreTerminalSessionTest, TheNoAdsButtonShowsOnceTheStoreOpensAndGoesAtTheRefreshAfterARemoval) {
    std::string screen = Do("wait 1");
    EXPECT_EQ(Count(screen, ") No ads\n"), 1) << screen;
    // Applied on the component itself, which does not make the main screen refresh. That is why
    // the button is still there a second later and goes only with the refresh called below.
    ASSERT_TRUE(RemoveAllAdsForDaysComponentSystem::ApplyRemoval(*RemoveAdComponentSystem::ForDays(ClientSceneManagerComponentSystem::Get(1))));
    screen = Do("wait 1");
    EXPECT_EQ(Count(screen, ") No ads\n"), 1) << "the main screen has not refreshed yet\n" << screen;
    UIMainSystem::Refresh(*UIMainSystem::Find(*ClientSceneManagerComponentSystem::Get(1)));
    screen = Do("wait 1");
    // Searches for the bare words this time, so the caption may not be left anywhere on the
    // screen, with a number or without.
    EXPECT_EQ(Count(screen, "No ads"), 0) << screen;
}

// Runs two claims, a removal and a restart in one go. The cool-down and the removal are timed side
// by side, because they treat the time the game is closed differently.
TEST_F(StoreTerminalSessionTest, ThePetrolOfferCoolsDownAndARemovalForDaysHoldsAcrossARestart) {
    // This and the 21 below are control numbers on the present screen; a control added before them
    // would shift them.
    std::string screen = Do("press 20"); // the fuel bar's "+"
    screen = Do("wait 1");
    ASSERT_NE(screen.find("Normal: UI_GetGas\n  Get fuel\n  First claim today: double\n  double 10\n  21) Watch 3/3\n"), std::string::npos)
        << screen;
    Do("press 21");
    screen = Do("wait 4"); // the advert plays 3 s, the game's clocks stand still meanwhile
    // The first claim of the day pays double: 5 before it and 10 from it make 15.
    EXPECT_NE(screen.find("fuel 15/5"), std::string::npos) << screen;
    EXPECT_NE(screen.find("  double 5\n  time 04:59\n"), std::string::npos) << "no claim while it cools down\n" << screen;
    EXPECT_NE(screen.find("Other: UI_GetGasItem\n  Fuel received\n  Fuel +10\n  "), std::string::npos) << screen;
    Press(screen, "UI_GetGasItem", "Claim"); // by its caption: the quest bar has a claim button too
    // The cool-down lasts five minutes, and these 300 s take the offer from 04:59 past its end.
    screen = Do("wait 300");
    ASSERT_NE(screen.find("21) Watch 2/3"), std::string::npos) << "the open window follows the cool-down's end\n" << screen;
    Do("press 21");
    screen = Do("wait 4");
    // The second claim of the same day pays the single amount.
    EXPECT_NE(screen.find("Fuel +5\n"), std::string::npos) << screen;
    PetrolTradeAdItem& offer = *PetrolTradeComponentSystem::Offer(ClientSceneManagerComponentSystem::Get(1));
    // Despite its name the field holds the claims still left: 3 at first and 1 after two claims.
    EXPECT_EQ(offer.claimedRewardTimes, 1) << "1/3 left";
    EXPECT_NE(screen.find("  time 04:59\n"), std::string::npos) << screen;
    // Kept as a number before the long wait, as the base for the checks before and after the
    // restart.
    const int64_t coolDown = PetrolTradeAdItemSystem::GetRestTime(offer);

    // A removal for days, as a purchase would apply it: no interstitial comes due.
    ASSERT_TRUE(RemoveAllAdsForDaysComponentSystem::ApplyRemoval(*RemoveAdComponentSystem::ForDays(ClientSceneManagerComponentSystem::Get(1))));
    const int64_t removal = RemoveAdComponentSystem::ForDays(ClientSceneManagerComponentSystem::Get(1))->actionTimer->restTime;
    // Four minutes in which no interstitial may show. The offer's timer has to lose exactly these
    // 240000 ms meanwhile, so the removal does not disturb it.
    screen = Do("wait 240");
    EXPECT_EQ(screen.find("UI_AdInterstitialTip"), std::string::npos) << screen;
    EXPECT_EQ(Platform::Adverts::Instance().Count("ShowInterstitial"), 0u);
    EXPECT_EQ(PetrolTradeAdItemSystem::GetRestTime(offer), coolDown - 240000);

    Do("quit");
    front.reset();
    advert.reset();
    game.Shutdown();
    // An hour passes on the device clock while no game runs.
    Platform::Clock::Advance(3600 * 1000);
    Start();
    EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
    // Fetched again, since the offer used above went away with the old game.
    PetrolTradeAdItem& back = *PetrolTradeComponentSystem::Offer(client);
    EXPECT_EQ(back.claimedRewardTimes, 1);
    // Less than a minute of cool-down was left at the quit. Had the closed hour counted, it would
    // be over; instead the same rest is expected, give or take a second.
    EXPECT_NEAR(static_cast<double>(PetrolTradeAdItemSystem::GetRestTime(back)), static_cast<double>(coolDown - 240000), 1000)
        << "the cool-down goes on where it stood";
    const int64_t left = RemoveAdComponentSystem::ForDays(client)->actionTimer->restTime;
    // The removal runs on the device's time: it has lost both the four minutes played and the hour
    // closed.
    EXPECT_NEAR(static_cast<double>(left), static_cast<double>(removal - 240000 - 3600000), 1000) << "the removal has an hour less";
    EXPECT_FALSE(AdComponentSystem::IsInterstitialAdEnable(*AdComponent::Instance));
}

} // namespace

namespace {

// Walks from the gem bar's pop-up to the store page and back. The claims build on each other: the
// pop-up uses the first of the five gem claims, so the store page opens at 4/5 and already cooling
// down.
TEST_F(StoreTerminalSessionTest, ThePlusWatchesForGemsAndTheNoAdsButtonLeadsIntoTheStoreAndBack) {
    std::string screen = Do("wait 1");
    const int32_t gems = Gems();
    screen = Press(screen, "UI_CurrencyBar", "+"); // the gem bar's, the first of the two
    screen = Do("wait 1");
    ASSERT_NE(screen.find("PopUp: UI_GetGem\n  Free gems\n  Watch an advert for 20 gems?\n"), std::string::npos) << screen;
    Press(screen, "UI_GetGem", "Watch");
    screen = Do("wait 4"); // the advert plays 3 s
    EXPECT_EQ(Gems(), gems + 20);
    EXPECT_EQ(screen.find("UI_GetGem"), std::string::npos) << "closed after the claim\n" << screen;
    // Two plus buttons stood in the bar before; the one left belongs to the fuel.
    EXPECT_EQ(Count(screen, ") +\n"), 1) << "the gem bar's + hides while the offer cools down\n" << screen;

    // The no-ads button, through the transition, onto the store page.
    Press(screen, "UI_Main", "No ads");
    // Three seconds cover the transition, after which the store has taken the place of the main
    // screen.
    screen = Do("wait 3");
    ASSERT_NE(screen.find("Normal: UI_InGameStore\n"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Normal: UI_Main"), std::string::npos) << screen;
    // The last digit is left open, as a few seconds have gone by since the claim: 04:50 to 04:59
    // would all do.
    EXPECT_NE(screen.find("  Remove ads\n  Gems\n  gems 20\n  time 04:5"), std::string::npos) << screen;
    EXPECT_NE(screen.find(") Watch 4/5\n  Fuel\n  double 10\n  origin 5\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find(") Watch 3/3\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find(") Shop [on]"), std::string::npos) << "the bottom sheet on its shop tab\n" << screen;

    GemTradeAdItem& offer = *GemTradeComponentSystem::Offer(ClientSceneManagerComponentSystem::Get(1));
    // Read before the second claim, to tell a lengthened cool-down from one that merely starts
    // over.
    const int64_t coolDown = GemTradeAdItemSystem::GetRestTime(offer);
    Press(screen, "UI_InGameStore", "Watch 4/5");
    screen = Do("wait 4");
    EXPECT_EQ(Gems(), gems + 40);
    EXPECT_NE(screen.find(") Watch 3/5\n"), std::string::npos) << screen;
    EXPECT_GT(GemTradeAdItemSystem::GetRestTime(offer), coolDown) << "a claim while it cools down lengthens it";
    // Some 4:55 left and five minutes more give about 9:55; a timer started anew would show no
    // more than 05:00.
    EXPECT_NE(screen.find("  time 09:5"), std::string::npos) << screen;

    // The petrol row pays at once; its pop-up shows what was paid.
    const int32_t fuel = PetrolComponentSystem::GetMy(*ClientSceneManagerComponentSystem::Get(1))->count;
    Press(screen, "UI_InGameStore", "Watch 3/3");
    screen = Do("wait 4");
    EXPECT_EQ(PetrolComponentSystem::GetMy(*ClientSceneManagerComponentSystem::Get(1))->count, fuel + 10);
    ASSERT_NE(screen.find("Other: UI_GetGasItem\n  Fuel received\n  Fuel +10\n"), std::string::npos) << screen;
    // With the doubled claim used, the row goes back to the single amount of 5.
    EXPECT_NE(screen.find("  fuel 5\n"), std::string::npos) << "the day's first claim is made\n" << screen;
    Press(screen, "UI_GetGasItem", "Claim");
    screen = Do("wait 1");
    EXPECT_EQ(screen.find("UI_GetGasItem"), std::string::npos) << screen;
    EXPECT_EQ(PetrolComponentSystem::GetMy(*ClientSceneManagerComponentSystem::Get(1))->count, fuel + 10);

    // A removal for days shows its time left on the removal page.
    Do("RemoveAdForDays");
    screen = Do("wait 1");
    // One second into a removal of three days the display has already dropped to the minute below.
    EXPECT_NE(screen.find("  Remove ads\n  02D 23H 59M\n"), std::string::npos) << screen;

    // Back to the idle world.
    Press(screen, "UI_InGameStore", "Back");
    screen = Do("wait 3");
    // The return is complete only when the store is gone, both idle windows are back, the main one
    // is not covered and the loading window has closed.
    EXPECT_EQ(screen.find("UI_InGameStore"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Normal: UI_Main\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Normal: UI_Merge\n"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("UI_Main (covered)"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("UI_GameLoading"), std::string::npos) << screen;
}

TEST_F(StoreTerminalSessionTest, ThePermanentRemovalHidesTheRemovalPageAtOnce) {
    std::string screen = Do("wait 1");
    Press(screen, "UI_Main", "No ads");
    screen = Do("wait 3");
    ASSERT_NE(screen.find("  Remove ads\n  Gems\n"), std::string::npos) << screen;
    // Unlike the main screen's button, the open store page follows the removal without a refresh
    // called by the test.
    Do("RemoveAdPermanently");
    screen = Do("wait 1");
    EXPECT_EQ(screen.find("Remove ads"), std::string::npos) << screen;
    // The window itself stays open; only its removal part is gone.
    EXPECT_NE(screen.find("Normal: UI_InGameStore\n  "), std::string::npos) << screen;
    // Goes to the front end directly, because Do hands back the screen and not whether the command
    // was accepted.
    const TerminalFrontEnd::Result again = front->Execute("RemoveAdPermanently");
    EXPECT_FALSE(again.ok) << "refused the second time";
}

} // namespace

// A player at the terminal claims the fuel window's petrol offer through watched adverts, sees its
// cool-down and claims, and a removal for days holds interstitials off across a restart.
#include "StoreFixture.h"

#include "ads/AdInterstitialComponent.h"
#include "app/Boot.h"
#include "core/CurrentScenesComponent.h"
#include "platform/Adverts.h"
#include "platform/Clock.h"
#include "platform/TestAdvert.h"
#include "stages/ChapterComponent.h"
#include "support/TerminalGame.h"
#include "world/window/UIMain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Quarvel;

namespace {

class StoreTerminalSessionTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    void SetUp() override { Start(); }
    void Start() {
        Platform::Adverts::Instance().Reset();
        auto makeFront = game.beforeBoot;
        game.beforeBoot = [this, makeFront](Platform::Host& host) {
            makeFront(host);
            Vorlane::BootOptions options;
            options.adverts = Vorlane::BootOptions::Adverts::Watch;
            advert = Vorlane::SetUpAdverts(host, options, true);
        };
        ASSERT_TRUE(TerminalGame::Start());
        EntityScene& client = *ClientSceneManagerComponentSystem::Get(1);
        AdInterstitialComponentSystem::Activate(*AdComponentSystem::GetAdInterstitial(*AdComponent::Instance), 1000);
        EntityScene& current = *CurrentScenesComponentSystem::CurrentScene(client);
        auto* chapters = current.GetComponent<ChapterComponent>();
        ASSERT_NE(chapters, nullptr);
        ChapterComponentSystem::Activate(*chapters, 1000);
        InGameStoreComponentSystem::Activate(*client.GetComponent<InGameStoreComponent>(), 1000);
        game.RunFrames(2);
    }
    void TearDown() override {
        front.reset();
        advert.reset();
        game.Shutdown();
        Platform::Adverts::Instance().Reset();
    }
    std::string Do(const std::string& line) {
        const TerminalFrontEnd::Result result = front->Execute(line);
        EXPECT_TRUE(result.ok) << line << ": " << result.why;
        return front->Screen();
    }
    std::unique_ptr<Platform::TestAdvert> advert;
};

TEST_F(StoreTerminalSessionTest, TheNoAdsButtonShowsOnceTheStoreOpensAndGoesAtTheRefreshAfterARemoval) {
    std::string screen = Do("wait 1");
    EXPECT_EQ(Count(screen, ") No ads\n"), 1) << screen;
    ASSERT_TRUE(RemoveAllAdsForDaysComponentSystem::ApplyRemoval(*RemoveAdComponentSystem::ForDays(ClientSceneManagerComponentSystem::Get(1))));
    screen = Do("wait 1");
    EXPECT_EQ(Count(screen, ") No ads\n"), 1) << "the main screen has not refreshed yet\n" << screen;
    UIMainSystem::Refresh(*UIMainSystem::Find(*ClientSceneManagerComponentSystem::Get(1)));
    screen = Do("wait 1");
    EXPECT_EQ(Count(screen, "No ads"), 0) << screen;
}

TEST_F(StoreTerminalSessionTest, ThePetrolOfferCoolsDownAndARemovalForDaysHoldsAcrossARestart) {
    std::string screen = Do("press 20"); // the fuel bar's "+"
    screen = Do("wait 1");
    ASSERT_NE(screen.find("Normal: UI_GetGas\n  Get fuel\n  First claim today: double\n  double 10\n  21) Watch 3/3\n"), std::string::npos)
        << screen;
    Do("press 21");
    screen = Do("wait 4"); // the advert plays 3 s, the game's clocks stand still meanwhile
    EXPECT_NE(screen.find("fuel 15/5"), std::string::npos) << screen;
    EXPECT_NE(screen.find("  double 5\n  time 04:59\n"), std::string::npos) << "no claim while it cools down\n" << screen;
    EXPECT_NE(screen.find("Other: UI_GetGasItem\n  Fuel received\n  Fuel +10\n  23) Claim\n"), std::string::npos) << screen;
    Do("press 23");
    screen = Do("wait 300");
    ASSERT_NE(screen.find("21) Watch 2/3"), std::string::npos) << "the open window follows the cool-down's end\n" << screen;
    Do("press 21");
    screen = Do("wait 4");
    EXPECT_NE(screen.find("Fuel +5\n"), std::string::npos) << screen;
    PetrolTradeAdItem& offer = *PetrolTradeComponentSystem::Offer(ClientSceneManagerComponentSystem::Get(1));
    EXPECT_EQ(offer.claimedRewardTimes, 1) << "1/3 left";
    EXPECT_NE(screen.find("  time 04:59\n"), std::string::npos) << screen;
    const int64_t coolDown = PetrolTradeAdItemSystem::GetRestTime(offer);

    // A removal for days, as a purchase would apply it: no interstitial comes due.
    ASSERT_TRUE(RemoveAllAdsForDaysComponentSystem::ApplyRemoval(*RemoveAdComponentSystem::ForDays(ClientSceneManagerComponentSystem::Get(1))));
    const int64_t removal = RemoveAdComponentSystem::ForDays(ClientSceneManagerComponentSystem::Get(1))->actionTimer->restTime;
    screen = Do("wait 240");
    EXPECT_EQ(screen.find("UI_AdInterstitialTip"), std::string::npos) << screen;
    EXPECT_EQ(Platform::Adverts::Instance().Count("ShowInterstitial"), 0u);
    EXPECT_EQ(PetrolTradeAdItemSystem::GetRestTime(offer), coolDown - 240000);

    Do("quit");
    front.reset();
    advert.reset();
    game.Shutdown();
    Platform::Clock::Advance(3600 * 1000);
    Start();
    EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
    PetrolTradeAdItem& back = *PetrolTradeComponentSystem::Offer(client);
    EXPECT_EQ(back.claimedRewardTimes, 1);
    EXPECT_NEAR(static_cast<double>(PetrolTradeAdItemSystem::GetRestTime(back)), static_cast<double>(coolDown - 240000), 1000)
        << "the cool-down goes on where it stood";
    const int64_t left = RemoveAdComponentSystem::ForDays(client)->actionTimer->restTime;
    EXPECT_NEAR(static_cast<double>(left), static_cast<double>(removal - 240000 - 3600000), 1000) << "the removal has an hour less";
    EXPECT_FALSE(AdComponentSystem::IsInterstitialAdEnable(*AdComponent::Instance));
}

} // namespace

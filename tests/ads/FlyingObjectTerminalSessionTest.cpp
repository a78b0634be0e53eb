// A player at the terminal catches a flying gift chest, opens its box and watches the advert for
// the bigger reward; the next chest comes an interval later.
#include "ads/FlyingObjectComponent.h"
#include "app/Boot.h"
#include "blocks/values/NumericHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/RandomGenerator.h"
#include "platform/Adverts.h"
#include "platform/TestAdvert.h"
#include "support/TerminalGame.h"
#include "tables/NumberUnitConversion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Quarvel;

namespace {

class FlyingObjectTerminalSessionTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    void SetUp() override {
        Platform::Adverts::Instance().Reset();
        // The hook already in place is copied and called first, so the advert setup is added to
        // what it makes instead of replacing it. The advert has to be set up inside the hook
        // because that is where the host is available before the boot.
        auto makeFront = game.beforeBoot;
        game.beforeBoot = [this, makeFront](Platform::Host& host) {
            makeFront(host);
            Vorlane::BootOptions options;
            options.adverts = Vorlane::BootOptions::Adverts::Watch;
            advert = Vorlane::SetUpAdverts(host, options, true);
        };
        ASSERT_TRUE(TerminalGame::Start());
        // Seeded after the boot, so the draws made while booting do not shift the ones made during
        // the session.
        RandomGenerator::SetSeed(5);
    }
    void TearDown() override {
        // The advert was set up on the game's host, so it is released before the game shuts down.
        // The advert singleton outlives the test and is reset on both sides of it, which keeps one
        // session's state out of the next.
        front.reset();
        advert.reset();
        game.Shutdown();
        Platform::Adverts::Instance().Reset();
    }
    static EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1)); }
    static FlyingObjectComponent& Gifts() { return *Current().GetComponent<FlyingObjectComponent>(); }

    std::unique_ptr<Platform::TestAdvert> advert;
};

TEST_F(FlyingObjectTerminalSessionTest, ACaughtChestsBoxPaysItsAdvertAmountAndTheNextChestFollowsAnIntervalLater) {
    // The gifts' gate opens with a sum of 3 of the car's base part levels.
    ASSERT_TRUE(FlyingObjectComponentSystem::Activate(Gifts(), 3));
    // One money chest flies, so the shown amount is money.
    for (auto& [kind, gift] : Gifts().childDict)
        if (kind != static_cast<int32_t>(EFlyingObjectType::NormalChest)) gift->actionTimer->hasTimer = true;
    // The other gifts now count as busy, so the draw can only take NormalChest. The first wait
    // uses up the interval and the extra second gives the chest time to show on the screen.
    std::string screen = Do("wait 120");
    screen = Do("wait 1");
    ASSERT_NE(screen.find("gift chest"), std::string::npos) << screen;
    Do("gift chest");
    screen = Do("wait 1");
    ASSERT_NE(screen.find("gift box"), std::string::npos) << screen;
    Do("gift box");
    screen = Do("wait 1");
    ASSERT_NE(screen.find("Gift Box"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Open it for a reward!"), std::string::npos) << screen;
    EXPECT_NE(screen.find("No thanks"), std::string::npos) << screen;
    FlyingObject& chest = *FlyingObjectComponentSystem::GetChild(Gifts(), EFlyingObjectType::NormalChest);
    const size_t watch = screen.find("Watch ");
    ASSERT_NE(watch, std::string::npos) << screen;
    // The whole button line becomes the command sent later. If it is the last line, find returns
    // npos and substr simply stops at the end of the text.
    const std::string watchLine = screen.substr(watch, screen.find('\n', watch) - watch);
    // The amount is formatted in units before the search, because the button shows a shortened
    // number and not the raw value.
    EXPECT_NE(watchLine.find(NumberUnitConversion::ToUnit(FlyingObjectSystem::GetRewardValue(chest), 1000, 3)), std::string::npos)
        << "the advert amount on the button\n" << screen;
    // Read before the advert is started. Idle income keeps arriving during the claim, so the later
    // comparison allows eight seconds of income plus 1 either way.
    const double before = NumericHelper::GetMoney(Current());
    const double income = NumericHelper::GetPerSecondIncome(Current());
    Do(watchLine);
    screen = Do("wait 3");
    EXPECT_EQ(screen.find("Open it for a reward!"), std::string::npos) << "closed\n" << screen;
    // The advert amount, less the idle income of the seconds the claim took.
    EXPECT_NEAR(NumericHelper::GetMoney(Current()) - before, FlyingObjectSystem::GetRewardValue(chest), income * 8 + 1);
    // The two waits bracket the next appearance: the chest is still absent after the first and has
    // to be there after four more seconds.
    screen = Do("wait 118");
    EXPECT_EQ(screen.find("gift chest"), std::string::npos) << screen;
    screen = Do("wait 4");
    EXPECT_NE(screen.find("gift chest"), std::string::npos) << "the next chest\n" << screen;
}

} // namespace

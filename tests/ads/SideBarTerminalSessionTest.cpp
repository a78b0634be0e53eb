// A player at the terminal takes the side-bar boosts: a free double income at once, an advert for
// the next one, and a take that runs on after a restart with the time it had left.
#include "ads/SideBarAdComponent.h"
#include "app/Boot.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "platform/Adverts.h"
#include "platform/TestAdvert.h"
#include "support/TerminalGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Quarvel;

namespace {

class SideBarTerminalSessionTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    // With `watch`, as with --adverts watch: every advert is watched to its end. Without, the
    // test advert plays, with its Close.
    void Start(bool watch = true) {
        // The adverts object is shared by the whole process, so what an earlier test left in it is
        // dropped before this boot.
        Platform::Adverts::Instance().Reset();
        // The hook already set is kept and called first on the same host; putting the new one in
        // its place without that call would lose what the earlier one does.
        auto makeFront = game.beforeBoot;
        game.beforeBoot = [this, makeFront, watch](Platform::Host& host) {
            makeFront(host);
            Vorlane::BootOptions options;
            if (watch) options.adverts = Vorlane::BootOptions::Adverts::Watch;
            advert = Vorlane::SetUpAdverts(host, options, true);
        };
        ASSERT_TRUE(TerminalGame::Start());
    }
    void TearDown() override {
        // The front end and the advert are let go while the game still stands, and the shared
        // adverts object is reset last, when nothing of this game is left to use it.
        front.reset();
        advert.reset();
        game.Shutdown();
        Platform::Adverts::Instance().Reset();
    }
    // Looks the boost up from the client scene on each call, so it also finds the new one after a
    // restart. A reference kept from before a shutdown would point at a boost that is gone.
    static SideBarAd& Boost(ESideBarAdType type) {
        EntityScene* current = CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1));
        return *SideBarAdComponentSystem::GetChild(*current->GetComponent<SideBarAdComponent>(), type);
    }
    // The car's base parts raised from level 0 to a sum of 3 (frame 2, engine 1), which opens
    // double income; wheels 1 makes 4, which opens auto tap.
    void ReachDoubleIncome() {
        for (const char* line : {"CreateItem 1002", "wait 1", "drag \"Frame level 2\" car", "CreateItem 2001", "wait 1",
                                 "drag \"Engine level 1\" car"})
            Do(line);
    }
    void ReachAutoTap() {
        for (const char* line : {"CreateItem 3001", "wait 1", "drag \"Wheels level 1\" car"}) Do(line);
    }
    // The cool-down runs 120 s from the take's end on the unscaled clock, which stands still
    // while the interstitials that open with the same part levels play.
    std::string WaitForTheCoolDown() {
        // Waits the 120 s in one go, then second by second for up to 20 more, and stops as soon as
        // the advert button is there. The last screen is returned either way, so the caller has to
        // check that the button came.
        std::string screen = Do("wait 120");
        for (int i = 0; i < 20 && screen.find("Double income: advert") == std::string::npos; ++i) screen = Do("wait 1");
        return screen;
    }
    // Reads the whole number after the six characters of "speed ", so "speed 42" gives 42. Without
    // a gauge on the screen it gives -1, which the test's check for a speed above 0 turns into a
    // failure.
    static int Speed(const std::string& screen) {
        const size_t at = screen.find("speed ");
        return at == std::string::npos ? -1 : std::stoi(screen.substr(at + 6));
    }
    static double Income(const std::string& screen) {
        const size_t at = screen.find("income ");
        // The number ends at the first character that cannot belong to it, so a unit written
        // behind the digits would be ignored. -1 means the screen shows no income.
        return at == std::string::npos ? -1 : std::stod(screen.substr(at + 7));
    }

    std::unique_ptr<Platform::TestAdvert> advert;
};

// Follows one boost through gate, free take, cool-down and paid take, then restarts the game in
// the middle of the paid take. Each step needs the state the one before it left, so the waits
// cannot be reordered or shortened on their own.
TEST_F(SideBarTerminalSessionTest, AFreeTakeThenAnAdvertTakeThatRunsOnAfterARestart) {
    Start();
    ReachDoubleIncome();
    std::string screen = Do("wait 1");
    EXPECT_EQ(screen.find("Double income:"), std::string::npos) << "the gate's 5 s wait\n" << screen;
    // Together with the second before it this makes 6 s, past the gate's 5 s wait.
    screen = Do("wait 5");
    ASSERT_NE(screen.find("Double income: free"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Double income: free\n  Income x2\n"), std::string::npos) << "the button's words\n" << screen;
    EXPECT_EQ(screen.find("Auto tap"), std::string::npos) << "its gate needs a sum of 4\n" << screen;
    // Taken before the press, as the base for the doubled rate. An income of 50 would have to read
    // between 99 and 101 afterwards.
    const double income = Income(screen);
    screen = Do("Double income: free");
    EXPECT_EQ(screen.find("Double income: free"), std::string::npos) << screen;
    screen = Do("wait 1");
    EXPECT_NE(screen.find("progress "), std::string::npos) << screen;
    EXPECT_NEAR(Income(screen), income * 2, 1) << "the doubled rate, rounded on screen\n" << screen;

    // With the second waited above, 61 s have passed since the press, which is beyond the end of
    // the free take.
    screen = Do("wait 60");
    EXPECT_FALSE(SideBarAdSystem::HasAction(Boost(ESideBarAdType::DoubleIncome)));
    EXPECT_EQ(screen.find("Double income:"), std::string::npos) << "cooling: no button\n" << screen;
    screen = WaitForTheCoolDown();
    ASSERT_NE(screen.find("Double income: advert"), std::string::npos) << screen;
    screen = Do("Double income: advert");
    // The advert has to be watched to its end before the take begins, so the check comes a few
    // seconds after the press.
    screen = Do("wait 3");
    EXPECT_TRUE(SideBarAdSystem::HasAction(Boost(ESideBarAdType::DoubleIncome))) << screen;
    EXPECT_NE(screen.find("  Double income\n  Running\n  progress "), std::string::npos) << screen;
    Do("wait 10");
    // Copied as a number in milliseconds, because the boost and its timer go away with the
    // shutdown below.
    const int64_t left = Boost(ESideBarAdType::DoubleIncome).actionTimer->restTime;
    EXPECT_LT(left, 300000);

    Do("quit");
    front.reset();
    game.Shutdown();
    // The base class's Start is called here, since this fixture's own would wrap the boot hook a
    // second time.
    ASSERT_TRUE(TerminalGame::Start());
    EXPECT_TRUE(SideBarAdSystem::HasAction(Boost(ESideBarAdType::DoubleIncome)));
    // Two seconds of leeway cover the frames that run between the reading and the quit and during
    // the new boot.
    EXPECT_NEAR(static_cast<double>(Boost(ESideBarAdType::DoubleIncome).actionTimer->restTime), static_cast<double>(left), 2000.0);
}

// The gauge is read twice before the take, two seconds apart. Only when both readings agree can a
// later rise be put down to the automatic taps.
TEST_F(SideBarTerminalSessionTest, TheAutoTapRaisesTheSpeedGaugeAsTappingWould) {
    Start();
    ReachDoubleIncome();
    ReachAutoTap();
    std::string screen = Do("wait 6");
    ASSERT_NE(screen.find("Auto tap: free\n  Taps for you\n"), std::string::npos) << screen;
    screen = Do("wait 2");
    const int idle = Speed(screen);
    ASSERT_GT(idle, 0) << screen;
    screen = Do("wait 2");
    EXPECT_EQ(Speed(screen), idle) << "no taps, no rise\n" << screen;
    Do("Auto tap: free");
    screen = Do("wait 2");
    EXPECT_NE(screen.find("  Auto tap\n  Running\n  progress "), std::string::npos) << screen;
    // Two seconds at ten taps a second make about twenty taps, and they have to lift the gauge by
    // at least 30 over the idle reading.
    EXPECT_GE(Speed(screen), idle + 30) << "ten taps a second\n" << screen;
}

TEST_F(SideBarTerminalSessionTest, ATestAdvertClosedBeforeItsEndGivesNothing) {
    // Without watching, the advert stays on the screen with a Close control, which lets the test
    // break it off.
    Start(false);
    ReachDoubleIncome();
    Do("wait 6");
    Do("Double income: free");
    Do("wait 61");
    std::string screen = WaitForTheCoolDown();
    ASSERT_NE(screen.find("Double income: advert"), std::string::npos) << screen;
    Do("Double income: advert");
    // One second in, the advert is still playing, so the Close below comes before its end.
    screen = Do("wait 1");
    ASSERT_NE(screen.find("advert playing"), std::string::npos) << screen;
    Do("Close");
    screen = Do("wait 3");
    EXPECT_EQ(screen.find("advert playing"), std::string::npos) << screen;
    EXPECT_FALSE(SideBarAdSystem::HasAction(Boost(ESideBarAdType::DoubleIncome))) << screen;
    EXPECT_NE(screen.find("Double income: advert"), std::string::npos) << "the button stays for another try\n" << screen;

    // The second try is left to play out. It shows that the broken-off advert neither used up the
    // take nor blocked the button.
    Do("Double income: advert");
    screen = Do("wait 4");
    EXPECT_TRUE(SideBarAdSystem::HasAction(Boost(ESideBarAdType::DoubleIncome))) << screen;
    EXPECT_NE(screen.find("  Double income\n  Running\n  progress "), std::string::npos) << screen;
}

} // namespace

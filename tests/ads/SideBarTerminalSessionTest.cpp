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
    static SideBarAd& Boost(ESideBarAdType type) {
        EntityScene* current = CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1));
        return *SideBarAdComponentSystem::GetChild(*current->GetComponent<SideBarAdComponent>(), type);
    }
    // The gates opened, as a car with enough part levels would.
    static void OpenGates() {
        SideBarAdSystem::Activate(Boost(ESideBarAdType::DoubleIncome), 100);
        SideBarAdSystem::Activate(Boost(ESideBarAdType::AutoTap), 100);
    }
    static double Income(const std::string& screen) {
        const size_t at = screen.find("income ");
        return at == std::string::npos ? -1 : std::stod(screen.substr(at + 7));
    }

    std::unique_ptr<Platform::TestAdvert> advert;
};

TEST_F(SideBarTerminalSessionTest, AFreeTakeThenAnAdvertTakeThatRunsOnAfterARestart) {
    Start();
    OpenGates();
    std::string screen = Do("wait 5");
    ASSERT_NE(screen.find("Double income: free"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Auto tap: free"), std::string::npos) << screen;
    const double income = Income(screen);
    screen = Do("Double income: free");
    EXPECT_EQ(screen.find("Double income: free"), std::string::npos) << screen;
    screen = Do("wait 1");
    EXPECT_NE(screen.find("progress "), std::string::npos) << screen;
    EXPECT_DOUBLE_EQ(Income(screen), income * 2) << screen;

    screen = Do("wait 60");
    EXPECT_FALSE(SideBarAdSystem::HasAction(Boost(ESideBarAdType::DoubleIncome)));
    EXPECT_EQ(screen.find("Double income:"), std::string::npos) << "cooling: no button\n" << screen;
    screen = Do("wait 120");
    ASSERT_NE(screen.find("Double income: advert"), std::string::npos) << screen;
    screen = Do("Double income: advert");
    screen = Do("wait 3");
    EXPECT_TRUE(SideBarAdSystem::HasAction(Boost(ESideBarAdType::DoubleIncome))) << screen;
    Do("wait 10");
    const int64_t left = Boost(ESideBarAdType::DoubleIncome).actionTimer->restTime;
    EXPECT_LT(left, 300000);

    Do("quit");
    front.reset();
    game.Shutdown();
    ASSERT_TRUE(TerminalGame::Start());
    EXPECT_TRUE(SideBarAdSystem::HasAction(Boost(ESideBarAdType::DoubleIncome)));
    EXPECT_NEAR(static_cast<double>(Boost(ESideBarAdType::DoubleIncome).actionTimer->restTime), static_cast<double>(left), 2000.0);
}

} // namespace

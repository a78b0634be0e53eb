// The terminal front end on the whole game, with its own windows: the loading screen, the currency
// bar, the settings window and, after a time away, the offline-revenue notice.
#include "ads/AdComponent.h"
#include "blocks/NumericHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/LoginHelper.h"
#include "platform/Clock.h"
#include "support/HeadlessGame.h"
#include "ui/PlayerSettings.h"
#include "ui/TerminalFrontEnd.h"
#include "ui/UIComponent.h"
#include "ui/UICurrencyBar.h"
#include "ui/UINoSpace.h"
#include "ui/UISetting.h"
#include "world/OfflineRevenueComponent.h"
#include "world/PetrolComponent.h"
#include "world/UIOfflineRevenue.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using namespace Quarvel;

namespace {

EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone); }
UIComponent& Windows() { return *Client().GetComponent<UIComponent>(); }

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class TerminalGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Made before the first frame, as the executable does, so that the first window shows.
        game.beforeBoot = [this](Platform::Host& host) { front = std::make_unique<TerminalFrontEnd>(host, game.Console(), out); };
    }
    void TearDown() override { front.reset(); }

    // Boots and runs the start-up to its end.
    bool Start() {
        front.reset();
        if (!game.Boot()) return false;
        for (int i = 0; i < 600 && !game.Finished(); ++i) game.RunFrames(1);
        return game.Finished();
    }
    std::string Take() {
        std::string text = out.str();
        out.str({});
        return text;
    }
    TerminalFrontEnd::Result Run(std::string_view line) { return front->Execute(line); }
    // The number the screen gives the control whose line reads "N) label".
    std::string NumberOf(const std::string& label) {
        const std::string screen = front->Screen();
        const size_t at = screen.find(") " + label + "\n");
        if (at == std::string::npos) return "?";
        const size_t start = screen.rfind('\n', at) + 1;
        return Trimmed(screen.substr(start, screen.find(')', start) - start));
    }
    static std::string Trimmed(const std::string& text) { return text.substr(text.find_first_not_of(' ')); }
    static bool Visible(const EntityType& window) { return UIComponentSystem::IsWindowInVisible(Windows(), &window); }

    TestSupport::HeadlessGame game;
    std::ostringstream out;
    std::unique_ptr<TerminalFrontEnd> front;
};

TEST_F(TerminalGameTest, TheCurrencyBarAndTheSettingsArePlayedByNumberNameAndPath) {
    ASSERT_TRUE(Start());
    std::string printed = Take();
    const size_t loading = printed.find(": UI_Loading\n");
    const size_t bar = printed.find(": UI_CurrencyBar\n");
    ASSERT_NE(loading, std::string::npos) << printed;
    ASSERT_NE(bar, std::string::npos) << printed;
    EXPECT_LT(loading, bar) << "the loading screen shows first";
    EXPECT_NE(front->Screen().find(", money 100, gems 10, fuel 5/5\n"), std::string::npos) << front->Screen();
    // The gem count is a bare number beside an icon: the line says what it counts. "$100" says it itself.
    EXPECT_NE(front->Screen().find("\n  gems 10\n"), std::string::npos) << front->Screen();
    EXPECT_EQ(front->Screen().find("E_DiamondText"), std::string::npos) << front->Screen();
    EXPECT_NE(front->Screen().find("\n  $100\n"), std::string::npos) << front->Screen();

    // The settings button by its number.
    const std::string settings = NumberOf("Settings");
    ASSERT_TRUE(Run(settings).ok) << settings << "\n" << front->Screen();
    ASSERT_TRUE(Visible(UISetting::StaticType()));
    printed = Take();
    EXPECT_NE(printed.find(": UI_Setting\n"), std::string::npos) << printed;
    EXPECT_EQ(Count(front->Screen(), " [on]\n"), 3) << front->Screen();

    TerminalFrontEnd::Result result = Run("press Music");
    ASSERT_TRUE(result.ok) << result.why;
    EXPECT_FALSE(PlayerSettings::MusicOn());
    EXPECT_NE(Take().find(") Music [off]\n"), std::string::npos);

    // Over the settings, the no-space notice: two windows, two "Close" buttons.
    UIComponentSystem::ShowWindow<UINoSpace>(Ref<UIComponent>(Windows())).Coroutine();
    game.RunFrames(2);
    ASSERT_TRUE(Visible(UINoSpace::StaticType()));
    result = Run("press Close");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.why.starts_with("\"Close\" fits 2 controls: ")) << result.why;
    EXPECT_NE(result.why.find(") UI_Setting/Panel/ES_CloseBtn/E_CloseButton"), std::string::npos) << result.why;
    EXPECT_NE(result.why.find(") UI_NoSpace/Panel/ES_CloseBtn/E_CloseButton"), std::string::npos) << result.why;
    Take();

    ASSERT_TRUE(Run("SetMoney 5000").ok);
    printed = Take();
    EXPECT_NE(printed.find(", money 5000, "), std::string::npos) << printed;
    EXPECT_NE(printed.find("  $5K\n"), std::string::npos) << "the bar's own label: " << printed;

    // The settings lie over the notice: closed by path first, then the notice's is the one Close.
    result = Run("press UI_NoSpace/Panel/ES_CloseBtn/E_CloseButton");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.why, "press UI_NoSpace/Panel/ES_CloseBtn/E_CloseButton: blocked by UI_Setting/Panel/E_Bg/E_BottonBg");
    result = Run("press UI_Setting/Panel/ES_CloseBtn/E_CloseButton");
    ASSERT_TRUE(result.ok) << result.why;
    EXPECT_FALSE(Visible(UISetting::StaticType()));
    EXPECT_EQ(Take().find("UI_Setting"), std::string::npos);
    result = Run("press Close");
    ASSERT_TRUE(result.ok) << result.why;
    EXPECT_FALSE(Visible(UINoSpace::StaticType()));
    EXPECT_TRUE(Visible(UICurrencyBar::StaticType()));
    printed = Take();
    EXPECT_EQ(printed.find("UI_NoSpace"), std::string::npos) << printed;
    EXPECT_NE(printed.find(") Settings\n"), std::string::npos) << "no longer covered: " << printed;

    const std::string before = TerminalFrontEnd::Identity(front->Screen());
    const int64_t frame = game.Host().FrameCount();
    result = Run("99");
    EXPECT_FALSE(result.ok);
    // The main screen's controls share the screen with the bar's; how many is their templates' business.
    EXPECT_TRUE(result.why.starts_with("no control 99: 1 ")) << result.why;
    EXPECT_TRUE(result.why.ends_with(" on screen")) << result.why;
    EXPECT_EQ(game.Host().FrameCount(), frame);
    EXPECT_EQ(TerminalFrontEnd::Identity(front->Screen()), before);
    EXPECT_FALSE(PlayerSettings::MusicOn());
}

TEST_F(TerminalGameTest, TheHeaderShowsTheFuelAndTheTimeToTheNextWhileItRefills) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Run("SetGas 3").ok);
    EXPECT_NE(front->Screen().find(", fuel 3/5\n"), std::string::npos) << "no refill before the petrol is active: " << front->Screen();
    PetrolComponent& petrol = *PetrolComponentSystem::GetMy(Client());
    PetrolComponentSystem::Active(petrol);
    ASSERT_TRUE(Run("wait 1").ok);
    EXPECT_NE(front->Screen().find(", fuel 3/5 (02:59)\n"), std::string::npos) << front->Screen();
    ASSERT_TRUE(Run("SetGas 5").ok);
    EXPECT_NE(front->Screen().find(", fuel 5/5\n"), std::string::npos) << front->Screen();
}

TEST_F(TerminalGameTest, TenMinutesAwayTheOfflineNoticeShowsAndItsClaimButtonPaysByName) {
    ASSERT_TRUE(Start());
    // The gate opens at a base-level sum of 3, which a first run reaches in its first minutes.
    OfflineRevenueComponentSystem::Activate(*OfflineRevenueComponentSystem::Current(), 3);
    ASSERT_TRUE(OfflineRevenueComponentSystem::IsActivate(*OfflineRevenueComponentSystem::Current()));
    TerminalFrontEnd::RunOptions first;
    first.script = {"quit"};
    first.realTime = false;
    std::atomic<bool> stop{false};
    ASSERT_EQ(front->Run(first, stop), 0);
    ASSERT_TRUE(game.Host().HasQuit());

    Platform::Clock::Advance(10 * 60 * 1000);
    front.reset(); // before its host goes
    game.Shutdown();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Visible(UIOfflineRevenue::StaticType())) << front->Screen();
    const double amount = OfflineRevenueComponentSystem::Current()->cacheRewardValue;
    ASSERT_GT(amount, 0);
    const std::string screen = front->Screen();
    EXPECT_NE(screen.find(": UI_OfflineRevenue\n"), std::string::npos) << screen;

    // The claim's caption lies beside its button.
    EXPECT_NE(screen.find(") Claim\n"), std::string::npos) << screen;

    const double before = NumericHelper::GetMoney(Client());
    const double income = NumericHelper::GetInCome(Client());
    // No advert is ready and none is removed: the plain claim pays the plain amount, not the advert's.
    ASSERT_TRUE(AdComponentSystem::IsAdEnable());
    const double factor = 1;
    TerminalFrontEnd::RunOptions second;
    second.script = {"press Claim"};
    second.realTime = false;
    ASSERT_EQ(front->Run(second, stop), 0) << Take();
    EXPECT_FALSE(Visible(UIOfflineRevenue::StaticType()));
    EXPECT_EQ(OfflineRevenueComponentSystem::Current()->cacheRewardValue, 0);
    // The frame after the press adds a frame's idle income.
    EXPECT_NEAR(NumericHelper::GetMoney(Client()) - before, factor * amount, income);
}

} // namespace

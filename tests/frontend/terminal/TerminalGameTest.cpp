// The terminal front end on the whole game, with its own windows: the loading screen, the currency
// bar, the settings window and, after a time away, the offline-revenue notice.
#include "ads/AdComponent.h"
#include "blocks/values/NumericHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/LoginHelper.h"
#include "platform/Clock.h"
#include "support/TerminalGame.h"
#include "ui/PlayerSettings.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UINoSpace.h"
#include "ui/window/UISetting.h"
#include "world/OfflineRevenueComponent.h"
#include "world/PetrolComponent.h"
#include "world/window/UIOfflineRevenue.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>

using namespace Quarvel;

namespace {

EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone); }
UIComponent& Windows() { return *Client().GetComponent<UIComponent>(); }

class TerminalGameTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    TerminalFrontEnd::Result Run(std::string_view line) { return front->Execute(line); }
    // The number the screen gives the control whose line reads "N) label".
    std::string NumberOf(const std::string& label) {
        const std::string screen = front->Screen();
        const size_t at = screen.find(") " + label + "\n");
        if (at == std::string::npos) return "?";
        const size_t start = screen.rfind('\n', at) + 1;
        return Trimmed(screen.substr(start, screen.find(')', start) - start));
    }
    // The number of the first control whose line starts "N) start".
    std::string NumberStarting(const std::string& start) {
        const std::string screen = front->Screen();
        const size_t at = screen.find(") " + start);
        if (at == std::string::npos) return "?";
        const size_t begin = screen.rfind('\n', at) + 1;
        return Trimmed(screen.substr(begin, at - begin));
    }
    static std::string Trimmed(const std::string& text) { return text.substr(text.find_first_not_of(' ')); }
    // The lines of the window's part of the screen.
    std::string Section(const std::string& window) {
        const std::string screen = front->Screen();
        size_t at = screen.find(": " + window);
        if (at == std::string::npos) return {};
        at = screen.find('\n', at) + 1;
        size_t end = at;
        while (end < screen.size() && screen.compare(end, 2, "  ") == 0) end = screen.find('\n', end) + 1;
        return screen.substr(at, end - at);
    }
    std::string Lines(const std::vector<std::string>& script) {
        TerminalFrontEnd::RunOptions run;
        run.script = script;
        run.realTime = false;
        std::atomic<bool> stop{false};
        EXPECT_EQ(front->Run(run, stop), 0);
        return Take();
    }
    static bool Visible(const EntityType& window) { return UIComponentSystem::IsWindowInVisible(Windows(), &window); }

};

TEST_F(TerminalGameTest, TheCurrencyBarAndTheSettingsArePlayedByNumberNameAndPath) {
    ASSERT_TRUE(Start());
    std::string printed = Take();
    const size_t loading = printed.find(": UI_Loading\n");
    const size_t bar = printed.find(": UI_CurrencyBar\n");
    ASSERT_NE(loading, std::string::npos) << printed;
    ASSERT_NE(bar, std::string::npos) << printed;
    EXPECT_LT(loading, bar) << "the loading screen shows first";
    EXPECT_NE(front->Screen().find(", money 100, gems 10, fuel 5/5, tickets 0, chase -\n"), std::string::npos) << front->Screen();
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
    // The notice's Close lies under the settings: the name goes to the one a finger reaches.
    const std::string noSpace = Section("UI_NoSpace");
    const size_t close = noSpace.find(") Close\n");
    ASSERT_NE(close, std::string::npos) << front->Screen();
    const std::string notice = Trimmed(noSpace.substr(noSpace.rfind('\n', close) + 1, close - noSpace.rfind('\n', close) - 1));
    ASSERT_NE(notice, "?") << front->Screen();
    Take();

    ASSERT_TRUE(Run("SetMoney 5000").ok);
    printed = Take();
    EXPECT_NE(printed.find(", money 5000, "), std::string::npos) << printed;
    EXPECT_NE(printed.find("  $5K\n"), std::string::npos) << "the bar's own label: " << printed;

    // The settings lie over the notice: closed by path first, then the notice's is the one Close.
    result = Run("press UI_NoSpace/Panel/ES_CloseBtn/E_CloseButton");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.why, "press UI_NoSpace/Panel/ES_CloseBtn/E_CloseButton: blocked by UI_Setting/Panel/E_Bg/E_BottonBg");
    result = Run("press Close");
    ASSERT_TRUE(result.ok) << result.why;
    EXPECT_FALSE(Visible(UISetting::StaticType()));
    EXPECT_TRUE(Visible(UINoSpace::StaticType()));
    EXPECT_EQ(Take().find("UI_Setting"), std::string::npos);
    EXPECT_EQ(NumberOf("Close"), notice) << "uncovered, it keeps its number";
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
    EXPECT_TRUE(std::regex_match(result.why, std::regex("no control 99: \\d+ to \\d+ on screen"))) << result.why;

    EXPECT_EQ(game.Host().FrameCount(), frame);
    EXPECT_EQ(TerminalFrontEnd::Identity(front->Screen()), before);
    EXPECT_FALSE(PlayerSettings::MusicOn());
}

TEST_F(TerminalGameTest, TheHeaderShowsTheFuelAndTheTimeToTheNextWhileItRefills) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Run("SetGas 3").ok);
    EXPECT_NE(front->Screen().find(", fuel 3/5, tickets 0, chase -\n"), std::string::npos) << "no refill before the petrol is active: " << front->Screen();
    PetrolComponent& petrol = *PetrolComponentSystem::GetMy(Client());
    PetrolComponentSystem::Active(petrol);
    ASSERT_TRUE(Run("wait 1").ok);
    EXPECT_NE(front->Screen().find(", fuel 3/5 (02:59), tickets 0, chase -\n"), std::string::npos) << front->Screen();
    ASSERT_TRUE(Run("SetGas 5").ok);
    EXPECT_NE(front->Screen().find(", fuel 5/5, tickets 0, chase -\n"), std::string::npos) << front->Screen();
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

TEST_F(TerminalGameTest, ACellKeepsItsNumberAcrossADrawAndAMerge) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Run("CreateItem 1001").ok);
    ASSERT_TRUE(Run("CreateItem 1001").ok);
    // A cell and its part are one line, one number.
    const std::string first = NumberOf("cell 1: Frame level 1 (drag)");
    const std::string second = NumberOf("cell 2: Frame level 1 (drag)");
    const std::string third = NumberOf("cell 3: empty");
    const std::string draw = NumberStarting("draw a part: ");
    const std::string settings = NumberOf("Settings");
    for (const std::string* number : {&first, &second, &third, &draw, &settings}) ASSERT_NE(*number, "?") << front->Screen();

    // Typed from that screen in one go: the draw fills cell 3, the merge empties cell 1, and every
    // number still names what it named.
    const std::string printed = Lines({draw, "wait 1", "drag " + first + " " + second, "wait 1"});
    EXPECT_EQ(printed.find(" controls: "), std::string::npos) << printed;
    EXPECT_EQ(NumberOf("cell 1: empty"), first) << front->Screen();
    EXPECT_EQ(NumberOf("cell 2: Frame level 2 (drag)"), second) << front->Screen();
    EXPECT_EQ(NumberStarting("cell 3: "), third) << front->Screen();
    EXPECT_EQ(NumberOf("cell 3: empty"), "?") << "the draw filled it: " << front->Screen();
    EXPECT_EQ(NumberStarting("draw a part: "), draw) << front->Screen();
    EXPECT_EQ(NumberOf("Settings"), settings) << front->Screen();
    // Its part answers to the cell's number: dragged by it onto the bin it is sold.
    const TerminalFrontEnd::Result sold = Run("drag " + second + " bin");
    ASSERT_TRUE(sold.ok) << sold.why;
    EXPECT_EQ(NumberOf("cell 2: empty"), second) << front->Screen();
}

TEST_F(TerminalGameTest, ASwapAndASaleEachSayWhatHappenedInOneLine) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Run("CreateItem 1001").ok);
    ASSERT_TRUE(Run("CreateItem 3001").ok);
    Take();
    TerminalFrontEnd::Result result = Run("drag \"Frame level 1\" \"Wheels level 1\"");
    ASSERT_TRUE(result.ok) << result.why;
    std::string printed = Take();
    EXPECT_TRUE(printed.starts_with("swapped: cell 2 holds Frame level 1 now, cell 1 Wheels level 1\n== frame ")) << printed;
    EXPECT_NE(front->Screen().find(") cell 1: Wheels level 1 (drag)\n"), std::string::npos) << front->Screen();

    const double before = NumericHelper::GetMoney(Client());
    result = Run("drag \"cell 1\" bin");
    ASSERT_TRUE(result.ok) << result.why;
    printed = Take();
    std::smatch sale;
    ASSERT_TRUE(std::regex_search(printed, sale, std::regex("^sold Wheels level 1 for \\$ ([0-9.]+)\n== frame "))) << printed;
    EXPECT_GE(NumericHelper::GetMoney(Client()) - before, std::stod(sale[1].str())) << printed;
    EXPECT_NE(front->Screen().find(") cell 1: empty\n"), std::string::npos) << front->Screen();
}

TEST_F(TerminalGameTest, AGreyedMoneyButtonSaysWhyAndAPressPrintsTheReason) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Run("SetMoney 0").ok);
    EXPECT_NE(Section("UI_Merge").find(") raise income: $ 40 (disabled: not enough money)\n"), std::string::npos) << front->Screen();
    const int64_t frame = game.Host().FrameCount();
    TerminalFrontEnd::Result result = Run("raise income");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.why, "raise income is disabled: not enough money");
    EXPECT_EQ(game.Host().FrameCount(), frame) << "a refusal runs no frame";

    // Every level-up earned spent: the grey face says so, and the price shows once, on its line.
    ASSERT_TRUE(Run("SetMoney 100000").ok);
    ASSERT_TRUE(Run("IncomeLevelUpGrade 50").ok);
    const std::string merge = Section("UI_Merge");
    std::smatch line;
    ASSERT_TRUE(std::regex_search(merge, line, std::regex("\\) raise income: (\\$ [0-9.K]+) \\(disabled: no income level-up earned"))) << merge;
    EXPECT_EQ(merge.find("\n  " + line[1].str() + "\n"), std::string::npos) << "no loose price line: " << merge;
    const std::string number = NumberStarting("raise income: ");
    result = Run(number);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.why.starts_with("raise income is disabled: no income level-up earned")) << result.why;

    // Through the terminal's input the reason is printed.
    std::istringstream input("raise income\n");
    TerminalFrontEnd::RunOptions run;
    run.input = &input;
    std::atomic<bool> stop{false};
    Take();
    ASSERT_EQ(front->Run(run, stop), 0);
    EXPECT_NE(Take().find("raise income is disabled: no income level-up earned"), std::string::npos);
}

TEST_F(TerminalGameTest, ARefusedDragOrPressNamesTheControlsInThePlayersWords) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Run("CreateItem 1001").ok);
    const std::string empty = NumberOf("cell 2: empty");
    ASSERT_NE(empty, "?") << front->Screen();
    struct Case {
        std::string line;
        std::string why;
    };
    const Case cases[] = {
        {"drag UI_Merge/Panel/EG_MergeGridGroup/ES_MergeGrid2/EG_Drop 1", "drag: cell 2 is empty: nothing to drag"},
        {"drag " + empty + " \"cell 1\"", "drag: cell 2 is empty: nothing to drag"},
        {"drag bin \"cell 2\"", "drag: bin cannot be dragged"},
        {"drag \"cell 1\" Settings", "drag: Settings takes no drop"},
        {"drag \"Frame level 1\" \"draw a part\"", "drag: draw a part takes no drop"},
        {"press \"cell 1\"", "press cell 1: a cell takes no press; drag its part onto another cell, the car or the bin"},
        {"hold " + empty + " 1", "hold cell 2: a cell takes no hold; drag a part onto it"},
    };
    const int64_t frame = game.Host().FrameCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TerminalFrontEnd::Result result = Run(c.line);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.why, c.why);
        EXPECT_EQ(result.why.find("UI_Merge/"), std::string::npos);
    }
    EXPECT_EQ(game.Host().FrameCount(), frame);
}

} // namespace

// A player at the terminal with test adverts watched: the car's parts open the wheel, the day's
// five spins are taken (the first free, the rest for an advert), each paid as it starts, the
// window closes itself after the last, and at a base sum of 28 the rating prompt is answered.
#include "app/Boot.h"
#include "blocks/values/NumericHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "guides/LuckyTurntable.h"
#include "guides/TurntableComponent.h"
#include "platform/Adverts.h"
#include "platform/RatingPrompt.h"
#include "platform/TestAdvert.h"
#include "support/TerminalGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

using namespace Quarvel;

namespace {

// Plays one continuous session through typed commands and reads the result back mostly as text,
// with money and the day's spin count taken from the game itself. SetUp clears the advert and
// rating singletons, hooks the watched adverts in before boot and starts the game; TearDown
// releases what was hooked in before shutting down. The single test builds on itself: the parts
// fitted first open the wheel, the spins use up the day, and the last part raises the same car's
// sum for the rating. Steps can't be reordered without changing the expected numbers.
class TurntableSessionTest : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    void SetUp() override {
        Platform::Adverts::Instance().Reset();
        Platform::RatingPrompt::Instance().Clear();
        // The earlier hook is copied and called first, because assigning a new one would otherwise
        // drop the setup it does.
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
        // Released before the shutdown, since the advert was set up on the game's host.
        front.reset();
        advert.reset();
        game.Shutdown();
        Platform::Adverts::Instance().Reset();
        Platform::RatingPrompt::Instance().Clear();
    }
    static bool Has(const std::string& screen, const std::string& part) { return screen.find(part) != std::string::npos; }
    // The window's part of the screen.
    static std::string Wheel(const std::string& screen) {
        const size_t at = screen.find("Normal: UI_LuckyTurntable");
        // The length takes in the newline before "Fixed:", so a search for a last line ending in
        // \n still matches: a start of 100 and a find at 400 give 301 characters. With no "Fixed:"
        // after the window, npos + 1 wraps to 0, the length becomes huge and substr stops at the
        // end of the screen.
        return at == std::string::npos ? std::string() : screen.substr(at, screen.find("\nFixed:", at) + 1 - at);
    }
    EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(1); }
    TurntableComponent& Turntable() { return *TurntableComponentSystem::Of(Client()); }
    double Money() { return NumericHelper::GetMoney(Client()); }

    std::unique_ptr<Platform::TestAdvert> advert;
};

TEST_F(TurntableSessionTest, FiveSpinsThenTheWindowClosesAndTheRatingIsAnswered) {
    std::string screen;
    // Frame 12 and engine 12 make 24, one short of the wheel's 25. The level 1 wheels are created
    // here but fitted only in the next step, which brings the sum to 25.
    for (const char* line : {"CreateItem 1012", "CreateItem 2012", "CreateItem 3001", "wait 1", "drag \"Frame level 12\" car",
                             "wait 1", "drag \"Engine level 12\" car", "wait 1"})
        screen = Do(line);
    EXPECT_FALSE(Has(screen, ") Wheel\n")) << "below a sum of 25\n" << screen;
    screen = Do("drag \"Wheels level 1\" car");
    screen = Do("wait 1");
    // The backreference ties the guide's number to the button's own, whatever that number is. [^]*
    // is used because a dot does not cross line breaks.
    ASSERT_TRUE(std::regex_search(screen, std::regex("\n  (\\d+)\\) Wheel\n[^]*guide: press \\1\\) Wheel\n"))) << screen;

    screen = Wheel(Do("press Wheel"));
    const std::vector<std::string> slices = {"slice 1: $ ", "slice 2: gems 5\n", "slice 3: $ ", "slice 4: gems 10\n",
                                             "slice 5: $ ", "slice 6: gems 30\n"};
    for (const std::string& slice : slices) EXPECT_TRUE(Has(screen, "\n  " + slice)) << slice << "\n" << screen;
    EXPECT_FALSE(Has(screen, "item ")) << "each amount is read once, as its slice\n" << screen;
    EXPECT_TRUE(Has(screen, "spins left 5/5\n")) << screen;
    ASSERT_TRUE(std::regex_search(screen, std::regex("\n  (\\d+)\\) Spin: Free\n[^]*guide: press \\1\\) Spin: Free\n"))) << screen;
    EXPECT_FALSE(Has(Do("wait 0.1"), "guide: press 19) Wheel")) << "opened once, the button's finger is gone";

    // The day's first spin lands on slice 1 and pays before the wheel has turned.
    const double before = Money();
    screen = Wheel(Do("press Spin: Free"));
    // More than 100 at once can't be idle income, which stays below 100 even over the seven
    // seconds waited further down.
    EXPECT_GT(Money(), before + 100) << screen;
    EXPECT_TRUE(Has(screen, "the wheel turns\n")) << screen;
    EXPECT_TRUE(Has(screen, "spins left 4/5\n")) << screen;
    EXPECT_FALSE(Has(screen, "guide:")) << "the window's finger goes at the first spin\n" << screen;
    EXPECT_FALSE(Has(screen, "Spin: Free")) << screen;
    // Read after the prize, so the later difference holds only what came in while the wheel
    // turned.
    const double paid = Money();
    screen = Wheel(Do("wait 7"));
    EXPECT_TRUE(std::regex_search(screen, std::regex("landed on slice 1: \\$ \\d+\n"))) << screen;
    EXPECT_LT(Money() - paid, 100) << "the landing pays nothing more than the idle income";

    // Four more, each for an advert; the last closes the window.
    for (int spin = 2; spin <= 5; ++spin) {
        SCOPED_TRACE(spin);
        screen = Wheel(Do("press Spin"));
        EXPECT_EQ(Turntable().dailyTimes, spin - 1) << "nothing counted before the advert is watched";
        screen = Do("wait 3");
        EXPECT_EQ(Turntable().dailyTimes, spin);
        EXPECT_TRUE(Has(Wheel(screen), "the wheel turns\n")) << screen;
        EXPECT_TRUE(Has(Wheel(screen), "spins left " + std::to_string(5 - spin) + "/5\n") || spin == 5) << screen;
        // Kept whole, not cut to the window, because after the fifth spin the checks below look
        // for the window's absence from the entire screen.
        screen = Do("wait 8");
    }
    EXPECT_FALSE(Has(screen, "UI_LuckyTurntable")) << "closed until midnight\n" << screen;
    EXPECT_FALSE(Has(screen, ") Wheel\n")) << screen;
    EXPECT_EQ(Turntable().dailyTimes, 5);

    // A sum of 28 asks for a rating; Yes asks the device's prompt once.
    for (const char* line : {"CreateItem 3004", "wait 1", "drag \"Wheels level 4\" car", "wait 1"}) screen = Do(line);
    ASSERT_TRUE(Has(screen, "Normal: UI_Rate\n")) << screen;
    // Discards the output so far, so the next Take() holds only what the press on Yes brought.
    Take();
    screen = Do("press Yes");
    EXPECT_TRUE(Has(Take(), "the rating prompt was asked\n"));
    EXPECT_FALSE(Has(screen, "UI_Rate")) << screen;
    EXPECT_EQ(Platform::RatingPrompt::Instance().Openings().size(), 1u);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

} // namespace

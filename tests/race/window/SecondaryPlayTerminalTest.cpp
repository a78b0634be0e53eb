// The gear-shift window played from the terminal: a first race from the rev-up to the banner, each
// command chosen from what the screen shows, as a player reads the gauge and times each tap.
#include "SecondaryPlayFixture.h"

#include "core/LoginHelper.h"
#include "support/TerminalGame.h"
#include "support/TypedLines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <istream>
#include <streambuf>
#include <string>
#include <thread>

using namespace Quarvel;

namespace {

class SecondaryPlayTerminal : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start());
        client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
        sub = SecondaryPlayTest::CurrentSubStage(*client);
        ASSERT_NE(sub, nullptr);
        manager = SecondaryPlayTest::BuildRace(game, *sub);
        ASSERT_NE(manager, nullptr);
        player = UnitHelper::GetMyCar(*sub)->GetComponent<UnitStageView>()->trackCarController;
        UIComponentSystem::ShowWindow<UISecondaryPlay>(Ref<UIComponent>(*client->GetComponent<UIComponent>())).Coroutine();
        game.RunFrames(1);
        window = UIComponentSystem::GetWindow<UISecondaryPlay>(*client->GetComponent<UIComponent>());
        ASSERT_NE(window, nullptr);
        Take();
    }

    // Runs one typed line; its refusal fails the test, but for a hold the go cut short (the
    // start button goes with the finger still on it).
    void Type(const std::string& line) {
        typed.push_back(line);
        const bool before = player->IsPlaying();
        const TerminalFrontEnd::Result result = front->Execute(line);
        if (!result.ok && line.rfind("hold Start", 0) == 0 && !before && player->IsPlaying()) return;
        ASSERT_TRUE(result.ok) << line << ": " << result.why << "\n" << Screen();
    }
    std::string Screen() { return front->Screen(); }
    static bool Has(const std::string& screen, const std::string& part) { return screen.find(part) != std::string::npos; }
    // The gauge's number on the screen.
    static float Gauge(const std::string& screen) {
        const size_t at = screen.find("gauge ");
        return at == std::string::npos ? -1 : std::stof(screen.substr(at + 6, 4));
    }

    EntityScene* client = nullptr;
    SubStage* sub = nullptr;
    TrackRaceManager* manager = nullptr;
    TrackCarController* player = nullptr;
    UISecondaryPlay* window = nullptr;
    std::vector<std::string> typed;
};

TEST_F(SecondaryPlayTerminal, NoFramesRunBetweenTypedLinesWhileTheWindowIsOpen) {
    struct Case {
        const char* name;
        bool open;
    };
    for (const Case c : {Case{"open", true}, Case{"hidden", false}}) {
        SCOPED_TRACE(c.name);
        if (!c.open) UIComponentSystem::HideWindow(*client->GetComponent<UIComponent>(), &UISecondaryPlay::StaticType());
        game.RunFrames(1);
        TestSupport::TypedLines typedLines({"look", "look"}, std::chrono::milliseconds(150));
        std::istream input(&typedLines);
        TerminalFrontEnd::RunOptions run;
        run.input = &input;
        std::atomic<bool> stop{false};
        const int64_t before = game.Host().FrameCount();
        EXPECT_EQ(front->Run(run, stop), 0);
        const int64_t ran = game.Host().FrameCount() - before;
        if (c.open) {
            EXPECT_EQ(ran, 0) << "the gauge waits for the player";
        } else {
            EXPECT_GT(ran, 5) << "the game runs in real time between lines";
        }
        EXPECT_EQ(Has(Screen(), "time runs only with commands"), c.open);
    }
}

TEST_F(SecondaryPlayTerminal, FadedOutUnderTheResultItHoldsNoTimeAndTheNextRaceHoldsAgain) {
    UIComponent& windows = *client->GetComponent<UIComponent>();
    EXPECT_TRUE(Has(Screen(), "time runs only with commands"));
    UISecondaryPlaySystem::SetAlpha(*window, 0);
    EXPECT_FALSE(Has(Screen(), "time runs only with commands")) << "no taps to time once the race is over\n" << Screen();
    UIComponentSystem::HideWindow(windows, &UISecondaryPlay::StaticType());
    UIComponentSystem::ShowWindow<UISecondaryPlay>(Ref<UIComponent>(windows)).Coroutine();
    game.RunFrames(1);
    EXPECT_TRUE(Has(Screen(), "time runs only with commands")) << "the next race times its taps\n" << Screen();
}

TEST_F(SecondaryPlayTerminal, AFirstRaceFromRevToBannerAllGreen) {
    std::string screen = Screen();
    EXPECT_TRUE(Has(screen, "time runs only with commands")) << screen;
    EXPECT_TRUE(Has(screen, "gauge 0.00 below the band | band: orange 0.55, green 0.65-0.75, orange to 0.85, red above")) << screen;
    // No command, no frame: the screen is the same after a look.
    const int64_t frame = game.Host().FrameCount();
    Type("look");
    EXPECT_EQ(game.Host().FrameCount(), frame);

    Type("hold Start 1.4");
    screen = Screen();
    EXPECT_TRUE(Has(screen, "countdown 5")) << screen;
    EXPECT_TRUE(Has(screen, "gauge 0.70 green")) << screen;
    // Through the countdown: rev while the gauge sinks toward the band's edge, let it fall above.
    for (int i = 0; i < 200 && !player->IsPlaying(); ++i) {
        Type(Gauge(Screen()) < 0.685f ? "hold Start 0.1" : "wait 0.1");
        ASSERT_TRUE(Has(Screen(), "green") || player->IsPlaying()) << Screen();
    }
    ASSERT_TRUE(player->IsPlaying());
    EXPECT_TRUE(window->perfectStart);
    screen = Screen();
    EXPECT_TRUE(Has(screen, "gear 1, ")) << screen;

    // Shift at every green needle; the first one holds the race until the tap.
    bool sawPause = false;
    for (int i = 0; i < 2000 && !Has(Screen(), "finished"); ++i) {
        screen = Screen();
        sawPause = sawPause || Has(screen, "paused until you shift");
        if (Has(screen, "band: ") && Has(screen.substr(screen.find("gauge"), 20), "green"))
            Type("press Shift");
        else
            Type("wait 0.05");
    }
    screen = Screen();
    EXPECT_TRUE(Has(screen, "finished: you win")) << screen;
    EXPECT_TRUE(Has(screen, "gear 6, ")) << screen;
    EXPECT_TRUE(sawPause);
    EXPECT_EQ(player->perfectCount, 5);
    EXPECT_EQ(player->greatCount, 0);
    EXPECT_TRUE(manager->HasOutcome());
    EXPECT_TRUE(manager->PlayerWon());
}

} // namespace

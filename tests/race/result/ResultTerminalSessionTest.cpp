// A scripted terminal session through a race's end: the result read line by line, the reels
// after their four seconds, Next, the leaderboard's rows and chest bar, and Close back to the
// world, with the header's gems and money grown by what the result showed. The advert's spin and
// the free spin it can win hand on to Next.
#include "ResultFixture.h"

#include "core/RandomGenerator.h"
#include "frontend/terminal/TerminalResultLines.h"
#include "race/window/UISecondaryPlay.h"
#include "support/TerminalGame.h"
#include "support/TypedLines.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <istream>
#include <streambuf>
#include <thread>
#include <regex>
#include <string>

using namespace Quarvel;
using namespace ResultTest;

namespace {

// Seeds of a spin's symbols, set as the spin starts: unseeded, an advert's spin wins a free spin
// now and then, and that hands Spin back in place of Next. The world's income flights may draw
// while the machine opens; these seeds land the same symbols with one or two of them or none.
constexpr uint32_t AdvertPairOfRaceCoins = 10717; // race coins | score | race coins
constexpr uint32_t AdvertThreeBlanks = 38373;     // a free spin
constexpr uint32_t PairOfRaceCoins = 2927;        // race coins | blank | race coins

bool HasLine(const std::string& screen, const std::string& pattern) {
    return std::regex_search(screen, std::regex("\n  " + pattern + "\n"));
}

class ResultTerminalSession : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    void TearDown() override { front.reset(); }
    std::string Script(const std::vector<std::string>& lines) {
        TerminalFrontEnd::RunOptions run;
        run.script = lines;
        run.realTime = false;
        std::atomic<bool> stop{false};
        EXPECT_EQ(front->Run(run, stop), 0);
        return Take();
    }
    static EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1)); }
    static UIGameOver* Result() { return UIComponentSystem::GetWindow<UIGameOver>(*ClientSceneManagerComponentSystem::Get(1)->GetComponent<UIComponent>()); }

    // A won race's result with its first spin over: three race coins, 30 in all.
    UIGameOver* AfterTheFirstSpin() {
        SubStage* sub = FirstSubStage(Current());
        if (sub == nullptr) return nullptr;
        TrackCarController* mine = DressCar(game.Host(), *UnitHelper::GetMyCar(*sub));
        TrackCarController* theirs = DressCar(game.Host(), *sub->enemyUnit);
        EndRace(*sub, *mine, *theirs, {true, 10.0f, 10.35f, 3, 2, 1});
        Script({"wait 4", "wait 12"});
        return Result();
    }

    // The advert's spin, as after a watched advert, its symbols drawn from seed: no Next while
    // it runs, as its press would be lost.
    void AdvertSpin(UIGameOver& result, uint32_t seed) {
        RandomGenerator::SetSeed(seed);
        UIGameOverSystem::AdSpin(result);
        int looked = 0;
        for (int i = 0; i < 80 && result.rolling; ++i, ++looked) {
            EXPECT_FALSE(HasLine(front->Screen(), "[0-9]+\\) Next")) << front->Screen();
            Script({"wait 0.25"});
        }
        EXPECT_GT(looked, 4);
        EXPECT_FALSE(result.rolling) << front->Screen();
    }
};

// A header figure ("gems 40") of the screen.
double Header(const std::string& screen, const std::string& name) {
    const std::smatch m = [&] {
        std::smatch found;
        std::regex_search(screen, found, std::regex(name + " ([0-9.]+)(K?)"));
        return found;
    }();
    if (m.empty()) return -1;
    return std::stod(m[1]) * (m[2] == "K" ? 1000 : 1);
}

TEST_F(ResultTerminalSession, ARaceEndReadSpunNextTheRowsAndClose) {
    ASSERT_TRUE(Start());
    Take();
    SubStage* sub = FirstSubStage(Current());
    ASSERT_NE(sub, nullptr);
    TrackCarController* mine = DressCar(game.Host(), *UnitHelper::GetMyCar(*sub));
    TrackCarController* theirs = DressCar(game.Host(), *sub->enemyUnit);
    const std::string before = front->Screen();
    EXPECT_FALSE(TerminalResultLines::HoldsTime());
    EndRace(*sub, *mine, *theirs, {true, 10.0f, 10.35f, 3, 2, 1});
    Script({"wait 0.1"});
    EXPECT_TRUE(TerminalResultLines::HoldsTime()) << "the clock moves only with commands";
    std::string screen = front->Screen();
    for (const char* line : {"You win!", "perfect x3: 300", "great x2: 100", "hit x1: 30", "time 0.350 s: 20", "total 450",
                             "race coins 10", "money 240", "[0-9]+\\) Spin"})
        EXPECT_TRUE(HasLine(screen, line)) << line << "\n" << screen;
    EXPECT_FALSE(HasLine(screen, "[0-9]+\\) Next"));
    Script({"wait 4", "wait 0.5"}); // the reels start 4 s after the window, after the machine opens
    screen = front->Screen();
    EXPECT_NE(screen.find(" (spinning)"), std::string::npos) << screen;
    Script({"wait 11.5"});
    screen = front->Screen();
    // A save's first spin: three race coins, 20 more.
    EXPECT_TRUE(HasLine(screen, "slot: race coins \\| race coins \\| race coins")) << screen;
    EXPECT_TRUE(HasLine(screen, "race coins 30")) << screen;
    EXPECT_TRUE(HasLine(screen, "[0-9]+\\) Spin \\(advert\\)")) << screen;
    const std::string result = screen;
    Script({"press Next", "wait 8"});
    screen = front->Screen();
    EXPECT_TRUE(HasLine(screen, "Leaderboard")) << screen;
    EXPECT_TRUE(HasLine(screen, "1\\. [A-Za-z]+, score [0-9]+")) << screen;
    EXPECT_TRUE(HasLine(screen, "[0-9]+\\. You, score 450")) << screen;
    EXPECT_TRUE(HasLine(screen, "place 40 for a chest: [0-9]+%")) << screen;
    EXPECT_TRUE(HasLine(screen, "[0-9]+\\) Close")) << screen;
    EXPECT_TRUE(TerminalResultLines::HoldsTime());
    Script({"press Close", "wait 3"});
    screen = front->Screen();
    EXPECT_EQ(screen.find("UI_Rank"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Normal: UI_Main"), std::string::npos) << screen;
    EXPECT_FALSE(TerminalResultLines::HoldsTime()) << "back in the world the clock runs";
    // The header grew by what the result showed: 30 race coins, and its money beside the car's income.
    EXPECT_EQ(Header(screen, "gems") - Header(before, "gems"), 30) << before << screen;
    EXPECT_GE(Header(screen, "money") - Header(before, "money"), 240) << before << screen;
}

// The press, then looks only, half a second apart: what happens meanwhile runs in real time.
void PressThenLook(TerminalFrontEnd& front, const std::string& press, int looks) {
    std::vector<std::string> lines{press};
    lines.insert(lines.end(), static_cast<size_t>(looks), "look");
    TestSupport::TypedLines typed(lines, std::chrono::milliseconds(500));
    std::istream input(&typed);
    TerminalFrontEnd::RunOptions run;
    run.input = &input;
    std::atomic<bool> stop{false};
    EXPECT_EQ(front.Run(run, stop), 0);
}

TEST_F(ResultTerminalSession, NextAndCloseGoOnInRealTimeAndNextWaitsForTheReels) {
    ASSERT_TRUE(Start());
    Take();
    // The gear-shift window the race had open, which then stays under the result faded out.
    UIComponent& windows = *ClientSceneManagerComponentSystem::Get(1)->GetComponent<UIComponent>();
    UIComponentSystem::ShowWindow<UISecondaryPlay>(Ref<UIComponent>(windows)).Coroutine();
    Script({"wait 0.1"});
    ASSERT_TRUE(UIComponentSystem::IsWindowInVisible(windows, &UISecondaryPlay::StaticType()));
    UIGameOver* result = AfterTheFirstSpin();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->hasRoll && !result->rolling) << front->Screen();
    AdvertSpin(*result, AdvertPairOfRaceCoins);
    std::string screen = front->Screen();
    EXPECT_TRUE(HasLine(screen, "slot: race coins \\| score \\| race coins")) << screen;
    EXPECT_TRUE(HasLine(screen, "race coins 35")) << screen;
    EXPECT_FALSE(HasLine(screen, "[0-9]+\\) Spin \\(advert\\)")) << "one advert's spin a race\n" << screen;
    ASSERT_TRUE(HasLine(screen, "[0-9]+\\) Next")) << screen;
    // The leaderboard comes a second of frames after Next: four seconds of looks leave room for a
    // loaded machine's slow frames, and once it shows the clock holds.
    PressThenLook(*front, "press Next", 8);
    screen = front->Screen();
    EXPECT_EQ(screen.find("UI_GameOver"), std::string::npos) << "one press, and the leaderboard comes by itself\n" << screen;
    EXPECT_TRUE(HasLine(screen, "Leaderboard")) << screen;
    EXPECT_TRUE(TerminalResultLines::HoldsTime()) << "the leaderboard holds for its reader";
    Script({"wait 8"});
    ASSERT_TRUE(HasLine(front->Screen(), "[0-9]+\\) Close")) << front->Screen();
    PressThenLook(*front, "press Close", 8);
    screen = front->Screen();
    EXPECT_EQ(screen.find("UI_Rank"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Normal: UI_Main"), std::string::npos) << screen;
}

// An advert's spin can win a free spin: the free Spin comes back in place of Next, the advert's
// spent, and Next follows the free spin.
TEST_F(ResultTerminalSession, AnAdvertSpinsFreeSpinComesBeforeNext) {
    ASSERT_TRUE(Start());
    Take();
    UIGameOver* result = AfterTheFirstSpin();
    ASSERT_NE(result, nullptr);
    AdvertSpin(*result, AdvertThreeBlanks);
    std::string screen = front->Screen();
    EXPECT_TRUE(HasLine(screen, "slot: blank \\| blank \\| blank")) << screen;
    EXPECT_TRUE(HasLine(screen, "[0-9]+\\) Spin")) << screen;
    EXPECT_FALSE(HasLine(screen, "[0-9]+\\) Spin \\(advert\\)")) << screen;
    EXPECT_FALSE(HasLine(screen, "[0-9]+\\) Next")) << screen;
    RandomGenerator::SetSeed(PairOfRaceCoins);
    Script({"press Spin", "wait 1"});
    EXPECT_TRUE(result->rolling);
    EXPECT_FALSE(HasLine(front->Screen(), "[0-9]+\\) Next")) << front->Screen();
    Script({"wait 14"});
    screen = front->Screen();
    EXPECT_TRUE(HasLine(screen, "slot: race coins \\| blank \\| race coins")) << screen;
    EXPECT_TRUE(HasLine(screen, "race coins 35")) << screen;
    EXPECT_FALSE(HasLine(screen, "[0-9]+\\) Spin( \\(advert\\))?")) << screen;
    ASSERT_TRUE(HasLine(screen, "[0-9]+\\) Next")) << screen;
    Script({"press Next", "wait 8"});
    EXPECT_TRUE(HasLine(front->Screen(), "Leaderboard")) << front->Screen();
}

} // namespace

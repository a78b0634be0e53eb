// A scripted terminal session through a won chase: the rows by place, the counters after the
// pages, the free spin by itself, the advert spin watched, Next, and the header's gems and money
// grown by what the window paid as it opened and as its reels stopped.
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/RandomGenerator.h"
#include "escape/CityEscapeHelper.h"
#include "escape/CityEscapeManager.h"
#include "escape/PlayerController.h"
#include "escape/CityEscapeComponent.h"
#include "escape/view/EscapeRunSetup.h"
#include "escape/window/UIEscapeJieSuan.h"
#include "frontend/terminal/TerminalEscapeResultLines.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#include "platform/Adverts.h"
#include "platform/TestAdvert.h"
#include "support/TerminalGame.h"
#include "support/TypedLines.h"
#include "tables/rows/EscapeRows.h"
#include "ui/window/UIComponent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <istream>
#include <memory>
#include <streambuf>
#include <thread>
#include <regex>
#include <string>

using namespace Quarvel;

namespace {

// Drives the game through the terminal front end and reads results from its screen text, with a
// few direct looks at the window's state where the text cannot say when to go on.
class EscapeResultTerminalSession : public ::testing::Test, protected TestSupport::TerminalGame {
protected:
    void TearDown() override {
        front.reset();
        // The adverts object is shared by the whole process, so settings made here would otherwise
        // reach the next test.
        Platform::Adverts::Instance().Reset();
    }
    // Runs the lines to their end with `realTime` off and checks that the front end left with
    // status 0. Game time moves on between calls only through the waits given here.
    std::string Script(const std::vector<std::string>& lines) {
        TerminalFrontEnd::RunOptions run;
        run.script = lines;
        run.realTime = false;
        std::atomic<bool> stop{false};
        EXPECT_EQ(front->Run(run, stop), 0);
        return Take();
    }
    static EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(*ClientSceneManagerComponentSystem::Get(1)); }
};

// Reads a figure from the screen's first line; "money 1.5K" gives 1500. A missing figure gives -1,
// and a K figure has lost its lower digits, so differences between two of them are coarse.
double Header(const std::string& screen, const std::string& name) {
    std::smatch m;
    const std::string header = screen.substr(0, screen.find('\n'));
    if (!std::regex_search(header, m, std::regex(name + " ([0-9.]+)(K?)"))) return -1;
    return std::stod(m[1]) * (m[2] == "K" ? 1000 : 1);
}

// The pattern is a regular expression for a whole line after its two-space indent, so literal
// brackets and plus signs need escaping. The closing line break matters: "Spin" does not match the
// line "Spin (advert)".
bool HasLine(const std::string& screen, const std::string& pattern) { return std::regex_search(screen, std::regex("\n  " + pattern + "\n")); }

TEST_F(EscapeResultTerminalSession, AWonChaseReadSpunWithAnAdvertAndNextBackToTheWorld) {
    ASSERT_TRUE(Start());
    // As --adverts watch: every advert plays its 3 s and is watched.
    Platform::Adverts& adverts = Platform::Adverts::Instance();
    adverts.SetPlayer({});
    adverts.SetAvailable(true);
    adverts.SetDefault(Platform::AdOutcome::Watched, 180);
    Take();
    CityEscape& level = *CityEscapeComponentSystem::Get(*Current().GetComponent<CityEscapeComponent>(), 1);
    // Seeded right before the set-up, so its random draws are the same on every run.
    RandomGenerator::SetSeed(7);
    KivTask<EscapeRun> preparing = EscapeRunSetup::Prepare(Ref<CityEscape>(level));
    // Steps the game until the set-up is done. The limit of 300 frames turns a set-up that never
    // ends into a failed assertion instead of a hang.
    for (int i = 0; i < 300 && !preparing.IsCompleted(); ++i) game.RunFrames(1);
    ASSERT_TRUE(preparing.IsCompleted());
    EscapeRun run = preparing.GetResult();
    CityEscapeManager* manager = run.manager.Get();
    ASSERT_NE(manager, nullptr);
    // The chase as it ends: the player second of the four with 2345 points.
    manager->LeaveRace();
    manager->playerController->totalScore = 2345;
    std::vector<BaseCar*> order;
    for (BaseCar* car : manager->cars)
        if (car != manager->playerController) order.push_back(car);
    // Index 1 is second place; the rivals keep their order around the player. The ranks and
    // `playerRank` are then filled from this one list so that they agree.
    order.insert(order.begin() + 1, manager->playerController);
    for (size_t i = 0; i < order.size(); ++i) order[i]->rank = static_cast<int32_t>(i + 1);
    manager->playerRank = order;
    // Taken before the win is raised. Both the payment at opening and the final sum are measured
    // against this screen.
    const std::string before = front->Screen();
    level.isStart = true;
    CityEscapeSystem::Win(level);
    Script({"wait 0.1"});
    EXPECT_TRUE(TerminalEscapeResultLines::HoldsTime());
    std::string screen = front->Screen();
    // Read from the table, so a changed finish reward does not break the expected sums.
    const int32_t finish = CityEscapeHelper::TbCityEscapeConfig().StageFinishReward;
    // Paid as the window opens: 2 race coins of the score and the finish coins.
    EXPECT_EQ(Header(screen, "gems") - Header(before, "gems"), 2 + finish) << before << screen;
    // A lower bound only, so money that comes in from elsewhere does not fail it.
    EXPECT_GE(Header(screen, "money") - Header(before, "money"), 240) << before << screen;
    EXPECT_TRUE(HasLine(screen, "1 [A-Za-z ]+")) << screen;
    EXPECT_TRUE(HasLine(screen, "2 you")) << screen;
    // Ten seconds in all, after which the counters must stand at their final values: 2345 and the
    // 2nd place bonus of 200 make 2545, which is 2 race coins.
    Script({"wait 4.5", "wait 3.5", "wait 2"});
    screen = front->Screen();
    for (const char* line : {"score 2345", "place bonus 200", "total 2545, race coins 2", "money 240"})
        EXPECT_TRUE(HasLine(screen, line)) << line << "\n" << screen;
    EXPECT_TRUE(HasLine(screen, "finish race coins " + std::to_string(finish))) << screen;
    Script({"wait 2.2", "wait 0.5"});
    screen = front->Screen();
    EXPECT_NE(screen.find(" (spinning)"), std::string::npos) << "the free spin starts by itself\n" << screen;
    UIEscapeJieSuan* window = UIComponentSystem::GetWindow<UIEscapeJieSuan>(*ClientSceneManagerComponentSystem::Get(1)->GetComponent<UIComponent>());
    ASSERT_NE(window, nullptr);
    // Goes on until a roll has counted and the reels stand still. When neither flag is set, the
    // spin has to be pressed again. At most 40 rounds, so a stuck slot fails the checks below.
    for (int i = 0; i < 40 && (window->rolling || !window->hasRoll); ++i) {
        Script({"wait 1"});
        // Three blanks bring Spin back.
        if (!window->hasRoll && !window->rolling) Script({"press Spin", "wait 0.5"});
    }
    screen = front->Screen();
    EXPECT_TRUE(HasLine(screen, "slot: [a-z ]+ \\| [a-z ]+ \\| [a-z ]+.*")) << screen;
    ASSERT_TRUE(HasLine(screen, "[0-9]+\\) Spin \\(advert\\)")) << screen;
    // The inner quotes keep the button's name, which contains a space, together. Four seconds
    // outlast the 3 s advert.
    Script({"press \"Spin (advert)\"", "wait 4"});
    // `adRollCount` stays below 0 until the advert's spin has been counted.
    for (int i = 0; i < 40 && (window->rolling || window->adRollCount < 0); ++i) Script({"wait 1"});
    EXPECT_EQ(window->adRollCount, 0);
    // The advert's spin can end without a counted roll too, so the same loop runs again before the
    // result is read.
    for (int i = 0; i < 40 && (window->rolling || !window->hasRoll); ++i) {
        Script({"wait 1"});
        if (!window->hasRoll && !window->rolling) Script({"press Spin", "wait 0.5"});
    }
    // A pair of race coins, as if the reels had stopped so: its gain shows over the reels.
    window->rolling = true;
    // Started without being awaited; the waits that follow move it along. The first two reels show
    // row 1 and the third does not, so the gain is that row's `DoubleReward`. `rolling` is set by
    // hand first, and the loop below waits for it to clear.
    UIEscapeJieSuanSystem::ClaimReward(Ref<UIEscapeJieSuan>(*window), TigerResult{1, 1, 0}).Coroutine();
    Script({"wait 1.5", "wait 1"});
    const int32_t pair = static_cast<int32_t>(TigerMachineHelper::GetDocTigerMachine(1)->DoubleReward);
    EXPECT_TRUE(HasLine(front->Screen(), "\\+" + std::to_string(pair) + " race coins")) << front->Screen();
    for (int i = 0; i < 20 && window->rolling; ++i) Script({"wait 1"});
    // Read before Next is pressed, because that closes the window these values belong to.
    const int32_t paid = window->totalSaiBi + window->finishSaiBi;
    const double money = window->money;
    screen = front->Screen();
    EXPECT_TRUE(HasLine(screen, "finish race coins " + std::to_string(window->finishSaiBi))) << screen;
    ASSERT_TRUE(HasLine(screen, "[0-9]+\\) Next")) << screen;
    Script({"press Next", "wait 4"});
    screen = front->Screen();
    EXPECT_EQ(screen.find("UI_EscapeJieSuan"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Normal: UI_Main"), std::string::npos) << screen;
    EXPECT_FALSE(TerminalEscapeResultLines::HoldsTime());
    EXPECT_EQ(Header(screen, "gems") - Header(before, "gems"), paid) << before << screen;
    // The 1 percent leaves room for a header figure shortened to thousands.
    EXPECT_GE(Header(screen, "money") - Header(before, "money"), money * 0.99) << before << screen;
    EscapeRunSetup::TearDown(level, run);
}

// The result of a won chase, its free spin over: Next is the way left.
class EscapeResultLeaving : public EscapeResultTerminalSession {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start());
        // Without an advert on offer, Next is the only way on once the free spin has counted.
        Platform::Adverts::Instance().SetAvailable(false);
        Take();
        level = CityEscapeComponentSystem::Get(*Current().GetComponent<CityEscapeComponent>(), 1);
        RandomGenerator::SetSeed(7);
        KivTask<EscapeRun> preparing = EscapeRunSetup::Prepare(Ref<CityEscape>(*level));
        for (int i = 0; i < 300 && !preparing.IsCompleted(); ++i) game.RunFrames(1);
        ASSERT_TRUE(preparing.IsCompleted());
        run = preparing.GetResult();
        ASSERT_NE(run.manager.Get(), nullptr);
        run.manager->LeaveRace();
        level->isStart = true;
        CityEscapeSystem::Win(*level);
        Script({"wait 0.1"});
        window = UIComponentSystem::GetWindow<UIEscapeJieSuan>(*ClientSceneManagerComponentSystem::Get(1)->GetComponent<UIComponent>());
        ASSERT_NE(window, nullptr);
        for (int i = 0; i < 60 && (window->rolling || !window->hasRoll); ++i) {
            Script({"wait 1"});
            // Spin is pressed only while its line is on the screen, so no press is sent to a
            // button that is not there.
            if (!window->hasRoll && !window->rolling && HasLine(front->Screen(), "[0-9]+\\) Spin")) Script({"press Spin", "wait 0.5"});
        }
        // A failed assertion here skips the test body, so each test can rely on a finished spin
        // and a resting slot.
        ASSERT_TRUE(window->hasRoll && !window->rolling) << front->Screen();
    }
    void TearDown() override {
        // `TearDown` also runs after a failed `SetUp`, where `level` may still be null. The chase
        // is taken down before the base class destroys the front end.
        if (level != nullptr) EscapeRunSetup::TearDown(*level, run);
        EscapeResultTerminalSession::TearDown();
    }
    // Typed lines a pause apart; the frames the game ran meanwhile.
    int64_t Typed(const std::vector<std::string>& lines, std::chrono::milliseconds pause) {
        TestSupport::TypedLines typed(lines, pause);
        std::istream input(&typed);
        TerminalFrontEnd::RunOptions typedRun;
        typedRun.input = &input;
        std::atomic<bool> stop{false};
        const int64_t before = game.Host().FrameCount();
        EXPECT_EQ(front->Run(typedRun, stop), 0);
        return game.Host().FrameCount() - before;
    }
    CityEscape* level = nullptr;
    EscapeRun run;
    UIEscapeJieSuan* window = nullptr;
};

TEST_F(EscapeResultLeaving, TheClockHoldsForTheReaderThenRunsOnItsOwnOnceNextIsPressed) {
    EXPECT_EQ(Typed({"look", "look"}, std::chrono::milliseconds(150)), 0) << "the window waits for the player";
    // Nothing typed after Next but looks: the flights, the pause and the way home run in real time.
    std::vector<std::string> lines{"press Next"};
    // Twelve looks half a second apart give the way home about 6 s of real time.
    lines.insert(lines.end(), 12, "look");
    Typed(lines, std::chrono::milliseconds(500));
    const std::string screen = front->Screen();
    EXPECT_EQ(screen.find("UI_EscapeJieSuan"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Normal: UI_Main"), std::string::npos) << screen;
    EXPECT_FALSE(TerminalEscapeResultLines::HoldsTime());
}

TEST_F(EscapeResultLeaving, NextIsOfferedOnlyWhileItWouldWork) {
    // The advert's spin, as after a watched advert: the reels, then their gain counting up.
    UIEscapeJieSuanSystem::AdSpin(*window);
    int looked = 0;
    // The screen is checked before each wait, so the first look falls right at the start of the
    // spin. The limit is 80 looks of a quarter second, 20 s.
    for (int i = 0; i < 80 && window->rolling; ++i, ++looked) {
        EXPECT_FALSE(HasLine(front->Screen(), "[0-9]+\\) Next")) << "a press now would be lost\n" << front->Screen();
        Script({"wait 0.25"});
    }
    // At least five looks, more than a second of spinning. Without this, a spin that ended at once
    // would pass with nothing checked.
    EXPECT_GT(looked, 4);
    ASSERT_FALSE(window->rolling);
    ASSERT_TRUE(HasLine(front->Screen(), "[0-9]+\\) Next")) << front->Screen();
    Script({"press Next", "wait 4"});
    EXPECT_NE(front->Screen().find("Normal: UI_Main"), std::string::npos) << "one press is enough\n" << front->Screen();
}

TEST_F(EscapeResultLeaving, AnAdvertStartedFromTheResultPlaysOnInRealTime) {
    // The front end's test advert, as a player without --adverts gets it.
    Platform::Adverts::Instance().SetAvailable(true);
    auto advert = std::make_unique<Platform::TestAdvert>(game.Host(), Platform::Adverts::Instance());
    // Lets the game run on a little, so the screen read next shows the advert button.
    Script({"wait 0.2"});
    std::smatch spin;
    const std::string screen = front->Screen();
    // The match points into `screen`, so that string has to stay alive until the button's number
    // is taken from it below.
    ASSERT_TRUE(std::regex_search(screen, spin, std::regex("\n  ([0-9]+)\\) Spin \\(advert\\)\n"))) << screen;
    // Nothing typed after the press but looks: the advert counts its 3 s down on its own.
    std::vector<std::string> lines{spin[1].str()};
    lines.insert(lines.end(), 10, "look");
    // 150 frames are 2.5 s at 60 frames a second, most of the 3 s advert. The ten looks span about
    // 5 s.
    EXPECT_GT(Typed(lines, std::chrono::milliseconds(500)), 150) << "frames ran while the advert played";
    EXPECT_EQ(front->Screen().find("advert playing"), std::string::npos) << front->Screen();
    // The spin may be over or still turning by now, depending on real time, so either sign is
    // accepted.
    EXPECT_TRUE(window->adRollCount >= 0 || window->rolling) << "the watched advert's spin began";
    advert.reset();
}

} // namespace

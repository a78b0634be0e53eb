// The lucky turntable window on the booted game: what a show offers, the guards while a spin
// turns and flickers, the flicker's and the closing's timing, a flicker that throws, the advert's
// reward in every state of the window, a quit mid-turn, the fingers, and a steady turning frame.
#include "ads/AdComponent.h"
#include "blocks/values/GameStatsComponent.h"
#include "blocks/values/NumericHelper.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/Global.h"
#include "core/PackHelper.h"
#include "core/RandomGenerator.h"
#include "guides/LuckyTurntable.h"
#include "guides/TurntableComponent.h"
#include "guides/view/ESSlewingBtn.h"
#include "guides/window/UILuckyTurntable.h"
#include "platform/Adverts.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "support/AllocationCounter.h"
#include "support/CallLogsOff.h"
#include "support/HeadlessGame.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/window/UIComponent.h"
#include "world/window/UIMain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

// Opens the wheel in a booted headless game, calls the window's own handlers as its buttons would,
// and measures what follows in frames, at this many to the second. A spin is counted and paid when
// it starts; the 3 s turn and 1.2 s of flicker come after, and isRunning blocks closing and
// further spins until they end. The tests write dailyTimes to choose the kind of spin: 0 gives the
// day's first, 1 a drawn one, one below the maximum the last. Adverts and analytics are shared by
// the process and are reset around each test.
constexpr int Fps = 60;

class LuckyTurntableWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Adverts::Instance().Reset();
        Platform::Analytics::Instance().Clear();
        ASSERT_TRUE(Start());
    }
    // The game goes down first, so that calls made during its shutdown are wiped too and do not
    // reach the next test.
    void TearDown() override {
        game.Shutdown();
        Platform::Adverts::Instance().Reset();
        Platform::Analytics::Instance().Clear();
    }
    // Kept apart from SetUp because one test shuts the game down and starts it again with the same
    // settings. It returns a bool since ASSERT macros work only in functions that return nothing.
    bool Start() {
        if (!game.Boot() || !game.RunUntilStarted()) return false;
        game.StopIdlePayments();
        // Exact timings: a 3 s turn, three flashes of 0.2 s.
        DocTurntableConfig& config = Config();
        // Equal bounds leave nothing to chance in the length of the turn. With three flashes of
        // two toggles each, 0.2 s apart, the flicker takes 3 x 2 x 0.2 = 1.2 s, so a spin ends 4.2
        // s after it starts.
        config.RotationMinTime = config.RotationMaxTime = 3;
        config.FlickerIntervalTime = 0.2f;
        config.FlickerCount = 3;
        TurntableComponentSystem::Unlock(Turntable());
        return true;
    }
    static DocTurntableConfig& Config() {
        // The tables are handed out as const; the cast lets the tests change the very row the game
        // reads, so a change has to be made before the spin that should use it.
        return const_cast<DocTurntableConfig&>(static_cast<const DocTurntableConfig&>(TableConfigComponent::Instance->tables->TbTurntableConfig));
    }
    EntityScene& Client() { return *ClientSceneManagerComponentSystem::Get(1); }
    UIComponent& Windows() { return *Client().GetComponent<UIComponent>(); }
    TurntableComponent& Turntable() { return *TurntableComponentSystem::Of(Client()); }
    LuckyTurntable& Wheel() { return *TurntableComponentSystem::GetLuckyTurntable(Turntable()); }
    // Shows the window and runs a few frames for the show to finish. It does not check that the
    // window came up, so a test that expects a refusal asks Shown() afterwards.
    UILuckyTurntable& Open() {
        UIComponentSystem::ShowWindow<UILuckyTurntable>(Ref<UIComponent>(Windows())).Coroutine();
        game.RunFrames(3);
        return *UIComponentSystem::GetWindow<UILuckyTurntable>(Windows());
    }
    bool Shown() { return UIComponentSystem::IsWindowInVisible(Windows(), &UILuckyTurntable::StaticType()); }
    UILuckyTurntableViewComponent& View(UILuckyTurntable& w) { return *UILuckyTurntableSystem::View(w); }
    Platform::Node& Highlight(UILuckyTurntable& w) { return View(w).E_HighlightImage()->GetNode(); }
    // Rounded, because a product such as 2.9 x 60 may come out just below 174 in floating point,
    // and a plain cast would then lose a frame.
    void Seconds(double s) { game.RunFrames(static_cast<int>(std::lround(s * Fps))); }
    int Errors() { return game.Log().Count(Platform::LogLevel::Error); }
    bool FlagHasSlew() {
        return GameStatsComponentSystem::GetBool(*UnitHelper::GetMyGameStats(Turntable()), GameStatsType::HasSlew);
    }

    TestSupport::HeadlessGame game;
};

TEST_F(LuckyTurntableWindowTest, AShowLaysOutTheWheelAndOffersTheDaysFreeSpin) {
    UILuckyTurntable& window = Open();
    // Six slices share the circle, which gives the 60 degrees checked on the next line.
    EXPECT_EQ(window.list.size(), 6u);
    EXPECT_EQ(window.rewardAngle, 60);
    EXPECT_FALSE(window.isLocking);
    EXPECT_EQ(View(window).E_CountTextText()->Text(), "5/5");
    // With no spin used today the free button is offered and the advert button stays hidden.
    EXPECT_TRUE(View(window).ESGetBtn()->GetComponent<ESGetBtnViewComponent>()->uiTransform->ActiveSelf());
    EXPECT_FALSE(View(window).ESAdGetBtn()->GetComponent<ESAdGetBtnViewComponent>()->uiTransform->ActiveSelf());
    EXPECT_TRUE(window.beginnerGuideFingerView && !window.beginnerGuideFingerView->IsDisposed()) << "the window's finger until a spin";
    // Slice 1 is 60 s of income, slice 2 five gems.
    auto slice = [&](size_t i) { return window.list[i]->GetComponent<ESLuckyChooseItemViewComponent>()->E_ItemTextText()->Text(); };
    EXPECT_EQ(slice(1), "5");
    EXPECT_EQ(slice(3), "10");
    // Its amount depends on the player's income, so only the presence of a text is checked.
    EXPECT_FALSE(slice(0).empty());
    UILuckyTurntableSystem::HideWindow(window);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(window.list.empty()) << "a hide disposes the slices";
}

TEST_F(LuckyTurntableWindowTest, CloseAndSpinAreIgnoredWhileTheWheelTurnsAndFlickers) {
    UILuckyTurntable& window = Open();
    // Adverts are made available so that a refused advert spin can be put down to the turning
    // wheel and not to a lack of adverts.
    Platform::Adverts::Instance().SetAvailable(true);
    UILuckyTurntableSystem::OnStartTurn(window);
    ASSERT_TRUE(window.isRunning);
    // The count goes up as the spin starts, so the ignored calls in the loop must leave it at 1.
    EXPECT_EQ(Turntable().dailyTimes, 1);
    EXPECT_TRUE(FlagHasSlew());
    for (double at : {1.0, 2.3}) { // turning, then flickering
        Seconds(at - (at > 2 ? 1.0 : 0.0));
        SCOPED_TRACE(at);
        ASSERT_TRUE(window.isRunning);
        UILuckyTurntableSystem::HideWindow(window);
        UILuckyTurntableSystem::OnStartTurn(window);
        UILuckyTurntableSystem::OnAdStartTurn(window);
        EXPECT_FALSE(GrantTurntableAdvertSpin(Ref<UILuckyTurntable>(window), Client())) << "a reward arriving now spins nothing";
        EXPECT_TRUE(Shown());
        EXPECT_EQ(Turntable().dailyTimes, 1);
        EXPECT_EQ(window.list.size(), 6u);
    }
    EXPECT_TRUE(Platform::Adverts::Instance().Calls().empty() ||
                Platform::Adverts::Instance().Calls().back().what != "ShowRewarded") << "no advert asked while it turns";
    // This goes well past the end of the flicker, after which the same HideWindow call that was
    // ignored before closes the window.
    Seconds(3);
    EXPECT_FALSE(window.isRunning);
    EXPECT_FALSE(window.isLocking);
    UILuckyTurntableSystem::HideWindow(window);
    EXPECT_FALSE(Shown());
}

TEST_F(LuckyTurntableWindowTest, TheTurnEndsOnTheDrawnSliceAndTheHighlightTogglesSixTimesInOnePointTwoSeconds) {
    UILuckyTurntable& window = Open();
    // A fixed seed makes the draw come out the same on every run.
    RandomGenerator::SetSeed(11);
    Turntable().dailyTimes = 1; // a drawn slice, not the day's first
    UILuckyTurntableSystem::OnStartTurn(window);
    Platform::Node& slices = View(window).EG_TurntableItemList()->GetNode();
    const bool start = Highlight(window).ActiveSelf();
    std::vector<int> toggles; // frames after the spin's start
    int clearedAt = -1;
    bool state = start;
    // Frames are run one at a time so that every change of the highlight can be given its exact
    // frame.
    for (int frame = 1; frame <= 5 * Fps; ++frame) {
        game.RunFrames(1);
        if (Highlight(window).ActiveSelf() != state) {
            state = !state;
            toggles.push_back(frame);
        }
        if (clearedAt < 0 && !window.isRunning) clearedAt = frame;
    }
    ASSERT_EQ(toggles.size(), 6u);
    // The first toggle comes one interval after the 3 s turn, at 3.2 s or frame 192. Five more
    // intervals put the sixth at 4.2 s, frame 252. Two frames either way are allowed.
    EXPECT_NEAR(toggles.front(), 3.2 * Fps, 2);
    EXPECT_NEAR(toggles.back(), 4.2 * Fps, 2);
    EXPECT_EQ(clearedAt, toggles.back()) << "the buttons free with the last toggle";
    // Six toggles are an even number, so the highlight returns to the state it had before.
    EXPECT_EQ(state, start) << "the highlight ends as it began";
    // The drawn slice, placed at index x 60 degrees counter-clockwise, ends under the pointer.
    int32_t drawn = -1;
    // The wheel keeps the reward it drew but not its index, so the slice is found again by the
    // reward's id.
    for (size_t i = 0; i < Wheel().DocData().Rewards.size(); ++i)
        if (Wheel().DocData().Rewards[i].Reward.Id == Wheel().reward.Reward.Id) drawn = static_cast<int32_t>(i);
    ASSERT_GE(drawn, 0);
    // Adding 360 between the two remainders brings a negative angle into the range from 0 to 360:
    // -60 becomes 300. Slice 2 sits at 120 degrees, so a wheel stopped at 240 gives 360, which
    // comes out as 0.
    const double angle = std::fmod(std::fmod(slices.LocalEulerAngles().z + drawn * 60.0, 360.0) + 360.0, 360.0);
    // Rounding can leave the angle a little under a full circle instead of at zero, so both ends
    // of the range are accepted.
    EXPECT_TRUE(angle < 0.01 || angle > 359.99) << slices.LocalEulerAngles().z << " for slice " << drawn;
}

TEST_F(LuckyTurntableWindowTest, TheDaysLastSpinPopsShrinksAndHidesTheWindow) {
    // One spin is left, so this one uses up the day and sets off the closing.
    Turntable().dailyTimes = Turntable().DailyMaxTimes() - 1;
    UILuckyTurntable& window = Open();
    Platform::Node& content = View(window).EG_Content()->GetNode();
    ASSERT_TRUE(UILuckyTurntableSystem::StartTurn(window));
    float largest = 0;
    int largestAt = -1, hiddenAt = -1;
    for (int frame = 1; frame <= 6 * Fps && hiddenAt < 0; ++frame) {
        game.RunFrames(1);
        // Strictly larger, so the frame kept is the first one at which the peak is reached.
        if (content.LocalScale().x > largest) {
            largest = content.LocalScale().x;
            largestAt = frame;
        }
        if (!Shown()) hiddenAt = frame;
    }
    // Paid and freed at 4.2 s; one interval on, the pop to 1.2 over 0.2 s, then the shrink; hidden
    // 0.5 s after the pop began.
    EXPECT_NEAR(largest, 1.2f, 0.01f);
    // The spin ends at 4.2 s, the pop begins one interval later at 4.4 s and peaks 0.2 s on, at
    // 4.6 s or frame 276. Hidden 0.5 s after the pop began means 4.9 s, frame 294.
    EXPECT_NEAR(largestAt, 4.6 * Fps, 2);
    EXPECT_NEAR(hiddenAt, 4.9 * Fps, 2);
    EXPECT_LT(content.LocalScale().x, 0.2f) << "shrunk towards nothing";
    // Spins are given back so that the window can be opened again. The content was left shrunk, so
    // the check shows that a new show resets its scale.
    Turntable().dailyTimes = 0;
    Open();
    EXPECT_FLOAT_EQ(content.LocalScale().x, 1.f) << "the next opening starts at its size";
}

// Fly icons are pooled objects under the Other layer's root while they fly.
TEST_F(LuckyTurntableWindowTest, IconsFlyOnlyForASliceThatPays) {
    DocTurntable& row = const_cast<DocTurntable&>(Wheel().DocData());
    // A copy of the row, put back at the end, because the cases write into the table the game
    // itself uses.
    const DocTurntable shipped = row;
    struct Case {
        TurntableRewardType type;
        bool flies;
    };
    for (const Case c : {Case{TurntableRewardType::Money, true}, Case{TurntableRewardType::Diamond, true}, Case{TurntableRewardType::None, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Changing slice 0 is enough, since the day's first spin lands there whatever the seed.
        row.Rewards[0].Reward.Type = c.type;
        Turntable().dailyTimes = 0; // the day's first spin: slice 0
        UILuckyTurntable& window = Open();
        ASSERT_TRUE(UILuckyTurntableSystem::StartTurn(window));
        // Stops 0.1 s before the turn ends. The 0.2 s run further down carries it from 2.9 s to
        // 3.1 s, so icons that start with the end of the turn fall between the two counts.
        Seconds(2.9);
        auto flying = [] {
            size_t n = 0;
            // Pooled icons may rest under this root while inactive, so only active children count
            // as flying.
            for (Platform::Node* child : Global::Instance()->uiOtherRoot->Children()) n += child->ActiveSelf() ? 1 : 0;
            return n;
        };
        const size_t before = flying();
        Seconds(0.2);
        EXPECT_EQ(flying() > before, c.flies) << before << " then " << flying();
        // Brings the spin to 6.1 s, past the flicker. HideWindow is ignored before that, and the
        // next case would find the window still busy.
        Seconds(3);
        UILuckyTurntableSystem::HideWindow(window);
    }
    row = shipped;
}

TEST_F(LuckyTurntableWindowTest, AFlickerThatThrowsStillFreesTheWindow) {
    UILuckyTurntable& window = Open();
    const double money = NumericHelper::GetMoney(Client());
    UILuckyTurntableSystem::OnStartTurn(window);
    EXPECT_GT(NumericHelper::GetMoney(Client()), money) << "paid as it starts";
    // The turn does not need the highlight but the flicker does, so the failure comes after the
    // turn, when the flicker reaches for the destroyed node.
    game.Host().Destroy(&Highlight(window));
    game.Log().Clear();
    // 3.5 s lies after the first toggle at 3.2 s and before the usual end at 4.2 s, so a window
    // that is free by now was freed by the failure and not by a finished flicker.
    Seconds(3.5);
    EXPECT_EQ(Errors(), 1);
    EXPECT_FALSE(window.isRunning);
    EXPECT_FALSE(window.isLocking);
    UILuckyTurntableSystem::HideWindow(window);
    EXPECT_FALSE(Shown()) << "the window closes";
}

TEST_F(LuckyTurntableWindowTest, TheAdvertsRewardSpinsOnlyWhileASpinIsLeftAndPaysWithoutTheWindow) {
    struct Case {
        const char* name;
        int32_t used;
        bool open;   // the window shown
        bool hidden; // shown once, then hidden
        bool granted;
        bool turns;
    };
    // Whether the reward is granted depends on the spins used alone; whether the wheel turns also
    // needs the window on show. A hidden window therefore pays and counts like an open one but
    // stays still.
    const Case cases[] = {
        {"shown, spins left", 1, true, false, true, true},
        {"shown, none left", 5, true, false, false, false},
        {"hidden", 1, true, true, true, false},
        {"never opened", 1, false, false, true, false},
        {"never opened, none left", 5, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Turntable().dailyTimes = c.used;
        // Left empty in the rows that never open the window, and that empty reference is what the
        // grant gets.
        Ref<UILuckyTurntable> window;
        if (c.open) window = Ref<UILuckyTurntable>(Open());
        if (c.hidden) UILuckyTurntableSystem::HideWindow(*window);
        const double money = NumericHelper::GetMoney(Client());
        const int32_t gems = NumericHelper::GetGem(Client());
        Platform::Analytics::Instance().Clear();
        EXPECT_EQ(GrantTurntableAdvertSpin(window, Client()), c.granted);
        EXPECT_EQ(Turntable().dailyTimes, c.used + (c.granted ? 1 : 0));
        // The drawn slice may pay money or gems, so a rise in either counts as paid. Idle payments
        // are stopped in Start, so money does not grow without a grant.
        EXPECT_EQ(NumericHelper::GetMoney(Client()) > money || NumericHelper::GetGem(Client()) > gems, c.granted) << "paid at once";
        EXPECT_EQ(Platform::Analytics::Instance().Events().size(), c.granted ? 1u : 0u);
        if (window) {
            EXPECT_EQ(window->isRunning, c.turns);
        }
        // Long enough for a spin to end, so that no case hands a turning wheel to the next.
        Seconds(6);
        if (window) {
            EXPECT_FALSE(window->isRunning);
        }
        if (window && Shown()) UILuckyTurntableSystem::HideWindow(*window);
    }
}

TEST_F(LuckyTurntableWindowTest, SkippedOrFailedAdvertsCountNothing) {
    Turntable().dailyTimes = 1;
    UILuckyTurntable& window = Open();
    Platform::Adverts& adverts = Platform::Adverts::Instance();
    adverts.SetAvailable(true);
    // Watched comes last because it starts a spin, and a turning wheel would refuse the attempts
    // after it. The two failed outcomes before it also show that the window can be used again each
    // time.
    for (Platform::AdOutcome outcome : {Platform::AdOutcome::Skipped, Platform::AdOutcome::Failed, Platform::AdOutcome::Watched}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        // Sets how the next advert will end, so it has to come before the call that asks for one.
        adverts.ScriptNext(outcome);
        UILuckyTurntableSystem::OnAdStartTurn(window);
        Seconds(0.2);
        const bool watched = outcome == Platform::AdOutcome::Watched;
        EXPECT_EQ(Turntable().dailyTimes, watched ? 2 : 1);
        EXPECT_EQ(window.isRunning, watched);
        // An advert not watched leaves the window free to try again.
        if (!watched) {
            EXPECT_FALSE(window.isLocking);
        }
        Seconds(1);
    }
}

TEST_F(LuckyTurntableWindowTest, AQuitMidTurnKeepsThePaymentAndTheCount) {
    UILuckyTurntable& window = Open();
    UILuckyTurntableSystem::OnStartTurn(window);
    Seconds(1);
    ASSERT_TRUE(window.isRunning);
    // Read after the spin has paid, so a second payment at load would show up as a rise.
    const double money = NumericHelper::GetMoney(Client());
    ASSERT_TRUE(game.Restart());
    ASSERT_TRUE(game.RunUntilStarted());
    // Turntable() looks the component up afresh, which is needed after a restart. The window
    // reference from before belongs to the game that was closed and is not used again.
    EXPECT_EQ(Turntable().dailyTimes, 1);
    EXPECT_NEAR(NumericHelper::GetMoney(Client()), money, money * 0.05) << "nothing paid again at load";
}

TEST_F(LuckyTurntableWindowTest, TheButtonsFingerStaysUntilTheWheelIsOpened) {
    UIMain* main = UIMainSystem::Find(Client());
    ASSERT_NE(main, nullptr);
    UIMainSystem::RefreshTurntableBtn(*main);
    game.RunFrames(3);
    ESSlewingBtn* button = main->View()->SlewingBtn();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->uiTransform->ActiveSelf());
    // A reference can outlive the finger it points to, so being set is not enough: the finger must
    // also not be disposed.
    EXPECT_TRUE(button->beginnerGuideFingerView && !button->beginnerGuideFingerView->IsDisposed());
    ESSlewingBtnSystem::OnOpenLuckyTurntable(*button);
    game.RunFrames(3);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(button->beginnerGuideFingerView && !button->beginnerGuideFingerView->IsDisposed());
    // The refresh is what would put the finger on the button, so it is run once more to show that
    // an opened wheel does not get it back.
    UIMainSystem::RefreshTurntableBtn(*main);
    game.RunFrames(2);
    EXPECT_FALSE(button->beginnerGuideFingerView && !button->beginnerGuideFingerView->IsDisposed()) << "for good";
    // The day used up hides the button; midnight brings it back at the next refresh.
    Turntable().dailyTimes = Turntable().DailyMaxTimes();
    UIMainSystem::RefreshTurntableBtn(*main);
    EXPECT_FALSE(button->uiTransform->ActiveSelf());
    // Called directly in place of a midnight. The button does not react to the reset by itself;
    // the refresh after it reads the new count.
    TurntableComponentSystem::ResetDailyTimes(Turntable());
    UIMainSystem::RefreshTurntableBtn(*main);
    EXPECT_TRUE(button->uiTransform->ActiveSelf());
}

TEST_F(LuckyTurntableWindowTest, AMidnightWhileTheGameWasClosedGivesTheDaysSpinsBack) {
    Turntable().dailyTimes = Turntable().DailyMaxTimes();
    // The game is closed before the clock moves, so the new day can be noticed only while loading.
    game.Shutdown();
    // A full day in milliseconds, which crosses one midnight whatever the time of day is when the
    // test runs.
    Platform::Clock::Advance(24LL * 60 * 60 * 1000);
    // Start sets the wheel's timings again after the boot and unlocks it, but leaves dailyTimes
    // alone, so the zero below comes from the load.
    ASSERT_TRUE(Start());
    EXPECT_EQ(Turntable().dailyTimes, 0);
    UIMain* main = UIMainSystem::Find(Client());
    ASSERT_NE(main, nullptr);
    UIMainSystem::RefreshTurntableBtn(*main);
    EXPECT_TRUE(main->View()->SlewingBtn()->uiTransform->ActiveSelf());
    EXPECT_EQ(View(Open()).E_CountTextText()->Text(), "5/5");
}

TEST_F(LuckyTurntableWindowTest, AWheelWithoutItsRowKeepsTheButtonHiddenAndTheWindowShutWithOneError) {
    Wheel().configId = 999;
    game.Log().Clear();
    UIMain* main = UIMainSystem::Find(Client());
    ASSERT_NE(main, nullptr);
    // Refreshed three times with a single error expected: the missing row is reported once and not
    // again at every refresh.
    for (int i = 0; i < 3; ++i) UIMainSystem::RefreshTurntableBtn(*main);
    EXPECT_FALSE(main->View()->SlewingBtn()->uiTransform->ActiveSelf());
    EXPECT_EQ(Errors(), 1);
    // Cleared so that the error from opening the window is counted apart from the button's.
    game.Log().Clear();
    Open();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Errors(), 1);
}

TEST_F(LuckyTurntableWindowTest, ASteadyFrameWhileTheWheelTurnsAllocatesNothing) {
    // In force before the window opens and until the test ends, so that logging of calls adds
    // nothing to the count.
    TestSupport::CallLogsOff logsOff;
    UILuckyTurntable& window = Open();
    Seconds(1); // what settles in the game around it
    UILuckyTurntableSystem::OnStartTurn(window);
    Seconds(0.5); // the icons
    ASSERT_TRUE(window.isRunning);
    TestSupport::AllocationCounter allocations;
    // Counting starts about 0.5 s into the spin and lasts one second, so all of it lies within the
    // 3 s turn. The check after it confirms that the wheel was still busy.
    game.RunFrames(60);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_TRUE(window.isRunning);
}

} // namespace

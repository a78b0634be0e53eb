/*
 * Drives the static Game class through frames, closing and repeated registration, using small
 * singletons that write to Trace(). Game's singletons and pause query are shared by the whole
 * process, so the fixture resets them around each test. A test registers singletons, steps
 * Update(), LateUpdate() or Close(), and compares the trace or the error log. The time test at the
 * end uses a fake clock and no registered singletons.
 */
#include "core/Game.h"
#include "core/TimeInfo.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Read through QueryPause whenever Game asks, so a test can pause or resume between frames without
// setting the query again.
PauseState g_pause = PauseState::Running;
PauseState QueryPause() { return g_pause; }

// Stand-ins with the entry singletons' companions: update for all three, late update for the
// event system only.
struct FakeTimeInfo : Singleton<FakeTimeInfo>, ISingletonUpdate {
    void Update() override { Trace().push_back("time"); }
};
struct FakeEventSystem : Singleton<FakeEventSystem>, ISingletonUpdate, ISingletonLateUpdate {
    void Update() override { Trace().push_back("events"); }
    void LateUpdate() override { Trace().push_back("events.late"); }
};
struct FakeTimer : Singleton<FakeTimer>, ISingletonUpdate {
    void Update() override { Trace().push_back("timer"); }
};
struct Thrower : Singleton<Thrower>, ISingletonUpdate {
    void Update() override { throw std::runtime_error("boom"); }
};

// Each N is a separate class and so a separate singleton. The trace shows the order across them,
// while disposed shows how often one object was disposed.
template <int N>
struct Numbered : Singleton<Numbered<N>> {
    void Dispose() override {
        ++disposed;
        Trace().push_back("destroy" + std::to_string(N));
    }
    int disposed = 0;
};

struct FailingDestroy : Singleton<FailingDestroy> {
    void Dispose() override { throw std::runtime_error("save failed"); }
};

// The trace line tells whether a refused duplicate got as far as its awake.
struct Awakened : Singleton<Awakened>, ISingletonAwake {
    void Awake() override { Trace().push_back("awake"); }
};

class GameTest : public ::testing::Test {
protected:
    // The trace is cleared after the reset, so lines written during it do not reach the test. The
    // query must be set as well, since without one the frames are skipped.
    void SetUp() override {
        Game::Reset();
        Trace().clear();
        g_pause = PauseState::Running;
        Game::SetPauseQuery(&QueryPause);
    }
    void TearDown() override {
        Game::Reset();
        Platform::Clock::UseReal();
    }
};

} // namespace

TEST_F(GameTest, FrameRunsUpdatesInRegistrationOrderAndLateUpdateOnlyForEventSystem) {
    Game::AddSingleton<FakeTimeInfo>();
    Game::AddSingleton<FakeEventSystem>();
    Game::AddSingleton<FakeTimer>();
    Game::Update();
    Game::LateUpdate();
    // The first three lines come from Update(). LateUpdate() passes over the time and timer
    // singletons, which do not implement ISingletonLateUpdate.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"time", "events", "timer", "events.late"}));
}

TEST_F(GameTest, PausedOrNotStartedGameRunsNothingAndKeepsFrameTime) {
    Platform::FakeClockScope clock(1'700'000'000'000);
    auto* info = Game::AddSingleton<TimeInfo>();
    Game::AddSingleton<FakeEventSystem>();
    int64_t before = info->FrameTime;
    for (PauseState state : {PauseState::Paused, PauseState::NoTimeScale}) {
        g_pause = state;
        // The clock moves on while the game stands still, so an update that ran in spite of the
        // pause would change FrameTime.
        Platform::Clock::Advance(5000);
        Game::Update();
        Game::LateUpdate();
        EXPECT_TRUE(Trace().empty());
        EXPECT_EQ(info->FrameTime, before);
    }
    g_pause = PauseState::Running;
    Game::Update();
    // The first running frame takes in the whole pause at once: two passes of 5000 ms make 10000.
    EXPECT_EQ(info->FrameTime, before + 10000);
}

TEST_F(GameTest, NoPauseQueryMeansNoTimeScaleComponentAndSkipsTheFrame) {
    // Takes away the query set by the fixture. The frame is then skipped as in the NoTimeScale
    // state, although g_pause says Running.
    Game::SetPauseQuery(nullptr);
    Game::AddSingleton<FakeTimeInfo>();
    Game::Update();
    EXPECT_TRUE(Trace().empty());
}

TEST_F(GameTest, ThrowingUpdateLogsOnceAFrameAndLaterSingletonsStillRun) {
    Platform::LogCapture log;
    Game::AddSingleton<Thrower>();
    // Registered after the throwing one, so it would miss its update if the exception ended the
    // frame.
    Game::AddSingleton<FakeTimer>();
    for (int i = 0; i < 3; ++i) Game::Update();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 3);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "boom"), 3);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"timer", "timer", "timer"}));
}

TEST_F(GameTest, CloseDestroysNineSingletonsInReverseOrderOnceEach) {
    auto* s1 = Game::AddSingleton<Numbered<1>>();
    Game::AddSingleton<Numbered<2>>();
    Game::AddSingleton<Numbered<3>>();
    Game::AddSingleton<Numbered<4>>();
    Game::AddSingleton<Numbered<5>>();
    Game::AddSingleton<Numbered<6>>();
    Game::AddSingleton<Numbered<7>>();
    Game::AddSingleton<Numbered<8>>();
    auto* s9 = Game::AddSingleton<Numbered<9>>();
    Game::Close();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"destroy9", "destroy8", "destroy7", "destroy6", "destroy5", "destroy4",
                                                 "destroy3", "destroy2", "destroy1"}));
    // A second Destroy disposes nothing.
    s1->Destroy();
    s9->Destroy();
    // The objects are read after Close(), so closing must dispose them without freeing them on the
    // spot.
    EXPECT_EQ(s1->disposed, 1);
    EXPECT_EQ(s9->disposed, 1);
    EXPECT_TRUE(s1->IsDisposed());
    EXPECT_EQ(Numbered<1>::Instance(), nullptr);
    EXPECT_EQ(Game::SingletonCount(), 0u);
}

TEST_F(GameTest, CloseGoesOnWhenOneDestroyThrows) {
    Platform::LogCapture log;
    Game::AddSingleton<Numbered<1>>();
    Game::AddSingleton<FailingDestroy>();
    Game::AddSingleton<Numbered<2>>();
    Game::Close();
    // Closing runs backwards, so "destroy1" comes after the failing one and shows that the loop
    // went on.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"destroy2", "destroy1"}));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "save failed"), 1);
}

TEST_F(GameTest, DuplicateRegistrationFailsAndLeavesRegistryUnchanged) {
    Game::AddSingleton<Awakened>();
    // Caught by hand instead of with EXPECT_THROW, because the message is checked too. FAIL()
    // covers the case where nothing is thrown.
    try {
        Game::AddSingleton<Awakened>();
        FAIL() << "expected a throw";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "already exist singleton: Awakened");
    }
    EXPECT_EQ(Game::SingletonCount(), 1u);
    // A single "awake": the duplicate was refused before its Awake() ran.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"awake"}));

    // Registering a second instance directly, past Game, is refused by the singleton itself.
    Awakened stray;
    try {
        stray.Register();
        FAIL() << "expected a throw";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "singleton register twice! Awakened");
    }
}

TEST(TimeHelperTest, TransitionAndSecondsTruncate) {
    Platform::FakeClockScope clock(1999);
    TimeInfo info;
    EXPECT_EQ(info.Transition(0), 0);
    // 1999 ms is cut to 1 second, not rounded to 2.
    EXPECT_EQ(TimeHelper::ClientNowSeconds(), 1);
    EXPECT_EQ(info.ClientNow(), 1999);
    EXPECT_EQ(TimeHelper::OneDay, 86400000);
    EXPECT_EQ(TimeHelper::Hour, 3600000);
    EXPECT_EQ(TimeHelper::Minute, 60000);
}

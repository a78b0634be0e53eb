/*
 * Drives a Host frame by frame and checks the exact order in which it calls behaviours, frame
 * hooks and scene builders. Recorder components and small hook lambdas append strings to one
 * shared trace; a test clears it just before the frames it cares about and then compares the whole
 * list, so a missing, extra or reordered call fails. Fixture tests get a fresh Host as a member,
 * while the lifetime test builds its own, since only one may exist at a time. Other tests count
 * log errors, read the fake clock or count allocations.
 */
#include "UiTestSupport.h"

#include "platform/Clock.h"
#include "platform/Host.h"
#include "platform/Layout.h"
#include "platform/Tweens.h"
#include "platform/Log.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Platform;

namespace {

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Records every callback as "<tag>.<step>".
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { Trace().push_back(tag_ + ".Awake"); }
    void OnEnable() override { Trace().push_back(tag_ + ".OnEnable"); }
    void OnDisable() override { Trace().push_back(tag_ + ".OnDisable"); }
    void Update() override { Trace().push_back(tag_ + ".Update"); }
    void LateUpdate() override { Trace().push_back(tag_ + ".LateUpdate"); }
    void OnDestroy() override { Trace().push_back(tag_ + ".OnDestroy"); }
    void OnApplicationFocus(bool f) override { Trace().push_back(tag_ + ".Focus" + (f ? "1" : "0")); }
    void OnApplicationPause(bool p) override { Trace().push_back(tag_ + ".Pause" + (p ? "1" : "0")); }
    void OnApplicationQuit() override { Trace().push_back(tag_ + ".Quit"); }

private:
    std::string tag_;
};

class HostTest : public ::testing::Test {
protected:
    // The host member is destroyed after TearDown has run, and behaviours still alive then write
    // their last entries into the trace. Clearing here as well removes those before the next
    // fixture test starts.
    void SetUp() override { Trace().clear(); }
    void TearDown() override { Trace().clear(); }
    Host host;
};

TEST_F(HostTest, SceneWakesAfterTheLoadRequestReturnsAndThenUpdates) {
    host.RegisterScene("Game", [](Host& h) {
        Node* global = h.CreateNode("Global");
        global->AddComponent<Recorder>("global");
        // Added during the build but woken only once the builder is done.
        EXPECT_TRUE(Trace().empty());
    });
    // The request only queues the load. Until a frame runs there is no node to find, the operation
    // is not done, and a completion callback can still be attached before it fires.
    auto op = host.LoadScene("Game");
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(host.Find("/Global"), nullptr);
    bool completed = false;
    op->OnCompleted([&](AsyncOperation& o) {
        completed = true;
        // Completion comes after the wake.
        EXPECT_EQ(Trace(), (std::vector<std::string>{"global.Awake", "global.OnEnable"}));
        EXPECT_FALSE(o.Failed());
    });
    EXPECT_TRUE(Trace().empty());

    EXPECT_EQ(host.RunFrames(1), 1);
    EXPECT_TRUE(completed);
    ASSERT_NE(host.Find("/Global"), nullptr);
    EXPECT_EQ(host.Find("Global")->SceneName(), "Game");
    EXPECT_EQ(host.ActiveSceneName(), "Game");
    // One frame covers the build, the wake and a full update: the new behaviour does not wait for
    // the next frame to get its Update and LateUpdate.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"global.Awake", "global.OnEnable", "global.Update",
                                                 "global.LateUpdate"}));
}

TEST_F(HostTest, UnknownSceneFailsWithAnError) {
    LogCapture log;
    auto op = host.LoadScene("Nowhere");
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(log.Count(LogLevel::Error, "Nowhere"), 1);
}

TEST_F(HostTest, LoadingASceneDestroysTheOldOneButKeepsDontDestroyOnLoadRoots) {
    host.RegisterScene("Init", [](Host& h) {
        h.CreateNode("Launcher")->AddComponent<Recorder>("launcher");
        Node* keep = h.CreateNode("Keep");
        keep->AddComponent<Recorder>("keep");
        h.DontDestroyOnLoad(keep);
    });
    host.RegisterScene("Game", [](Host& h) { h.CreateNode("Global")->AddComponent<Recorder>("global"); });
    host.LoadScene("Init");
    host.RunFrames(1);
    Handle<Node> launcher = host.Find("/Launcher");
    ASSERT_TRUE(launcher);
    host.LoadScene("Game");
    // Clearing after the request drops the entries of the Init frame, which leaves only the frame
    // that performs the switch.
    Trace().clear();
    host.RunFrames(1);
    EXPECT_FALSE(launcher);
    EXPECT_EQ(host.Find("/Launcher"), nullptr);
    ASSERT_NE(host.Find("/Keep"), nullptr);
    EXPECT_EQ(host.Find("/Keep")->SceneName(), "DontDestroyOnLoad");
    // The old scene is torn down before the new one wakes, and launcher gets no update in that
    // frame. The kept behaviour is not woken a second time and updates ahead of the newcomer.
    std::vector<std::string> expected{"launcher.OnDisable", "launcher.OnDestroy", "global.Awake", "global.OnEnable",
                                      "keep.Update",        "global.Update",      "keep.LateUpdate", "global.LateUpdate"};
    EXPECT_EQ(Trace(), expected);
}

TEST_F(HostTest, FrameOrderPutsTheGameLastAndTweensBetweenUpdateAndLateUpdate) {
    struct Game : Recorder {
        Game() : Recorder("game") { executionOrder = kGameExecutionOrder; }
    };
    // The game wakes first yet updates after the ordinary behaviour.
    host.CreateNode("Global")->AddComponent<Game>();
    host.CreateNode("Other")->AddComponent<Recorder>("view");
    // The hooks are added with Tweens ahead of Input, yet the trace has input first: the phase
    // places a hook in the frame, not the order of the calls.
    host.AddFrameHook(FramePhase::Tweens, [] { Trace().push_back("tweens"); });
    host.AddFrameHook(FramePhase::Input, [] { Trace().push_back("input"); });
    int late = host.AddFrameHook(FramePhase::LateFrame, [] { Trace().push_back("late"); });
    Trace().clear();
    host.RunFrames(1);
    std::vector<std::string> expected{"input", "view.Update", "game.Update", "tweens", "view.LateUpdate",
                                      "game.LateUpdate", "late"};
    EXPECT_EQ(Trace(), expected);
    host.RemoveFrameHook(late);
    Trace().clear();
    host.RunFrames(1);
    EXPECT_EQ(Trace().back(), "game.LateUpdate");
}

TEST_F(HostTest, ModelOnlyStepsRunTheGameAndTimeButNotTheViews) {
    struct Game : Recorder {
        Game() : Recorder("game") { executionOrder = kGameExecutionOrder; }
    };
    struct After : Recorder {
        // One step past the game's order, to show that the model-only frame runs behaviours beyond
        // kGameExecutionOrder too and not just those exactly on it. The plain recorder sits below
        // and is skipped.
        After() : Recorder("after") { executionOrder = kGameExecutionOrder + 1; }
    };
    host.CreateNode("Global")->AddComponent<Game>();
    host.CreateNode("View")->AddComponent<Recorder>("view");
    host.CreateNode("Late")->AddComponent<After>();
    host.AddFrameHook(FramePhase::Tweens, [] { Trace().push_back("tweens"); });
    Node* mover = host.CreateNode("Mover");
    bool done = false;
    Tweens::DoLocalMove(mover, {10, 0, 0}, 0.5f).OnComplete([&done] { done = true; });
    // A layout group the full step would arrange: its child stays where it is.
    Node* row = uitest::Box(uitest::MakeCanvas(host, "Canvas"), "Row", {621, 1344}, {1000, 200});
    row->AddComponent<HorizontalLayoutGroup>();
    Node* cell = uitest::Box(row, "Cell", {0, 0}, {100, 50});
    // Read before any frame, hence before a layout pass could move the cell. The same value serves
    // twice: unchanged after the model-only frames, different after one full frame.
    const Vec2 cellAt = cell->Rect()->anchoredPosition;

    host.SetFrameMode(FrameMode::ModelOnly);
    Trace().clear();
    // Sixty steps of 1/60 s make one second, twice the tween's 0.5 s, so its completion falls well
    // inside the run.
    EXPECT_EQ(host.RunFrames(60, 1.0 / 60.0), 60);
    std::vector<std::string> frame{"game.Update", "after.Update", "tweens", "game.LateUpdate", "after.LateUpdate"};
    // The first five entries are compared as one frame and the size check covers the rest: 60
    // frames of 5 entries give 300, so a single call to the view would break it.
    EXPECT_EQ(std::vector<std::string>(Trace().begin(), Trace().begin() + 5), frame);
    EXPECT_EQ(Trace().size(), 60 * frame.size());
    // The tween's time and callback run; the node it moves does not.
    EXPECT_TRUE(done);
    EXPECT_EQ(mover->LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(cell->Rect()->anchoredPosition, cellAt);

    host.SetFrameMode(FrameMode::Full);
    Trace().clear();
    host.RunFrames(1);
    EXPECT_EQ(Trace().front(), "view.Update");
    EXPECT_NE(cell->Rect()->anchoredPosition, cellAt);
}

TEST_F(HostTest, FrameDeltaCountAndFakeClock) {
    // The fake clock starts at 1'000'000 ms and moves with the frames. Fractions of a millisecond
    // must carry over from step to step: cutting each 1/60 s to 16 ms would end 60 frames at
    // 1'000'960 instead of 1'001'000.
    FakeClockScope clock(1'000'000);
    EXPECT_EQ(host.RunFrames(60, 1.0 / 60.0), 60);
    EXPECT_EQ(host.FrameCount(), 60);
    EXPECT_DOUBLE_EQ(host.DeltaTime(), 1.0 / 60.0);
    EXPECT_NEAR(host.Time(), 1.0, 1e-9);
    // 60 steps of 16.67 ms add up to exactly one second on the clock.
    EXPECT_EQ(Clock::UtcMilliseconds(), 1'001'000);
    host.SetFrameDelta(0.5);
    host.RunFrames(2);
    EXPECT_DOUBLE_EQ(host.DeltaTime(), 0.5);
    EXPECT_EQ(Clock::UtcMilliseconds(), 1'002'000);
}

TEST_F(HostTest, DestroyIsSeenAtOnceAndFreedAtTheEndOfTheFrame) {
    Node* a = host.CreateNode("A");
    Node* child = a->AddChild("Child");
    child->AddComponent<Recorder>("child");
    Handle<Node> handle(child);
    Handle<Recorder> comp(child->GetComponent<Recorder>());
    struct Killer : Behaviour {
        // Order -1 puts the killer's Update ahead of the child's in the same pass, so the child is
        // destroyed while its own turn is still to come.
        Killer() { executionOrder = -1; }
        Node* victim = nullptr;
        bool readable = false;
        void Update() override {
            if (victim == nullptr) return;
            Host::Get().Destroy(victim);
            // Still readable for the rest of the frame.
            readable = victim->Name() == "Child" && victim->IsDestroyed();
            // The node is freed at the end of the frame, so the raw pointer must not be kept for a
            // later Update.
            victim = nullptr;
        }
    };
    auto* killer = host.CreateNode("K")->AddComponent<Killer>();
    host.FlushDestroyed();
    killer->victim = child;
    Trace().clear();
    host.RunFrames(1);
    EXPECT_TRUE(killer->readable);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(comp);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(a->ChildCount(), 0u);
    EXPECT_THROW((void)handle->Name(), MissingObjectError);
    // The destroyed behaviour got no update after its destruction.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}));
}

TEST_F(HostTest, ActivationDrivesEnableAndDisableAndDefersAwake) {
    Node* parent = host.CreateNode("P");
    parent->SetActive(false);
    Node* child = parent->AddChild("C");
    auto* rec = child->AddComponent<Recorder>("c");
    EXPECT_FALSE(rec->IsAwake());
    parent->SetActive(true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    Trace().clear();
    rec->SetEnabled(false);
    rec->SetEnabled(true);
    child->SetActive(false);
    parent->SetActive(false); // child already inactive: nothing
    child->SetActive(true);   // parent still inactive: nothing
    parent->SetActive(true);
    // The four entries match four of the six calls: disable, enable, child off, parent on. Awake
    // is not repeated when the node comes back.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
    Trace().clear();
    // A disabled behaviour on an active node wakes but is not enabled and gets no update.
    auto* off = host.CreateNode("Off")->AddComponent<Recorder>("off");
    EXPECT_TRUE(off->IsAwake());
    off->SetEnabled(false);
    Trace().clear();
    host.RunFrames(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"c.Update", "c.LateUpdate"}));
}

TEST_F(HostTest, MovingBetweenActiveAndInactiveParentsNotifies) {
    Node* on = host.CreateNode("On");
    Node* off = host.CreateNode("Off");
    off->SetActive(false);
    Node* child = on->AddChild("C");
    child->AddComponent<Recorder>("c");
    Trace().clear();
    child->SetParent(off, false);
    EXPECT_EQ(child->Parent(), off);
    child->SetParent(on);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
    // A detached tree wakes when it joins an active scene hierarchy, not before.
    auto tree = Node::CreateDetached("T");
    tree->AddComponent<Recorder>("t");
    // Ownership moves from the unique_ptr into the parent, and the returned raw pointer is what
    // the test uses afterwards. The parent is inactive, so the tree sleeps on until SetActive
    // below.
    Node* adopted = off->AdoptChild(std::move(tree));
    Trace().clear();
    off->SetActive(true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
    Trace().clear();
    // Destroying a single component calls OnDisable and OnDestroy at once and takes it off the
    // node's count without waiting for a frame.
    host.Destroy(adopted->GetComponent<Recorder>());
    EXPECT_EQ(Trace(), (std::vector<std::string>{"t.OnDisable", "t.OnDestroy"}));
    EXPECT_EQ(adopted->ComponentCount(), 0u);
    host.Destroy(off);
    Trace().clear();
    host.RunFrames(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"c.Update", "c.LateUpdate"}));
}

TEST_F(HostTest, FocusPauseAndQuitSignals) {
    host.CreateNode("G")->AddComponent<Recorder>("g");
    Node* hidden = host.CreateNode("H");
    hidden->AddComponent<Recorder>("h");
    hidden->SetActive(false);
    Trace().clear();
    host.SetFocus(false);
    host.SetFocus(false); // no change, no call
    host.SetPause(true);
    host.SetPause(false);
    host.SetFocus(true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"g.Focus0", "g.Pause1", "g.Pause0", "g.Focus1"}));
    EXPECT_TRUE(host.HasFocus());
    EXPECT_FALSE(host.IsPaused());

    struct QuitOnThird : Behaviour {
        int frames = 0;
        void Update() override {
            if (++frames == 3) Host::Get().Quit();
        }
    };
    host.CreateNode("Q")->AddComponent<QuitOnThird>();
    Trace().clear();
    // The frame in which Quit is called still counts and runs to its end: 3 is returned out of the
    // 10 asked for, and g.Quit lands after that frame's LateUpdate entries. A later call runs
    // nothing.
    EXPECT_EQ(host.RunFrames(10), 3);
    EXPECT_TRUE(host.HasQuit());
    int quits = 0;
    for (auto& t : Trace()) quits += t == "g.Quit" ? 1 : 0;
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(Trace().back(), "g.Quit");
    EXPECT_EQ(host.RunFrames(5), 0);
}

TEST_F(HostTest, DeviceSettingsReadBack) {
    EXPECT_EQ(host.TargetFrameRate(), -1);
    host.SetTargetFrameRate(60);
    EXPECT_EQ(host.TargetFrameRate(), 60);
    EXPECT_EQ(host.GetSleepTimeout(), SleepTimeout::SystemSetting);
    host.SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(host.GetSleepTimeout(), SleepTimeout::NeverSleep);
    EXPECT_EQ(host.GetSystemLanguage(), SystemLanguage::English);
    EXPECT_EQ(host.ScreenSize(), (Vec2{1242, 2688}));
}

TEST_F(HostTest, ThrowingCallbacksAreLoggedAndTheOthersRun) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    host.CreateNode("T")->AddComponent<Thrower>();
    host.CreateNode("R")->AddComponent<Recorder>("r");
    LogCapture log;
    Trace().clear();
    // The thrower is created first, so its exception comes before r has had its turn. Two frames
    // give two errors, which shows that a behaviour that threw is called again in the next frame.
    host.RunFrames(2);
    EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "Update of Thrower"), 2);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(HostTest, RunFramesInsideAFrameIsRefused) {
    struct Nested : Behaviour {
        int result = -1;
        void Update() override { result = Host::Get().RunFrames(1); }
    };
    auto* nested = host.CreateNode("N")->AddComponent<Nested>();
    LogCapture log;
    host.RunFrames(1);
    EXPECT_EQ(nested->result, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(host.FrameCount(), 1);
}

TEST(HostLifetime, TearDownAndBootAgain) {
    Trace().clear();
    // Two rounds, because the second shows that the destructor of the first gave up the
    // single-instance slot and left nothing behind that keeps a new Host from booting.
    for (int boot = 0; boot < 2; ++boot) {
        EXPECT_EQ(Host::Instance(), nullptr);
        {
            Host host;
            EXPECT_EQ(&Host::Get(), &host);
            // The constructor throws, so no second object comes to exist; the first one stays the
            // instance and goes on to load and run the scene.
            EXPECT_THROW(Host second, std::logic_error);
            host.RegisterScene("Game", [](Host& h) { h.CreateNode("Global")->AddComponent<Recorder>("g"); });
            host.LoadScene("Game");
            host.RunFrames(2);
            EXPECT_EQ(host.FrameCount(), 2);
        }
        EXPECT_EQ(Trace().back(), "g.OnDestroy");
        Trace().clear();
    }
    EXPECT_THROW(Host::Get(), std::logic_error);
}

} // namespace

namespace {
// Counts its updates in a plain int. A Recorder would build strings and grow the trace, and those
// allocations would swamp the count.
class Quiet : public Behaviour {
public:
    void Update() override { ++updates; }
    int updates = 0;
};
} // namespace

// The update pass's copy of the behaviour list grows with the list, not by one each time a
// behaviour is added (that was an allocation in every frame after a new widget).
TEST_F(HostTest, FramesAfterEachNewBehaviourRarelyAllocate) {
    host.RunFrames(1);
    std::vector<Quiet*> quiet;
    size_t inFrames = 0;
    for (int i = 0; i < 200; ++i) {
        quiet.push_back(host.CreateNode("Quiet")->AddComponent<Quiet>());
        TestSupport::AllocationCounter allocations;
        host.RunFrames(1); // wakes the new one
        host.RunFrames(1);
        inFrames += allocations.Count();
    }
    // One allocation for each new behaviour would give at least 200. A list that doubles reaches
    // 200 entries in about 8 or 9 steps, which fits under 12.
    EXPECT_LE(inFrames, 12u);
    EXPECT_EQ(quiet.front()->updates, 400);
}

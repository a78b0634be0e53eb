// The fixed step: how many run per frame, where they sit in the frame, and what a step's
// behaviours read and write.
#include "platform/Collider.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

using namespace Platform;

namespace {

// One list shared by all Steppers, so the order of calls across nodes can be compared. It lives as
// long as the process, and tests outside the fixture add to it without clearing it.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Records its frame callbacks and trigger entries under its name, and lets a test run its own code
// inside a fixed step through onFixed.
class Stepper : public Behaviour, public TriggerHandler {
public:
    // A lower order runs earlier: in the ordering test -5 goes before 5 although its node was
    // created later.
    explicit Stepper(std::string name, int order = 0) : name_(std::move(name)) { executionOrder = order; }
    void FixedUpdate() override {
        ++fixedUpdates;
        Trace().push_back(name_ + ".FixedUpdate");
        // Calling an empty std::function throws, and most Steppers here have none set.
        if (onFixed) onFixed();
    }
    void Update() override { Trace().push_back(name_ + ".Update"); }
    void LateUpdate() override { Trace().push_back(name_ + ".LateUpdate"); }
    void OnTriggerEnter(Collider&) override { Trace().push_back(name_ + ".OnTriggerEnter"); }
    int fixedUpdates = 0;
    std::function<void()> onFixed;

private:
    std::string name_;
};

class FixedStepTest : public ::testing::Test {
protected:
    void SetUp() override { Trace().clear(); }
    void TearDown() override { Trace().clear(); }
    Host host;
};

TEST(FixedStepFrames, FramesRunTheDueStepsFromWholeMicroseconds) {
    struct Case {
        double delta;
        std::vector<int> stepsPerFrame;
        bool dropsSteps;
    };
    // A step is 20000 microseconds and the remainder carries over to the next frame. At 1/30 s a
    // frame counts as 33333, so three frames make 99999, just short of a fifth step, and the third
    // frame runs 1. The fourth reaches 133332, six steps, and runs 2. At 1/60 s a frame rounds up
    // to 16667, so six frames make 100002 and the fifth step is due on the sixth frame.
    const Case cases[] = {
        {0.02, {1, 1, 1, 1}, false},
        {0.01, {0, 1, 0, 1}, false},
        {1.0 / 144, {0, 0, 1, 0, 0, 1, 0}, false},
        {1.0 / 60, {0, 1, 1, 1, 1, 1, 0}, false},
        {1.0 / 30, {1, 2, 1, 2, 2}, false},
        {0.05, {2, 3, 2, 3}, false},
        {0.3, {15, 15}, false},
        {0.35, {16, 16, 16}, true}, // 17.5 steps due a frame: at most 1/3 s of them run
        {1.0, {16, 16}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        // A new host for each case, so no leftover time from the previous delta shifts the counts.
        Host host;
        auto* stepper = host.CreateNode("S")->AddComponent<Stepper>("s");
        LogCapture log;
        std::vector<int> seen;
        for (size_t frame = 0; frame < c.stepsPerFrame.size(); ++frame) {
            int before = stepper->fixedUpdates;
            host.RunFrames(1, c.delta);
            seen.push_back(stepper->fixedUpdates - before);
        }
        EXPECT_EQ(seen, c.stepsPerFrame);
        // Compares both ways: the warning must appear when steps are dropped and must be absent
        // when they are not.
        EXPECT_EQ(log.Count(LogLevel::Warning, "fixed steps and dropped") > 0, c.dropsSteps);
    }
}

TEST_F(FixedStepTest, StepsRunAfterInputAndBeforeUpdateInUpdateOrder) {
    Node* zone = host.CreateNode("Zone");
    zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<Stepper>("zone", 5);
    Node* car = host.CreateNode("Car");
    // Starts the car away from the zone, so that the move made inside the step is what brings the
    // two together.
    car->SetPosition({10, 0, 0});
    car->AddComponent<BoxCollider>();
    car->AddComponent<Rigidbody>()->isKinematic = true;
    auto* driver = car->AddComponent<Stepper>("car", -5);
    // The move takes effect after the FixedUpdate calls, which is why zone.FixedUpdate comes
    // before both trigger entries in the expected trace.
    driver->onFixed = [car] { car->GetComponent<Rigidbody>()->MovePosition({0, 0, 0}); };
    host.AddFrameHook(FramePhase::Input, [] { Trace().push_back("input"); });
    // A frame of 0.02 s makes exactly one step, so each callback appears once.
    host.RunFrames(1, 0.02);
    // The zone's collider registered first, so its side of the pair hears first.
    const std::vector<std::string> expected = {"input",          "car.FixedUpdate",     "zone.FixedUpdate",
                                               "zone.OnTriggerEnter", "car.OnTriggerEnter", "car.Update",
                                               "zone.Update",    "car.LateUpdate",      "zone.LateUpdate"};
    EXPECT_EQ(Trace(), expected);
}

TEST_F(FixedStepTest, BehavioursReadThePoseTheStepBeganWithAndTheLastMoveWins) {
    Node* car = host.CreateNode("Car");
    car->AddComponent<BoxCollider>();
    auto* body = car->AddComponent<Rigidbody>();
    body->isKinematic = true;
    std::vector<float> readsFirst, readsSecond, nodeReads;
    auto* first = car->AddComponent<Stepper>("first", 0);
    auto* second = car->AddComponent<Stepper>("second", 1);
    first->onFixed = [&] {
        readsFirst.push_back(body->Position().x);
        body->MovePosition(body->Position() + Vec3{1, 0, 0});
        // Position() still gives the pose from the start of the step, so this asks for start + 2,
        // not start + 3, and replaces the request above.
        body->MovePosition(body->Position() + Vec3{2, 0, 0});
    };
    second->onFixed = [&] {
        readsSecond.push_back(body->Position().x);
        nodeReads.push_back(car->Position().x);
        body->MovePosition(body->Position() + Vec3{3, 0, 0}); // the step's last move
    };
    host.RunFrames(3, 0.02);
    // In the first step the requests are 1, 2 and 3 from a start of 0, and the last wins, so the
    // next step starts at 3. Adding them up would have given 6.
    EXPECT_EQ(readsFirst, (std::vector<float>{0, 3, 6}));
    EXPECT_EQ(readsSecond, readsFirst);
    EXPECT_EQ(nodeReads, readsFirst);
    EXPECT_FLOAT_EQ(car->Position().x, 9);
    // The velocity comes from the distance actually moved in the step, 3 units in 0.02 s, or 150 a
    // second.
    EXPECT_FLOAT_EQ(body->Velocity().x, 3 / 0.02f);
}

TEST_F(FixedStepTest, DisabledAndInactiveBehavioursGetNoStep) {
    auto* off = host.CreateNode("Off")->AddComponent<Stepper>("off");
    off->SetEnabled(false);
    Node* parent = host.CreateNode("Parent");
    auto* hidden = parent->AddChild("Child")->AddComponent<Stepper>("hidden");
    // The child is not switched off itself; its inactive parent is enough to keep steps from it.
    parent->SetActive(false);
    auto* on = host.CreateNode("On")->AddComponent<Stepper>("on");
    host.RunFrames(3, 0.02);
    EXPECT_EQ(off->fixedUpdates, 0);
    EXPECT_EQ(hidden->fixedUpdates, 0);
    // Shows that steps were due in these frames, so the zeros above come from the disabled and
    // hidden states.
    EXPECT_EQ(on->fixedUpdates, 3);
    off->SetEnabled(true);
    parent->SetActive(true);
    host.RunFrames(1, 0.02);
    // One step, not four: steps missed while switched off are not made up.
    EXPECT_EQ(off->fixedUpdates, 1);
    EXPECT_EQ(hidden->fixedUpdates, 1);
}

// Steps decide outcomes, so a fast-forward runs them all.
TEST_F(FixedStepTest, ModelOnlyFramesRunEveryStep) {
    auto* view = host.CreateNode("View")->AddComponent<Stepper>("view");
    host.SetFrameMode(FrameMode::ModelOnly);
    host.RunFrames(5, 0.02);
    EXPECT_EQ(view->fixedUpdates, 5);
    // The host's own count must agree with what the behaviour saw.
    EXPECT_EQ(host.FixedStepCount(), 5);
    EXPECT_DOUBLE_EQ(Host::FixedDeltaTime(), 0.02);
}

} // namespace

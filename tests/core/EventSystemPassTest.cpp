/*
 * Checks the per-frame update and late update passes over the queues of entities kept by
 * EntityEventSystem. Each system writes a line to the shared Trace(), so the tests can read who
 * was served and in what order. A pass moves an entity to the back of its queue before running its
 * systems, and drops a disposed one when it is reached. Game::Update drives the update pass, and
 * TestSupport::RunFrame also brings the late update.
 */
#include "EventTestSupport.h"

#include "core/Entity.h"
#include "core/EntityEventSystem.h"
#include "core/EntityScene.h"
#include "core/Game.h"
#include "core/Root.h"
#include "platform/Log.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quarvel;
using namespace EventTestSupport;

namespace {

// Has systems of both kinds and so sits in both queues.
class Ticker : public Entity, public IUpdate, public ILateUpdate {
    KIV_ENTITY(Ticker)
public:
    std::string label;
    // Runs inside the first update system, before the trace line.
    std::function<void(Ticker&)> onUpdate;
};
class Faulty : public Entity, public IUpdate {
    KIV_ENTITY(Faulty)
};
class Quiet : public Entity, public IAwake<> {
    KIV_ENTITY(Quiet)
};

class TickerUpdate final : public UpdateSystem<Ticker> {
protected:
    void Update(Ticker& self) override {
        if (self.onUpdate) self.onUpdate(self);
        Trace().push_back("update " + self.label);
    }
};
// A second update system for the same class. Its line comes directly after the first one's for the
// same entity, which shows that the pass goes entity by entity and not system by system.
class TickerSecondUpdate final : public UpdateSystem<Ticker> {
protected:
    void Update(Ticker& self) override { Trace().push_back("second " + self.label); }
};
class TickerLateUpdate final : public LateUpdateSystem<Ticker> {
protected:
    void LateUpdate(Ticker& self) override { Trace().push_back("late " + self.label); }
};
class FaultyUpdate final : public UpdateSystem<Faulty> {
protected:
    void Update(Faulty&) override { throw std::runtime_error("update failed"); }
};
// Gives Quiet a system that is not an update system, so having some system is not enough to be
// queued.
class QuietAwake final : public AwakeSystem<Quiet> {
protected:
    void Awake(Quiet&) override { Trace().push_back("awake quiet"); }
};

class EventSystemPassTest : public SceneTest {
protected:
    void RegisterTypes(TypeRegistry& r) override {
        r.Entity<Ticker>();
        r.Entity<Faulty>();
        r.Entity<Quiet>();
        r.System<TickerUpdate>();
        r.System<TickerSecondUpdate>();
        r.System<TickerLateUpdate>();
        r.System<FaultyUpdate>();
        r.System<QuietAwake>();
    }
    Ticker* Add(const std::string& label) {
        Ticker* t = scene->AddChild<Ticker>();
        // Setting the label after AddChild is early enough, since the systems that read it run
        // only in a later pass.
        t->label = label;
        return t;
    }
    // Reduces the trace to the labels from the first update system: "update a" becomes "a", the
    // prefix being 7 characters long, and the "second" and "late" lines are left out.
    std::vector<std::string> Updates() const {
        std::vector<std::string> out;
        for (const std::string& line : Trace())
            if (line.rfind("update ", 0) == 0) out.push_back(line.substr(7));
        return out;
    }
};

} // namespace

TEST_F(EventSystemPassTest, TwoSystemsOfAKindRunInRegistrationOrderAndLateUpdateAfterAllUpdates) {
    Add("a");
    Add("b");
    TestSupport::RunFrame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"update a", "second a", "update b", "second b", "late a", "late b"}));
}

TEST_F(EventSystemPassTest, AnEntityAddedDuringThePassIsFirstUpdatedNextFrame) {
    Ticker* a = Add("a");
    Add("b");
    a->onUpdate = [this](Ticker& self) {
        self.onUpdate = nullptr;
        Add("new");
    };
    Game::Update();
    EXPECT_EQ(Updates(), (std::vector<std::string>{"a", "b"}));
    // a went to the back before its systems ran, so the new one queues behind it.
    Trace().clear();
    Game::Update();
    // The queue starts as a, b. Serving a makes it b, a; adding the new one gives b, a, new;
    // serving b gives a, new, b. The first pass stops after the two entries it began with, so the
    // new one waits for this frame.
    EXPECT_EQ(Updates(), (std::vector<std::string>{"a", "new", "b"}));
}

TEST_F(EventSystemPassTest, AnEntityDisposedBeforeItsTurnIsSkippedAndDropsOut) {
    Ticker* a = Add("a");
    Ticker* b = Add("b");
    Ticker* c = Add("c");
    a->onUpdate = [b](Ticker&) { b->Dispose(); };
    // c disposes a, which it was served already in this pass.
    c->onUpdate = [a](Ticker&) { a->Dispose(); };
    EXPECT_EQ(events->QueueCount(InstanceQueueIndex::Update), 3u);
    Game::Update();
    // b is disposed while still queued, so its turn comes without a trace line. a was served
    // before c disposed it, so its line stands.
    EXPECT_EQ(Updates(), (std::vector<std::string>{"a", "c"}));
    // The two entries left are a and c: a is disposed already but keeps its place until the next
    // pass reaches it.
    EXPECT_EQ(events->QueueCount(InstanceQueueIndex::Update), 2u); // b dropped when reached
    // a is gone now, so c must not dispose it again in the next frame.
    c->onUpdate = nullptr;
    Trace().clear();
    Game::Update();
    EXPECT_EQ(Updates(), (std::vector<std::string>{"c"}));
    // This pass reached a and dropped it, leaving c alone.
    EXPECT_EQ(events->QueueCount(InstanceQueueIndex::Update), 1u);
}

TEST_F(EventSystemPassTest, AThrowingUpdateLogsOncePerFrameAndTheOthersStillRun) {
    Add("a");
    scene->AddChild<Faulty>();
    Add("b");
    Platform::LogCapture log;
    for (int frame = 0; frame < 3; ++frame) Game::Update();
    // One failure in each of three frames. The equal count for the text below shows that no other
    // error was logged.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 3);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "update failed"), 3);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"a", "b", "a", "b", "a", "b"}));
    // The failing entity keeps its place in the queue and is tried again in each frame.
    EXPECT_EQ(events->QueueCount(InstanceQueueIndex::Update), 3u);
}

TEST_F(EventSystemPassTest, AClassWithoutUpdateSystemsIsNeverQueued) {
    scene->AddChild<Quiet>();
    EXPECT_EQ(events->QueueCount(InstanceQueueIndex::Update), 0u);
    EXPECT_EQ(events->QueueCount(InstanceQueueIndex::LateUpdate), 0u);
    Add("a");
    EXPECT_EQ(events->QueueCount(InstanceQueueIndex::Update), 1u);
    EXPECT_EQ(events->QueueCount(InstanceQueueIndex::LateUpdate), 1u);
}

TEST_F(EventSystemPassTest, NothingRunsWhilePaused) {
    Add("a");
    // The entity is queued already, so an empty trace means that the passes were held back and not
    // that there was nothing to serve.
    Game::SetPauseQuery([] { return PauseState::Paused; });
    TestSupport::RunFrame();
    EXPECT_TRUE(Trace().empty());
    Game::SetPauseQuery([] { return PauseState::Running; });
    TestSupport::RunFrame();
    // One line from each system: the frame spent paused is not made up for, and the entity has
    // kept its place in both queues.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"update a", "second a", "late a"}));
}

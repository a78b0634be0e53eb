/*
 * Checks how EntityEventSystem hands an event to its AEvent handlers: in what order they run, what
 * becomes of a failure, and when a publisher goes on after handlers that wait. The handlers append
 * lines to the shared Trace(), and the ones that wait suspend on Gate() until a test calls
 * OpenGate with the index of that wait. RegisterTypes fixes the running order, which the expected
 * traces and the indexes into GetEventInfos both rely on. The last test feeds registries of its
 * own to AddTypes instead.
 */
#include "EventTestSupport.h"

#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/EntityEventSystem.h"
#include "core/EntityScene.h"
#include "core/EventInfo.h"
#include "core/EventSystemEvents.h"
#include "core/Root.h"
#include "platform/Log.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quarvel;
using namespace EventTestSupport;

namespace {

struct ScoreEvent {
    int points = 0;
};
struct SlowEvent {
    std::string tag;
};
struct UnhandledEvent {};

class ScoreEventFirst final : public AEvent<ScoreEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ScoreEvent a) override {
        Trace().push_back("first " + std::to_string(a.points) + " " + scene.Name);
        co_return;
    }
};
// Run contains no co_await or co_return, so it is an ordinary function: the exception leaves the
// call itself and no task is ever returned. It is registered between the other two, so the third
// handler's trace line shows that the failure did not end the round.
class ScoreEventThrows final : public AEvent<ScoreEvent> {
protected:
    KivTask<> Run(EntityScene&, ScoreEvent) override {
        Trace().push_back("second");
        throw std::runtime_error("score handler broke");
    }
};
class ScoreEventThird final : public AEvent<ScoreEvent> {
protected:
    // A field of the one handler object survives from one event to the next.
    KivTask<> Run(EntityScene&, ScoreEvent a) override {
        total += a.points;
        Trace().push_back("third total " + std::to_string(total));
        co_return;
    }
    // Publishing 5 and then 2 gives totals of 5 and 7; a fresh handler object for each event would
    // give 2 the second time.
    int total = 0;
};

// Slow handlers: one waits and then finishes, one waits and then fails, one never waits.
class SlowEventWaits final : public AEvent<SlowEvent> {
protected:
    // The event is taken by value, so the coroutine frame keeps its own copy and a.tag is still
    // valid after the wait, when Publish has long returned.
    KivTask<> Run(EntityScene&, SlowEvent a) override {
        Trace().push_back("waits start " + a.tag);
        co_await Gate();
        Trace().push_back("waits end " + a.tag);
    }
};
// The counterpart of ScoreEventThrows: this Run is a coroutine and throws after its wait, so the
// failure arises inside the later OpenGate call and not while the event is being published.
class SlowEventFailsLater final : public AEvent<SlowEvent> {
protected:
    KivTask<> Run(EntityScene&, SlowEvent a) override {
        Trace().push_back("fails start " + a.tag);
        co_await Gate();
        throw std::runtime_error("late failure " + a.tag);
    }
};
// Registered last, so its trace line shows that the two waiting handlers before it did not hold up
// the round. It takes no gate, which is why the tests count two gates for three handlers.
class SlowEventAtOnce final : public AEvent<SlowEvent> {
protected:
    KivTask<> Run(EntityScene&, SlowEvent a) override {
        Trace().push_back("at once " + a.tag);
        co_return;
    }
};

class AppPauseEventCount final : public AEvent<AppPauseEvent> {
protected:
    KivTask<> Run(EntityScene&, AppPauseEvent a) override {
        Trace().push_back(a.isPause ? "paused" : "resumed");
        co_return;
    }
};

// A plain call runs this coroutine up to its co_await and then returns to the test with the
// publisher suspended. The tag is a value because the temporary string made from the caller's
// literal dies with the call expression; events and scene are bare pointers and must outlive the
// wait.
KivVoid AwaitPublish(EntityEventSystem* events, EntityScene* scene, std::string tag) {
    Trace().push_back("publisher start " + tag);
    // Started outside the co_await: g++ 12 mishandles temporaries with destructors inside one.
    KivTask<> all = events->PublishAsync(*scene, SlowEvent{tag});
    co_await std::move(all);
    Trace().push_back("publisher resumed " + tag);
}

class EventBusTest : public HandlerTest {
protected:
    // Keep this order when adding handlers: the throwing and the late failing handler are both
    // looked up at index 1 of their event's list.
    void RegisterTypes(TypeRegistry& r) override {
        r.Event<ScoreEventFirst>();
        r.Event<ScoreEventThrows>();
        r.Event<ScoreEventThird>();
        r.Event<SlowEventWaits>();
        r.Event<SlowEventFailsLater>();
        r.Event<SlowEventAtOnce>();
        r.Event<AppPauseEventCount>();
    }
};

} // namespace

TEST_F(EventBusTest, AFailingHandlerIsLoggedOnceAndTheOthersStillRun) {
    Platform::LogCapture log;
    EXPECT_NO_THROW(events->Publish(*scene, ScoreEvent{5}));
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first 5 " + scene->Name, "second", "third total 5"}));
    // The first count takes in every error entry, the second only those with this text; both being
    // 1 means one entry in total, and it is the handler's.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "score handler broke"), 1);

    // The same under PublishAsync: it finishes after all three and does not fail.
    Trace().clear();
    log.Clear();
    KivTask<> all = events->PublishAsync(*scene, ScoreEvent{2});
    // None of the three handlers waits, so the combined task is already complete when PublishAsync
    // returns.
    EXPECT_TRUE(all.IsCompleted());
    EXPECT_NO_THROW(all.GetResult());
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first 2 " + scene->Name, "second", "third total 7"}));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "score handler broke"), 1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
}

TEST_F(EventBusTest, HandleLogsTheHandlersFailureAndNeverFails) {
    Platform::LogCapture log;
    const std::vector<EventInfo>& score = events->GetEventInfos<ScoreEvent>();
    ASSERT_EQ(score.size(), 3u);
    // Calls Handle directly, without Publish around it, so the logging is shown to happen in the
    // handler base. The static_cast is unchecked and relies on the ScoreEvent list holding
    // AEvent<ScoreEvent> objects.
    KivTask<> thrown = static_cast<AEvent<ScoreEvent>*>(score[1].IEvent)->Handle(*scene, ScoreEvent{1});
    EXPECT_TRUE(thrown.IsCompleted());
    EXPECT_NO_THROW(thrown.GetResult());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "score handler broke"), 1);

    const std::vector<EventInfo>& slow = events->GetEventInfos<SlowEvent>();
    ASSERT_EQ(slow.size(), 3u);
    KivTask<> later = static_cast<AEvent<SlowEvent>*>(slow[1].IEvent)->Handle(*scene, SlowEvent{"h"});
    EXPECT_FALSE(later.IsCompleted());
    // Gate 0 here, because this handler is the only one started; when the whole event is
    // published, the same handler waits on gate 1.
    OpenGate(0);
    EXPECT_TRUE(later.IsCompleted());
    EXPECT_NO_THROW(later.GetResult());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "late failure h"), 1);
}

TEST_F(EventBusTest, PublishDoesNotWaitForAHandlerThatWaits) {
    Platform::LogCapture log;
    events->Publish(*scene, SlowEvent{"a"});
    // Each handler ran up to its first wait, in registration order, before Publish returned.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"waits start a", "fails start a", "at once a"}));
    ASSERT_EQ(Gates().size(), 2u);

    // Gates are opened in reverse order of waiting. The failure is still logged although nobody
    // awaits the handler's task.
    OpenGate(1);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "late failure a"), 1);
    OpenGate(0);
    EXPECT_EQ(Trace().back(), "waits end a");
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
}

TEST_F(EventBusTest, PublishAsyncResumesThePublisherOnlyAfterEveryHandlersWait) {
    const std::vector<std::string> started = {"publisher start b", "waits start b", "fails start b", "at once b"};
    // Either handler may be the last to finish; gate 0 is the one that ends well, 1 the failing one.
    for (size_t firstGate : {0u, 1u}) {
        Trace().clear();
        // Gate indexes count from the start of the list, so without this the second round's waits
        // would be gates 2 and 3.
        Gates().clear();
        Platform::LogCapture log;
        AwaitPublish(events, scene, "b");
        EXPECT_EQ(Trace(), started);
        ASSERT_EQ(Gates().size(), 2u);

        OpenGate(firstGate);
        // The failing handler writes no line after its wait, so when gate 1 opens first the last
        // line is still the one from the start of the round.
        EXPECT_EQ(Trace().back(), firstGate == 0 ? "waits end b" : "at once b") << "the publisher resumed early";
        // A failure is logged when it happens, not when the publisher resumes.
        EXPECT_EQ(log.Count(Platform::LogLevel::Error, "late failure b"), firstGate == 1 ? 1 : 0);

        // The last wait ends: the handler's remaining work runs, then the publisher, inside this call.
        OpenGate(1 - firstGate);
        EXPECT_EQ(Trace().back(), "publisher resumed b");
        // The last line now belongs to the publisher, so the waiting handler's end is looked for
        // in the whole trace; it must appear once in either order.
        EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "waits end b"), 1);
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
    }
}

TEST_F(EventBusTest, PublishingAnEventWithoutHandlersDoesNothing) {
    events->Publish(*scene, UnhandledEvent{});
    KivTask<> task = events->PublishAsync(*scene, UnhandledEvent{});
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(Trace().empty());
    EXPECT_TRUE(events->GetEventInfos<UnhandledEvent>().empty());
    EXPECT_EQ(events->GetEventInfos<ScoreEvent>().size(), 3u);
}

TEST_F(EventBusTest, TheCoreEventsReachTheirHandlersWithTheirValues) {
    events->Publish(*scene, AppPauseEvent{true});
    events->Publish(*scene, AppPauseEvent{false});
    // No handler for this event is registered above, so the trace must stay at the two pause
    // lines.
    events->Publish(*scene, TimeScaleRefreshEvent{});
    EXPECT_EQ(Trace(), (std::vector<std::string>{"paused", "resumed"}));
}

namespace {

class NotAHandler : public Object {};
class NotAnInvoke : public Object {};

} // namespace

TEST_F(EventBusTest, ClassesOfTheWrongKindStopTheTableBuild) {
    struct Case {
        std::function<void(TypeRegistry&)> add;
        std::string prefix;
    };
    std::vector<Case> cases = {
        {[](TypeRegistry& r) { r.Attribute<EventAttribute, NotAHandler>(); }, "type not is AEvent: "},
        {[](TypeRegistry& r) { r.Attribute<InvokeAttribute, NotAnInvoke>(7); }, "type not is callback: "},
    };
    for (const Case& c : cases) {
        // AddTypes takes the registry by move, so each case builds its own.
        TypeRegistry registry;
        RegisterCore(registry);
        c.add(registry);
        try {
            events->AddTypes(std::move(registry));
            // Reached only when AddTypes accepted the wrong class.
            ADD_FAILURE() << "no error for " << c.prefix;
        } catch (const std::exception& e) {
            std::string text = e.what();
            // Searching backwards from position 0 can match only at position 0, so this tests that
            // the text starts with the prefix.
            EXPECT_EQ(text.rfind(c.prefix, 0), 0u) << text;
            EXPECT_NE(text.find(c.prefix == "type not is AEvent: " ? "NotAHandler" : "NotAnInvoke"), std::string::npos)
                << text;
        }
    }
}

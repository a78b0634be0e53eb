/*
 * Steps the scaled, unscaled and real-time timers by host frames and checks which callbacks run,
 * in which frame and in what order. A timer is made with a handler number and a target; when it
 * falls due, the handler registered under that number notes the target's tag and the host frame in
 * the shared list g_fired. The tests then compare that list, the log and the clocks' own
 * containers with what they expect. The fixture has to register the target type and both handlers
 * before a test adds a target or a timer.
 */
#include "TimerTestFixture.h"

#include "core/ATimer.h"
#include "core/InvokeHandler.h"
#include "core/TimerInvokeType.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Quarvel;
using namespace TimerTest;

namespace {

// These numbers are the only link between a timer and its handler: RegisterHandlers binds them to
// the two classes below, and the tests pass the same numbers when they make timers.
constexpr int RecordNumber = 7001;
constexpr int ThrowNumber = 7002;

class TimerTarget final : public Entity {
    KIV_ENTITY(TimerTarget)
public:
    int tag = 0;
};

// One handler call: the target's tag, or -1 when the handler got null, and the host frame in which
// it ran.
struct Fired {
    int tag;
    int64_t frame;
};
// Handlers are registered by type, so a test holds no instance to read results from; they report
// through this list instead. It outlives a single test and has to be cleared before each one.
std::vector<Fired> g_fired;

// Null is a valid argument here and is noted as -1. The tests give their targets tags from 1 up,
// so -1 can't be mistaken for a live target.
void Note(TimerTarget* self) {
    g_fired.push_back({self != nullptr ? self->tag : -1, Platform::Host::Get().FrameCount()});
}

class RecordTimer final : public ATimer<TimerTarget> {
protected:
    void Run(TimerTarget* self) override { Note(self); }
};

class ThrowTimer final : public ATimer<TimerTarget> {
protected:
    // Notes the call before throwing, so g_fired shows that the handler was reached even though it
    // failed. It needs a live target, because the message reads the tag without the null check
    // that Note makes.
    void Run(TimerTarget* self) override {
        Note(self);
        throw std::runtime_error("timer handler failed: " + std::to_string(self->tag));
    }
};

std::vector<int> Tags() {
    std::vector<int> tags;
    for (const Fired& f : g_fired) tags.push_back(f.tag);
    return tags;
}

class TimerClockTest : public TimeFixture {
protected:
    void SetUp() override {
        g_fired.clear();
        TimeFixture::SetUp();
    }
    // Called from TimeFixture::RegisterTypes once the time types are in the registry.
    void RegisterHandlers(TypeRegistry& r) override {
        r.Entity<TimerTarget>();
        r.Invoke<RecordTimer>(RecordNumber);
        r.Invoke<ThrowTimer>(ThrowNumber);
    }
    // Adds a live target to the entity scene and hands back the reference that a timer is made
    // with.
    Ref<Entity> Target(int tag) {
        auto* t = Root::Instance()->EntityScene()->AddChild<TimerTarget>();
        t->tag = tag;
        return Ref<Entity>(t);
    }
    double Now(ScaleTimerComponent& clock) { return ScaleTimerComponentSystem::GetDeltaNow(clock); }
};

} // namespace

TEST_F(TimerClockTest, OnceTimersFireByDueTimeThenInTheOrderAdded) {
    // Read once, so that the three timers at 500 ms have exactly equal due times and only the
    // order of adding can separate them.
    double now = Now(*scaled);
    ScaleTimerComponentSystem::NewOnceTimer(*scaled, now + 500, RecordNumber, Target(1));
    ScaleTimerComponentSystem::NewOnceTimer(*scaled, now + 500, RecordNumber, Target(2));
    ScaleTimerComponentSystem::NewOnceTimer(*scaled, now + 300, RecordNumber, Target(3));
    ScaleTimerComponentSystem::NewOnceTimer(*scaled, now + 500, RecordNumber, Target(4));
    // One step of 600 ms makes all four due together. The order seen therefore comes from the
    // clock's own sorting: 3 at 300 ms, then 1, 2 and 4 at 500 ms as they were added.
    Frames(1, 0.6);
    EXPECT_EQ(Tags(), (std::vector<int>{3, 1, 2, 4}));
    EXPECT_TRUE(scaled->timerActions.empty());
    EXPECT_TRUE(scaled->TimeId.empty());
}

TEST_F(TimerClockTest, RepeatedTimerUnderOneHundredMillisecondsIsRefused) {
    // A refused timer returns id 0 and uses up no id, which is why the first accepted one below
    // gets id 1.
    EXPECT_EQ(ScaleTimerComponentSystem::NewRepeatedTimer(*unscaled, 99.9, RecordNumber, Target(1)), 0);
    EXPECT_EQ(log->Count(Platform::LogLevel::Error, "time too small: 99.9"), 1);
    EXPECT_EQ(timer->NewRepeatedTimer(99, RecordNumber, Target(1)), 0);
    // The count is 2 although this is the first refusal of 99: the searched text is also the
    // beginning of the earlier "99.9" message.
    EXPECT_EQ(log->Count(Platform::LogLevel::Error, "time too small: 99"), 2);
    EXPECT_TRUE(unscaled->TimeId.empty());
    EXPECT_TRUE(timer->TimeId.empty());

    int64_t start = host->FrameCount();
    EXPECT_EQ(ScaleTimerComponentSystem::NewRepeatedTimer(*unscaled, 100, RecordNumber, Target(2)), 1);
    Frames(18); // 100 ms is six frames
    // 18 frames are 300 ms, so the timer fires in frames 6, 12 and 18 after the start.
    ASSERT_EQ(g_fired.size(), 3u);
    EXPECT_EQ(g_fired[0].frame, start + 6);
    EXPECT_EQ(g_fired[2].frame, start + 18);
}

TEST_F(TimerClockTest, OnceTimerInThePastIsLoggedAndFiresAtTheNextStep) {
    double now = Now(*scaled);
    ScaleTimerComponentSystem::NewOnceTimer(*scaled, now - 5000, RecordNumber, Target(7));
    // No frame has run since the fixture set the wall clock, so the idle clock still reads
    // StartUtc and the logged time can be worked out from it.
    EXPECT_EQ(log->Count(Platform::LogLevel::Error, "new once time too small: " + std::to_string(StartUtc - 5000)), 1);
    timer->NewOnceTimer(FrameTime() - 1, RecordNumber, Target(8));
    EXPECT_EQ(log->Count(Platform::LogLevel::Error, "new once time too small: " + std::to_string(StartUtc - 1)), 1);
    int64_t next = host->FrameCount() + 1;
    Frames(1);
    // Both fire in the same frame; the scaled clock takes its step before the real-time service,
    // so 7 comes before 8.
    ASSERT_EQ(Tags(), (std::vector<int>{7, 8}));
    EXPECT_EQ(g_fired[0].frame, next);
    EXPECT_EQ(g_fired[1].frame, next);
}

TEST_F(TimerClockTest, RepeatedPeriodCountsFromTheStepInWhichItFired) {
    // The same rule is checked on a clock driven by frames and on the real-time service, which
    // keep separate timers.
    for (bool realTime : {false, true}) {
        SCOPED_TRACE(realTime ? "real time" : "unscaled clock");
        g_fired.clear();
        int64_t id = realTime ? timer->NewRepeatedTimer(1000, RecordNumber, Target(1))
                              : ScaleTimerComponentSystem::NewRepeatedTimer(*unscaled, 1000, RecordNumber, Target(1));
        Frames(1, 2.5); // a late step, far past the first due time
        // The step passes both 1000 and 2000 ms, yet the timer fires once: missed periods are not
        // made up.
        ASSERT_EQ(g_fired.size(), 1u);
        // Having fired at 2500 ms, the timer is next due at 3500 ms, 60 frames later. A period
        // counted from the start would bring a call at 3000 ms, well inside these 59 frames.
        Frames(59);
        EXPECT_EQ(g_fired.size(), 1u); // not at the planned 2000 ms
        Frames(1);
        EXPECT_EQ(g_fired.size(), 2u);
        // The overload that takes a pointer also sets the caller's id to 0, so a stale id can't be
        // used again.
        if (realTime) timer->Remove(&id);
        else ScaleTimerComponentSystem::Remove(*unscaled, &id);
        EXPECT_EQ(id, 0);
    }
}

TEST_F(TimerClockTest, RemovedTimerRunsNothingAndItsIdIsSkipped) {
    double now = Now(*scaled);
    int64_t first = ScaleTimerComponentSystem::NewOnceTimer(*scaled, now + 100, RecordNumber, Target(1));
    int64_t second = ScaleTimerComponentSystem::NewOnceTimer(*scaled, now + 100, RecordNumber, Target(2));
    // Due at 200 ms, while the two above share 100 ms. The three ids thus lie under two due times,
    // which is the size checked below.
    int64_t repeated = ScaleTimerComponentSystem::NewRepeatedTimer(*scaled, 200, RecordNumber, Target(3));
    int64_t real = timer->NewOnceTimer(FrameTime() + 100, RecordNumber, Target(4));

    // Only the first removal of a live id succeeds; a repeated one and id 0 return false and
    // change nothing.
    EXPECT_TRUE(ScaleTimerComponentSystem::Remove(*scaled, first));
    EXPECT_FALSE(ScaleTimerComponentSystem::Remove(*scaled, first));
    EXPECT_FALSE(ScaleTimerComponentSystem::Remove(*scaled, int64_t{0}));
    EXPECT_TRUE(ScaleTimerComponentSystem::Remove(*scaled, &repeated));
    EXPECT_EQ(repeated, 0);
    EXPECT_TRUE(timer->Remove(real));
    // Until its due time the removed id still counts as pending.
    EXPECT_EQ(scaled->TimeId.size(), 2u);

    // 500 ms, past both due times, so the entries of the removed ids are taken out as well and
    // TimeId ends empty.
    Frames(30);
    EXPECT_EQ(Tags(), std::vector<int>{2});
    EXPECT_TRUE(scaled->TimeId.empty());
    EXPECT_TRUE(timer->TimeId.empty());
    EXPECT_NE(second, first);
}

TEST_F(TimerClockTest, ThrowingHandlerEndsOnlyItsOwnCall) {
    double now = Now(*scaled);
    ScaleTimerComponentSystem::NewOnceTimer(*scaled, now + 100, RecordNumber, Target(1));
    ScaleTimerComponentSystem::NewOnceTimer(*scaled, now + 100, ThrowNumber, Target(2));
    // No handler is registered under this number. Target 3 therefore leaves no tag, and the failed
    // call is logged without stopping the timers after it.
    ScaleTimerComponentSystem::NewOnceTimer(*scaled, now + 100, TimerInvokeType::SaiBiTradeAdItemTimer, Target(3));
    ScaleTimerComponentSystem::NewOnceTimer(*scaled, now + 100, RecordNumber, Target(4));
    int64_t repeated = ScaleTimerComponentSystem::NewRepeatedTimer(*scaled, 100, ThrowNumber, Target(5));
    // The unscaled clock's step of the same frame still runs.
    ScaleTimerComponentSystem::NewOnceTimer(*unscaled, Now(*unscaled) + 100, RecordNumber, Target(6));
    timer->NewOnceTimer(FrameTime() + 100, ThrowNumber, Target(7));
    timer->NewOnceTimer(FrameTime() + 100, RecordNumber, Target(8));

    Frames(6);
    // The order within one frame is the scaled clock (1, 2, 4, 5), the unscaled clock (6), then
    // the real-time service (7, 8).
    EXPECT_EQ(Tags(), (std::vector<int>{1, 2, 4, 5, 6, 7, 8}));
    // One message for each throwing call: targets 2, 5 and 7.
    EXPECT_EQ(log->Count(Platform::LogLevel::Error, "timer handler failed"), 3);
    EXPECT_EQ(log->Count(Platform::LogLevel::Error, "Invoke error: TimerCallback 1243"), 1);
    // The repeated timer that threw stays scheduled.
    EXPECT_EQ(scaled->timerActions.count(repeated), 1u);
    Frames(6);
    // The list ended with 8 before these six frames, so a 5 at the end means the repeated timer
    // ran again after its throw.
    EXPECT_EQ(Tags().back(), 5);
}

TEST_F(TimerClockTest, ATimerDoesNotFollowItsTargetIntoAnotherLife) {
    // Each case: the target of a pending timer is disposed, and maybe its pooled object is
    // taken again as a new target, before the timer falls due. The handler then gets null.
    struct Case {
        const char* name;
        bool reuse;
        // Two entries, one from the scaled clock's timer and one from the real-time timer on the
        // same target.
        std::vector<int> tags;
    };
    const std::vector<Case> cases = {{"disposed", false, {-1, -1}}, {"taken again", true, {-1, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_fired.clear();
        // Taken from the pool so that its object can be handed out again after Dispose.
        auto* target = Root::Instance()->EntityScene()->AddChild<TimerTarget>(FromPool);
        target->tag = 1;
        ScaleTimerComponentSystem::NewOnceTimer(*scaled, Now(*scaled) + 100, RecordNumber, Ref<Entity>(target));
        timer->NewOnceTimer(FrameTime() + 100, RecordNumber, Ref<Entity>(target));
        target->Dispose();
        if (c.reuse) {
            auto* again = Root::Instance()->EntityScene()->AddChild<TimerTarget>(FromPool);
            // The case only means something if the pool returns the very same object: a timer that
            // kept a bare pointer would then find a live target with tag 2.
            ASSERT_EQ(again, target);
            again->tag = 2;
        }
        Frames(7);
        EXPECT_EQ(Tags(), c.tags);
        if (c.reuse) target->Dispose();
    }
}

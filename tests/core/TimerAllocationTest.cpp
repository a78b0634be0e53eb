/*
 * Proves that steady timer work allocates no memory once warmed up. Four loads run side by side: a
 * frame timer, a once timer that files its successor, a repeated timer and a coroutine that waits
 * again and again. After the warm-up frames, a counter spans a thousand more, and the tick counts
 * confirm that the timers really ran.
 */
#include "TimerTestFixture.h"

#include "core/ATimer.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace Quarvel;
using namespace TimerTest;

namespace {

// These numbers link a timer to its handler: the fixture registers each handler under one, and the
// timers are created with the same number.
constexpr int TickNumber = 7101;
constexpr int RearmNumber = 7102;

class Ticked final : public Entity {
    KIV_ENTITY(Ticked)
public:
    int ticks = 0;
};

class TickTimer final : public ATimer<Ticked> {
protected:
    void Run(Ticked* self) override {
        if (self != nullptr) ++self->ticks;
    }
};

// A once timer that files the next one for the following frame, as count-downs do.
class RearmTimer final : public ATimer<Ticked> {
protected:
    void Run(Ticked* self) override {
        if (self == nullptr) return;
        ++self->ticks;
        ScaleTimerComponent& clock = *TimeScaleComponent::Instance->ScaleTimerComponent;
        // Due in 10 ms, less than one frame of about 16.67 ms, so the new timer fires on the very
        // next frame and the test can expect one tick per frame.
        ScaleTimerComponentSystem::NewOnceTimer(clock, ScaleTimerComponentSystem::GetDeltaNow(clock) + 10, RearmNumber,
                                                Ref<Entity>(self));
    }
};

// A routine that waits a little every frame.
KivVoid WaitEveryFrame(Ref<ScaleTimerComponent> clock, int* waits, const bool* stop) {
    // The flag is read only between waits, so the routine ends on the first wake after it is set.
    while (!*stop) {
        co_await ScaleTimerComponentSystem::WaitAsync(clock, 10);
        ++*waits;
    }
}

class TimerAllocationTest : public TimeFixture {
protected:
    void RegisterHandlers(TypeRegistry& r) override {
        r.Entity<Ticked>();
        r.Invoke<TickTimer>(TickNumber);
        r.Invoke<RearmTimer>(RearmNumber);
    }
};

} // namespace

TEST_F(TimerAllocationTest, AThousandFramesWithTimersFallingDueEveryFrameAllocateNothing) {
    EntityScene& scene = *Root::Instance()->EntityScene();
    Ref<Entity> frameTicks(scene.AddChild<Ticked>());
    Ref<Entity> rearmTicks(scene.AddChild<Ticked>());
    Ref<Entity> periodTicks(scene.AddChild<Ticked>());
    timer->NewFrameTimer(TickNumber, frameTicks);
    ScaleTimerComponentSystem::NewOnceTimer(*scaled, ScaleTimerComponentSystem::GetDeltaNow(*scaled) + 10, RearmNumber,
                                            rearmTicks);
    ScaleTimerComponentSystem::NewRepeatedTimer(*unscaled, 100, TickNumber, periodTicks);
    int waits = 0;
    bool stop = false;
    WaitEveryFrame(Ref<ScaleTimerComponent>(scaled), &waits, &stop);
    Frames(100); // warm: pools, rings and kept nodes reach their size

    auto ticks = [](const Ref<Entity>& e) { return static_cast<Ticked&>(*e).ticks; };
    int frameBefore = ticks(frameTicks), rearmBefore = ticks(rearmTicks), periodBefore = ticks(periodTicks);
    int waitsBefore = waits;
    TestSupport::AllocationCounter allocations;
    Frames(1000);
    // Read before the checks below, so that nothing they allocate is counted.
    size_t counted = allocations.Count();
    EXPECT_EQ(counted, 0u);
    EXPECT_EQ(ticks(frameTicks) - frameBefore, 1000);
    EXPECT_EQ(ticks(rearmTicks) - rearmBefore, 1000);
    EXPECT_EQ(waits - waitsBefore, 1000);
    // 100 ms is six frames at 60 per second, so about 166 ticks; the margin of 2 covers where the
    // window starts and how the period meets the frame steps.
    EXPECT_NEAR(ticks(periodTicks) - periodBefore, 1000 / 6, 2);
    stop = true;
    // The routine holds pointers to waits and stop, which are locals here. This frame lets it
    // wake, see the flag and finish before they go out of scope.
    Frames(1);
}

/*
 * Checks routines that are suspended on timer waits: in which frame they go on, in what order, and
 * whether the wait was cancelled. Record and InOrder run at once up to their co_await and write
 * their result through a pointer when the wait ends, so that result has to outlive the wait.
 * Between start and end the tests step frames, pause the game, cancel tokens or dispose the
 * clocks. The last tests also compare the number of live frame blocks before and after, so a
 * routine that is never released shows up as a difference.
 */
#include "TimerTestFixture.h"

#include "core/FrameAllocator.h"
#include "core/KivCancellationToken.h"
#include "core/KivTaskHelper.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quarvel;
using namespace TimerTest;

namespace {

// The token is read only after the wait has ended, so it must still exist then; a caller whose
// token may be gone by that time passes null, which counts as not cancelled.
KivVoid Record(KivTask<> wait, WaitRecord* record, const KivCancellationToken* token) {
    // A cancelled wait ends here like an expired one, without an exception. Only the token can
    // tell the two apart, hence the question to IsCancel below.
    co_await std::move(wait);
    record->done = true;
    record->frame = Platform::Host::Get().FrameCount();
    record->cancelled = KivTaskHelper::IsCancel(token);
}

// Several of these share one list, so the tags in it show the order in which their waits ended.
KivVoid InOrder(KivTask<> wait, std::vector<int>* order, int tag) {
    co_await std::move(wait);
    order->push_back(tag);
}

class TimerWaitTest : public TimeFixture {};

} // namespace

TEST_F(TimerWaitTest, WaitAcrossPauseCompletesAfterItsTimeOfUnpausedFramesOnBothClocks) {
    for (bool useUnscaled : {false, true}) {
        SCOPED_TRACE(useUnscaled ? "unscaled" : "scaled");
        Ref<ScaleTimerComponent> clock(useUnscaled ? unscaled : scaled);
        WaitRecord record;
        int64_t start = host->FrameCount();
        Record(ScaleTimerComponentSystem::WaitAsync(clock, 1000), &record, nullptr);

        // 500 ms of the wait pass here and 500 ms after the pause: 30 + 29 frames leave it one
        // short, and the next one ends it.
        Frames(30);
        Pause();
        Frames(600); // ten seconds of wall clock while paused
        EXPECT_FALSE(record.done);
        Restart();
        Frames(29);
        EXPECT_FALSE(record.done);
        Frames(1);
        ASSERT_TRUE(record.done);
        // The host goes on counting frames during the pause: 30 + 600 + 30 = 660.
        EXPECT_EQ(record.frame, start + 660);
        EXPECT_FALSE(record.cancelled);
    }
}

TEST_F(TimerWaitTest, IdleClockFollowsTheWallClockAndBusyOneOnlyItsFrames) {
    // With no timer pending, the clock simply reads the frame time.
    EXPECT_EQ(ScaleTimerComponentSystem::GetDeltaNow(*scaled), static_cast<double>(FrameTime()));
    WaitRecord first;
    // This wait makes the clock busy: from here on it advances only by the frames it is stepped
    // in.
    Record(ScaleTimerComponentSystem::WaitAsync(Ref<ScaleTimerComponent>(scaled), 1000), &first, nullptr);
    Frames(30);
    Pause();
    Frames(600);
    Restart();
    Frames(1);
    // Busy: ten paused seconds behind the wall clock.
    double lag = static_cast<double>(FrameTime()) - ScaleTimerComponentSystem::GetDeltaNow(*scaled);
    // 600 paused frames of 1/60 s are 10000 ms. The tolerance of 20 is a little more than one
    // frame of 16.7 ms.
    EXPECT_NEAR(lag, 10000, 20);
    // With the 30 frames before the pause and the one after it, this makes 60, the full 1000 ms.
    Frames(29);
    ASSERT_TRUE(first.done);

    // Idle again: back on the wall clock, so a new wait is measured from this frame.
    EXPECT_EQ(ScaleTimerComponentSystem::GetDeltaNow(*scaled), static_cast<double>(FrameTime()));
    WaitRecord second;
    int64_t start = host->FrameCount();
    Record(ScaleTimerComponentSystem::WaitAsync(Ref<ScaleTimerComponent>(scaled), 100), &second, nullptr);
    // Five frames are 83.3 ms; the sixth reaches 100 ms. If the clock still lagged behind, the end
    // would not be measured from this frame.
    Frames(5);
    EXPECT_FALSE(second.done);
    Frames(1);
    EXPECT_TRUE(second.done);
    EXPECT_EQ(second.frame, start + 6);
}

TEST_F(TimerWaitTest, DueWaitsCompleteByDueTimeThenInTheOrderAdded) {
    std::vector<int> order;
    Ref<ScaleTimerComponent> clock(unscaled);
    // Each routine runs up to its wait inside the call, so the waits are added in the order of
    // these four lines.
    InOrder(ScaleTimerComponentSystem::WaitAsync(clock, 500), &order, 1);
    InOrder(ScaleTimerComponentSystem::WaitAsync(clock, 500), &order, 2);
    InOrder(ScaleTimerComponentSystem::WaitAsync(clock, 300), &order, 3);
    InOrder(ScaleTimerComponentSystem::WaitAsync(clock, 500), &order, 4);
    Frames(1, 1.0); // one late step: all of them are due at once
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2, 4}));
}

TEST_F(TimerWaitTest, CancellingAWaitCompletesItAtOnceAndIsCancelTellsItApart) {
    Ref<ScaleTimerComponent> clock(scaled);
    KivCancellationToken token;
    WaitRecord cancelled;
    // The token goes in twice: to the wait, so that it can be ended early, and to the routine, so
    // that it can ask why the wait ended.
    Record(ScaleTimerComponentSystem::WaitAsync(clock, 1000, &token), &cancelled, &token);
    Frames(10);
    int64_t frame = host->FrameCount();
    // Cancel resumes the waiting routine before it returns, so the record is complete without
    // another frame.
    token.Cancel();
    ASSERT_TRUE(cancelled.done);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.frame, frame);
    // The cancelled wait has taken its timer action with it, so nothing is left to resume the
    // routine a second time.
    EXPECT_TRUE(clock->timerActions.empty());

    // Cancelling after expiry does nothing.
    KivCancellationToken late;
    WaitRecord expired;
    Record(ScaleTimerComponentSystem::WaitAsync(clock, 100, &late), &expired, &late);
    Frames(6);
    ASSERT_TRUE(expired.done);
    EXPECT_FALSE(expired.cancelled);
    late.Cancel();
    // No frame ran between the first cancel and the start of this wait, so frame is also its
    // starting point: 100 ms is six frames.
    EXPECT_EQ(expired.frame, frame + 6);
}

TEST_F(TimerWaitTest, ZeroOrAlreadyCancelledWaitCompletesAtOnceWithoutATimer) {
    for (ScaleTimerComponent* clock : {scaled, unscaled}) {
        KivCancellationToken token;
        token.Cancel();
        WaitRecord zero, cancelled;
        // A wait of zero ends inside the call but counts as expired, not as cancelled.
        Record(ScaleTimerComponentSystem::WaitAsync(Ref<ScaleTimerComponent>(clock), 0), &zero, nullptr);
        Record(ScaleTimerComponentSystem::WaitAsync(Ref<ScaleTimerComponent>(clock), 1000, &token), &cancelled, &token);
        EXPECT_TRUE(zero.done);
        EXPECT_FALSE(zero.cancelled);
        EXPECT_TRUE(cancelled.done);
        EXPECT_TRUE(cancelled.cancelled);
        // Still 0, so neither wait drew a timer id. This relies on the fixture building new clocks
        // for each test.
        EXPECT_EQ(clock->idGenerator, 0);
        EXPECT_TRUE(clock->TimeId.empty());
    }
    KivCancellationToken token;
    token.Cancel();
    WaitRecord real;
    // The real-time service follows the same rule for a token that was cancelled beforehand.
    Record(timer->WaitAsync(1000, &token), &real, &token);
    EXPECT_TRUE(real.done && real.cancelled);
    EXPECT_EQ(timer->idGenerator, 0);
}

TEST_F(TimerWaitTest, RealTimeWaitFollowsTheWallClockAndFallsDueAfterAPause) {
    WaitRecord record;
    Record(timer->WaitAsync(1000), &record, nullptr);
    Frames(30);
    Pause();
    Frames(600);
    EXPECT_FALSE(record.done); // no singleton update runs while paused
    // The due time passed during the pause, so the wait ends in the first frame after it instead
    // of waiting out the other 500 ms.
    int64_t resume = host->FrameCount() + 1;
    Restart();
    Frames(1);
    ASSERT_TRUE(record.done);
    EXPECT_EQ(record.frame, resume);

    KivCancellationToken token;
    WaitRecord cancelled;
    Record(timer->WaitAsync(1000, &token), &cancelled, &token);
    token.Cancel();
    EXPECT_TRUE(cancelled.done && cancelled.cancelled);
    EXPECT_TRUE(timer->timerActions.empty());
}

TEST_F(TimerWaitTest, WithoutTimeScaleComponentTheFrameIsSkipped) {
    EXPECT_EQ(Game::CurrentPauseState(), PauseState::Running);
    Pause();
    EXPECT_EQ(Game::CurrentPauseState(), PauseState::Paused);
    // Restarted first, so that the state read after the disposal comes from the absent component
    // and not from the pause.
    Restart();
    timeScale->Dispose();
    EXPECT_EQ(Game::CurrentPauseState(), PauseState::NoTimeScale);
}

namespace {

// Owns the token its waits use, as windows and controllers do; freed with the entity.
class TokenOwner final : public Entity {
    KIV_ENTITY(TokenOwner)
public:
    KivCancellationToken token;
};

class TimerWaitLifetimeTest : public TimeFixture {
protected:
    void RegisterHandlers(TypeRegistry& r) override { r.Entity<TokenOwner>(); }

    enum class Clock { Scaled, Unscaled, RealTime };
    // Starts the same wait on whichever clock is asked for, so that one test body can cover all
    // three.
    KivTask<> WaitOn(Clock clock, int64_t time, KivCancellationTokenRef token = nullptr) {
        switch (clock) {
        case Clock::Scaled: return ScaleTimerComponentSystem::WaitAsync(Ref<ScaleTimerComponent>(scaled), time, token);
        case Clock::Unscaled:
            return ScaleTimerComponentSystem::WaitAsync(Ref<ScaleTimerComponent>(unscaled), time, token);
        case Clock::RealTime: return timer->WaitAsync(time, token);
        }
        return KivTask<>();
    }
    // Loops over the clocks use this list, so a new enumerator needs an entry here as well as a
    // case in WaitOn.
    static constexpr Clock AllClocks[] = {Clock::Scaled, Clock::Unscaled, Clock::RealTime};
};

} // namespace

TEST_F(TimerWaitLifetimeTest, AWaitOutlivesTheOwnerOfItsTokenAndEndsAtItsTime) {
    for (Clock clock : AllClocks) {
        SCOPED_TRACE(static_cast<int>(clock));
        // Read before the routine and its wait exist. Being back at this number at the end means
        // that both have been released.
        size_t frames = FrameAllocator::LiveBlocks();
        auto* owner = Root::Instance()->EntityScene()->AddChild<TokenOwner>();
        WaitRecord record;
        // The wait gets the token but Record gets null: by the time the routine goes on, the token
        // has been freed and must not be read.
        Record(WaitOn(clock, 100, &owner->token), &record, nullptr);
        owner->Dispose();
        Entity::CollectGarbage(); // the token goes with its owner's memory
        Frames(6);
        ASSERT_TRUE(record.done);
        EXPECT_EQ(FrameAllocator::LiveBlocks(), frames);
    }
}

TEST_F(TimerWaitLifetimeTest, DisposingAClockEndsItsWaitsAsCancelledInTheOrderTheyBegan) {
    size_t frames = FrameAllocator::LiveBlocks();
    std::vector<int> order;
    KivCancellationToken token;
    InOrder(WaitOn(Clock::Unscaled, 5000, &token), &order, 1);
    InOrder(WaitOn(Clock::Scaled, 5000), &order, 2);
    InOrder(WaitOn(Clock::Unscaled, 1000), &order, 3);
    InOrder(WaitOn(Clock::RealTime, 5000, &token), &order, 4);
    InOrder(WaitOn(Clock::RealTime, 100), &order, 5);
    // One frame is shorter than the shortest wait of 100 ms, so all five are still pending when
    // the clocks go.
    Frames(1);
    EXPECT_TRUE(order.empty());

    timeScale->Dispose(); // the clocks go with it
    // The scaled clock ends its wait first, then the unscaled one. There 1 comes before 3 although
    // it was due 4000 ms later: the order of starting counts, not the due time.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
    EXPECT_TRUE(unscaled->timerActions.empty());
    EXPECT_TRUE(unscaled->TimeId.empty());
    // A wait on a disposed clock ends at once.
    InOrder(ScaleTimerComponentSystem::WaitAsync(Ref<ScaleTimerComponent>(scaled), 1000), &order, 6);
    EXPECT_EQ(order.back(), 6);

    timer->Destroy(); // the real-time service at quit
    // The same rule in the real-time service: 4 began before 5 and ends before it, in spite of its
    // later due time.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 6, 4, 5}));
    EXPECT_TRUE(timer->timerActions.empty());
    InOrder(timer->WaitAsync(1000), &order, 7);
    EXPECT_EQ(order.back(), 7);
    token.Cancel(); // the ended waits withdrew their actions
    // The token was given to waits 1 and 4, which have already ended. A second resumption of
    // either would add an eighth entry.
    EXPECT_EQ(order.size(), 7u);
    EXPECT_EQ(FrameAllocator::LiveBlocks(), frames);
}

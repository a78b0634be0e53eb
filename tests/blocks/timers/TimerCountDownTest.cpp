// The count-down block on the fake clock: its timing, its operations, a pause, and its resumption
// after a save and a load.
#include "../TimerBlocksFixture.h"
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "core/ATimer.h"
#include "core/InvokeHandler.h"

#include <gtest/gtest.h>

namespace Quarvel {

// An owner of a count-down, as the features are: its handler runs the block and finishes.
class TestCountDownOwner final : public Entity {
    KIV_ENTITY(TestCountDownOwner)

public:
    Ref<WrapRepeatedRestTimer> countDown; // not saved: found again after a load
    // Both counters run on over several count-downs of one owner and are never reset: one tick of
    // a first and four of a second finish at 5. A finishedAtTick of 0 means nothing has finished
    // yet.
    int ticks = 0;
    int finishedAtTick = 0;

    // The counters are not among the saved members, so a loaded owner counts its ticks from zero.
    KIV_SAVED(61001, &TestCountDownOwner::componentsDB, &TestCountDownOwner::childrenDB, &TestCountDownOwner::Id)
};

class TestCountDownTick final : public ATimer<TestCountDownOwner> {
protected:
    void Run(TestCountDownOwner* self) override {
        if (self == nullptr) return;
        ++self->ticks;
        // Run() uses up one tick and returns true on the one that ends the count-down. Counting
        // before the call makes the first tick number 1.
        if (WrapRepeatedRestTimerSystem::Run(*self->countDown)) self->finishedAtTick = self->ticks;
    }
};

} // namespace Quarvel

using namespace Quarvel;
using namespace TimeBlocksTest;

namespace {

using S = WrapRepeatedRestTimerSystem;
// Links the handler to the count-down: the tick is registered under this number, and Start() and
// the resuming calls are given the same one.
constexpr int32_t TickType = 9101;

class TimerCountDownTest : public TimeBlocksFixture {
protected:
    void RegisterTestTypes(TypeRegistry& r) override {
        r.Entity<TestCountDownOwner>();
        r.Invoke<TestCountDownTick>(TickType);
        RegisterSaveClasses<TestCountDownOwner>();
    }

    TestCountDownOwner& NewOwner() {
        auto* owner = Scene().AddChild<TestCountDownOwner>();
        // The count-down is a child of the owner, so it is saved with it and disposed with it.
        owner->countDown = owner->AddChild<WrapRepeatedRestTimer>();
        return *owner;
    }
    WrapRepeatedRestTimer& CountDown(TestCountDownOwner& owner) { return *owner.countDown; }

    // Saves the owner, disposes it, lets `closedFor` ms of wall-clock time pass and loads it again.
    TestCountDownOwner& SaveAndLoad(TestCountDownOwner& owner, int64_t closedFor) {
        // Saving comes before Dispose(), and the clock advances with no frame in between, as if
        // the game were closed.
        Bytes bytes = PackHelper::Serialize(owner);
        owner.Dispose();
        Platform::Clock::Advance(closedFor);
        Frames(1, 0.0); // the first frame of the new run fixes the frame time
        Ref<TestCountDownOwner> back = PackHelper::Deserialize<TestCountDownOwner>(bytes);
        Scene().AddChild(*back);
        // The reference is not saved, so the child is found again by its type. The list is there
        // because NewOwner() gave the saved owner a child.
        for (Entity* child : *back->ChildrenOrNull())
            if (auto* found = dynamic_cast<WrapRepeatedRestTimer*>(child)) back->countDown = found;
        return *back;
    }
};

TEST_F(TimerCountDownTest, ACountDownEndsOnTheTickThatUsesUpItsDuration) {
    struct Case {
        int64_t duration;
        int endTick;
    };
    // A tick takes up to 1000 ms. After the first tick 1001 leaves 1 ms, which needs a second one;
    // 2500 leaves 500 ms after two and ends on the third.
    for (Case c : {Case{1000, 1}, Case{1001, 2}, Case{2500, 3}, Case{30000, 30}}) {
        TestCountDownOwner& owner = NewOwner();
        ASSERT_TRUE(S::Start(CountDown(owner), TickType, c.duration, owner)) << c.duration;
        // The due time is on the clock, while restTime counts down by ticks. The tests below rely
        // on the two drifting apart.
        EXPECT_EQ(CountDown(owner).finishTime, FrameTime() + c.duration);
        EXPECT_FLOAT_EQ(S::GetProgress(CountDown(owner)), 1.0f);
        Seconds(c.endTick - 1);
        EXPECT_EQ(owner.finishedAtTick, 0) << c.duration;
        EXPECT_TRUE(S::HasTimer(CountDown(owner)));
        Seconds(1);
        EXPECT_EQ(owner.finishedAtTick, c.endTick) << c.duration;
        EXPECT_FALSE(S::HasTimer(CountDown(owner)));
        EXPECT_EQ(CountDown(owner).restTime, 0);
        EXPECT_EQ(CountDown(owner).timerId, 0);
        Seconds(3);
        EXPECT_EQ(owner.ticks, c.endTick) << "no tick after the end";
        // Removes this owner before the next duration starts with a new one.
        owner.Dispose();
    }
}

TEST_F(TimerCountDownTest, OnSixtyFramesASecondTheFirstTickComesAfterOneSecond) {
    TestCountDownOwner& owner = NewOwner();
    ASSERT_TRUE(S::Start(CountDown(owner), TickType, 1000, owner));
    Frames(59);
    EXPECT_EQ(owner.ticks, 0);
    Frames(1);
    EXPECT_EQ(owner.finishedAtTick, 1);

    TestCountDownOwner& second = NewOwner();
    ASSERT_TRUE(S::Start(CountDown(second), TickType, 1001, second));
    Frames(60);
    EXPECT_EQ(second.ticks, 1);
    EXPECT_EQ(second.finishedAtTick, 0);
    // The 1 ms left over costs another full second, because the end is noticed on a tick alone.
    Frames(60);
    EXPECT_EQ(second.finishedAtTick, 2);
}

TEST_F(TimerCountDownTest, StartRefusesNoDurationAndASecondStart) {
    TestCountDownOwner& owner = NewOwner();
    WrapRepeatedRestTimer& t = CountDown(owner);
    // Zero and negative durations are refused before anything is registered, so a refused start
    // leaves no timer behind.
    EXPECT_FALSE(S::Start(t, TickType, 0, owner));
    EXPECT_FALSE(S::Start(t, TickType, -5, owner));
    EXPECT_FALSE(S::HasTimer(t));
    EXPECT_EQ(RegisteredTimers(), 0u);
    EXPECT_TRUE(S::CanStart(t, 10));
    EXPECT_FALSE(S::CanStart(t, 0));

    ASSERT_TRUE(S::Start(t, TickType, 5000, owner));
    EXPECT_FALSE(S::CanStart(t, 10));
    // A refused second start must leave the running one untouched, so the duration stays 5000.
    EXPECT_FALSE(S::Start(t, TickType, 9000, owner));
    EXPECT_EQ(t.duration, 5000);
    EXPECT_EQ(RegisteredTimers(), 1u);
}

TEST_F(TimerCountDownTest, ExtendingAndShorteningActOnlyOnAHeldCountDown) {
    TestCountDownOwner& owner = NewOwner();
    WrapRepeatedRestTimer& t = CountDown(owner);
    // Without a held count-down both calls do nothing; they must not leave a rest time that a
    // later start could pick up.
    S::AddRestTime(t, 500);
    S::ReduceRestTime(t, 500);
    EXPECT_EQ(t.restTime, 0);
    EXPECT_EQ(t.finishTime, 0);

    ASSERT_TRUE(S::Start(t, TickType, 3000, owner));
    // Rest time and due time are followed apart: 3000 + 2000 - 1000 + 1000 = 5000 of rest, while
    // the due time moves by the two extensions, 3000 in all.
    int64_t due = t.finishTime;
    S::AddRestTime(t, 2000);
    EXPECT_EQ(t.restTime, 5000);
    EXPECT_EQ(t.finishTime, due + 2000);
    S::ReduceRestTime(t, 1000);
    EXPECT_EQ(t.restTime, 4000);
    EXPECT_EQ(t.finishTime, due + 2000) << "shortening leaves the due time";

    // False means that a held count-down was extended and none was started. The same call further
    // down returns true, as nothing is held by then.
    EXPECT_FALSE(S::AddRestTimeAndCheckStart(t, TickType, 1000, owner));
    EXPECT_EQ(t.restTime, 5000);
    EXPECT_EQ(t.finishTime, due + 3000);

    // Taking away more than is left stops at 0, never below, and ends the count-down along with
    // its registered timer.
    S::ReduceRestTime(t, 99999);
    EXPECT_EQ(t.restTime, 0);
    EXPECT_FALSE(S::HasTimer(t));
    EXPECT_EQ(RegisteredTimers(), 0u);

    EXPECT_TRUE(S::AddRestTimeAndCheckStart(t, TickType, 2000, owner));
    EXPECT_EQ(t.restTime, 2000);
    EXPECT_EQ(t.duration, 2000);
    Seconds(2);
    // No tick ran before this start, so two seconds finish on tick 2.
    EXPECT_EQ(owner.finishedAtTick, 2);
}

TEST_F(TimerCountDownTest, StopKeepsTheRestTimeAndReStartBeginsTheFullDurationAgain) {
    TestCountDownOwner& owner = NewOwner();
    WrapRepeatedRestTimer& t = CountDown(owner);
    ASSERT_TRUE(S::Start(t, TickType, 4000, owner));
    Seconds(1);
    S::Stop(t);
    EXPECT_EQ(t.restTime, 3000);
    EXPECT_FALSE(S::HasTimer(t));
    EXPECT_EQ(RegisteredTimers(), 0u);

    // Starts from the duration of 4000 and not from the 3000 left. No tick type is passed, so the
    // block has kept the one from Start().
    ASSERT_TRUE(S::ReStart(t, owner));
    EXPECT_EQ(t.restTime, 4000);
    Seconds(4);
    EXPECT_EQ(owner.finishedAtTick, 5);

    ASSERT_TRUE(S::Start(t, TickType, 2000, owner));
    // Ends the count-down at once with no tick, unlike Stop(), which keeps the rest time.
    S::Finish(t);
    EXPECT_EQ(t.restTime, 0);
    EXPECT_FALSE(S::HasTimer(t));
}

TEST_F(TimerCountDownTest, PauseHoldsTheCountDownUntilItIsResumed) {
    TestCountDownOwner& owner = NewOwner();
    WrapRepeatedRestTimer& t = CountDown(owner);
    ASSERT_TRUE(S::Start(t, TickType, 5000, owner));
    Seconds(2);
    S::Pause(t);
    // Held and ticking are separate states: a paused count-down still has its timer flag but no
    // registered timer id. That is why a new Start() is refused.
    EXPECT_TRUE(S::HasTimer(t));
    EXPECT_EQ(t.timerId, 0);
    Seconds(10);
    EXPECT_EQ(owner.ticks, 2);
    EXPECT_FALSE(S::Start(t, TickType, 1000, owner)) << "a paused count-down is still held";

    // Resuming makes the 3000 left the new duration, so progress begins again at 1. It finishes on
    // tick 5, two before the pause and three after it.
    ASSERT_TRUE(S::ContinueWithTarget(t, TickType, owner));
    EXPECT_EQ(t.duration, 3000);
    EXPECT_FLOAT_EQ(S::GetProgress(t), 1.0f);
    Seconds(2);
    EXPECT_EQ(owner.finishedAtTick, 0);
    Seconds(1);
    EXPECT_EQ(owner.finishedAtTick, 5);
}

TEST_F(TimerCountDownTest, APausedGameStopsTheTicks) {
    TestCountDownOwner& owner = NewOwner();
    ASSERT_TRUE(S::Start(CountDown(owner), TickType, 3000, owner));
    Seconds(1);
    // Pauses the whole game rather than the block. The tick stays registered and goes on after
    // Restart() without any call on the count-down.
    Pause();
    Seconds(20);
    EXPECT_EQ(owner.ticks, 1);
    Restart();
    Seconds(1);
    EXPECT_EQ(owner.ticks, 2);
    Seconds(1);
    EXPECT_EQ(owner.finishedAtTick, 3);
}

TEST_F(TimerCountDownTest, ResumingTwiceKeepsOneTick) {
    TestCountDownOwner& owner = NewOwner();
    WrapRepeatedRestTimer& t = CountDown(owner);
    ASSERT_TRUE(S::Start(t, TickType, 10000, owner));
    // Each resume has to replace the tick registered before it. With three of them running, three
    // seconds would give nine ticks and use up the rest three times as fast.
    ASSERT_TRUE(S::ContinueWithTarget(t, TickType, owner));
    ASSERT_TRUE(S::Continue(t, TickType));
    EXPECT_EQ(RegisteredTimers(), 1u);
    Seconds(3);
    EXPECT_EQ(owner.ticks, 3);
}

TEST_F(TimerCountDownTest, AfterALoadContinueWithTargetRunsTheSavedRestWhateverTheClockSays) {
    TestCountDownOwner& owner = NewOwner();
    ASSERT_TRUE(S::Start(CountDown(owner), TickType, 35000, owner));
    Seconds(5);
    // 5 of 35 seconds were used, so 30000 is saved. Two closed hours put the due time well into
    // the past, yet the rest time does not shrink.
    TestCountDownOwner& back = SaveAndLoad(owner, 2 * Hour);
    WrapRepeatedRestTimer& t = CountDown(back);
    EXPECT_TRUE(t.hasTimer);
    EXPECT_EQ(t.restTime, 30000);
    EXPECT_EQ(t.timerId, 0);
    EXPECT_EQ(t.duration, 0);
    EXPECT_EQ(S::GetProgress(t), 0.0f) << "no duration yet: no division by zero";
    EXPECT_TRUE(S::IsExpired(t));
    Seconds(3);
    EXPECT_EQ(back.ticks, 0) << "nothing ticks until the owner resumes";

    // Continue() goes by the due time and refuses, but leaves the count-down held, so
    // ContinueWithTarget(), which goes by the rest time, can still resume it.
    EXPECT_FALSE(S::Continue(t, TickType)) << "past its due time";
    EXPECT_TRUE(t.hasTimer);
    EXPECT_EQ(RegisteredTimers(), 0u);

    ASSERT_TRUE(S::ContinueWithTarget(t, TickType, back));
    EXPECT_FLOAT_EQ(S::GetProgress(t), 1.0f);
    Seconds(29);
    EXPECT_EQ(back.finishedAtTick, 0);
    // One of 30 seconds is left: 1000 / 30000.
    EXPECT_FLOAT_EQ(S::GetProgress(t), 1.0f / 30.0f);
    Seconds(1);
    EXPECT_EQ(back.finishedAtTick, 30);
}

TEST_F(TimerCountDownTest, AfterALoadBeforeTheDueTimeContinueResumesWithTheParentAsTarget) {
    TestCountDownOwner& owner = NewOwner();
    ASSERT_TRUE(S::Start(CountDown(owner), TickType, 30000, owner));
    Seconds(10);
    // 10 seconds played and 5 closed put the clock 15 seconds before the due time, so Continue()
    // accepts.
    TestCountDownOwner& back = SaveAndLoad(owner, 5 * Second);
    WrapRepeatedRestTimer& t = CountDown(back);
    EXPECT_FALSE(S::IsExpired(t));
    ASSERT_TRUE(S::Continue(t, TickType));
    EXPECT_EQ(t.duration, 0) << "Continue keeps the duration";
    Seconds(20);
    // The 20 seconds of saved rest run in full, which is 5 seconds past the due time: that time
    // decides whether Continue() may resume, not when the count-down ends.
    EXPECT_EQ(back.finishedAtTick, 20);
}

TEST_F(TimerCountDownTest, ANotHeldCountDownCannotBeResumed) {
    TestCountDownOwner& owner = NewOwner();
    EXPECT_FALSE(S::Continue(CountDown(owner), TickType));
    EXPECT_FALSE(S::ContinueWithTarget(CountDown(owner), TickType, owner));
    EXPECT_EQ(RegisteredTimers(), 0u);
}

TEST_F(TimerCountDownTest, DisposingTheOwnerRemovesTheTick) {
    TestCountDownOwner& owner = NewOwner();
    ASSERT_TRUE(S::Start(CountDown(owner), TickType, 10000, owner));
    EXPECT_EQ(RegisteredTimers(), 1u);
    owner.Dispose();
    EXPECT_EQ(RegisteredTimers(), 0u);
    // Runs past two due ticks, so that one still aimed at the disposed owner would show up here.
    Seconds(2);
}

TEST_F(TimerCountDownTest, TheSavedRecordHoldsRestTimeFinishTimeAndHasTimer) {
    TestCountDownOwner& owner = NewOwner();
    owner.Id = 0x1122334455667788;
    WrapRepeatedRestTimer& t = CountDown(owner);
    t.Id = 77;
    ASSERT_TRUE(S::Start(t, TickType, 4500, owner));
    Seconds(1);
    // Six members follow the leading count; 4500 less one tick gives the 3500 of rest. The
    // duration is not among them, which is why it reads 0 after a load.
    Bytes record = ByteBuilder().Raw({6}).Null().I64(3500).Null().I64(77).I64(t.finishTime).Bool(true).bytes;
    ExpectRoundTrip(t, record);

    ByteBuilder withOwner;
    // Same order as KIV_SAVED: no components, a list of one child, then the id. Tag() carries the
    // child's member count, so the record's first byte is left out when it is appended.
    withOwner.Raw({3}).Null().I32(1).Tag(1010, 6);
    withOwner.bytes.insert(withOwner.bytes.end(), record.begin() + 1, record.end());
    withOwner.I64(owner.Id);
    ExpectRoundTrip(owner, withOwner.bytes);
}

} // namespace

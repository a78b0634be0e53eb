// The repeated, one-shot, wait and cool-down blocks on the fake clock.
#include "../TimerBlocksFixture.h"
#include "blocks/unlocks/WrapCoolDownComponent.h"
#include "blocks/timers/WrapOnceTimer.h"
#include "blocks/timers/WrapRepeatedTimer.h"
#include "blocks/timers/WrapWaitTimer.h"
#include "core/ATimer.h"
#include "core/InvokeHandler.h"
#include "core/KivTaskHelper.h"

#include <gtest/gtest.h>

#include <vector>

namespace Quarvel {

// The repeated and one-shot tests hang a block under a TestTimerOwner, start it with CallType and,
// where calls matter, move the clock with Seconds. CallType leads to TestTimerOwnerCall, which
// writes the frame time of the call into the owner's firedAt, so a test can compare exact due
// times and not just a count. RegisterTestTypes links the two before any owner is made. The wait
// and cool-down tests record no calls: they read the task, the flags and hasTimer.
class TestTimerOwner final : public Entity {
    KIV_ENTITY(TestTimerOwner)

public:
    std::vector<int64_t> firedAt; // frame times of the calls
};

class TestTimerOwnerCall final : public ATimer<TestTimerOwner> {
protected:
    void Run(TestTimerOwner* self) override {
        // A call that arrives without an owner is dropped, since there is no list to write to.
        if (self != nullptr) self->firedAt.push_back(TimeHelper::ClientFrameTime());
    }
};

} // namespace Quarvel

using namespace Quarvel;
using namespace TimeBlocksTest;

namespace {

// The number is the only link between a block and TestTimerOwnerCall, so the registration and the
// Start calls must share it.
constexpr int32_t CallType = 9102;

class TimerRepeatedTest : public TimeBlocksFixture {
protected:
    void RegisterTestTypes(TypeRegistry& r) override {
        r.Entity<TestTimerOwner>();
        r.Invoke<TestTimerOwnerCall>(CallType);
    }
    TestTimerOwner& NewOwner() { return *Scene().AddChild<TestTimerOwner>(); }
};

TEST_F(TimerRepeatedTest, ARepeatedTimerCallsItsParentEveryPeriod) {
    using S = WrapRepeatedTimerSystem;
    TestTimerOwner& owner = NewOwner();
    auto* t = owner.AddChild<WrapRepeatedTimer>();
    EXPECT_TRUE(S::CanStart(*t));
    ASSERT_TRUE(S::Start(*t, CallType, 2000));
    EXPECT_TRUE(S::HasTimer(*t));
    // Had the refused start still registered a timer, the list below would hold each time twice.
    EXPECT_FALSE(S::Start(*t, CallType, 2000)) << "one timer at a time";
    // The clock has not moved since Start, so this is the moment the periods count from. The call
    // due exactly at the end of the six seconds is included.
    int64_t start = FrameTime();
    Seconds(6);
    EXPECT_EQ(owner.firedAt, (std::vector<int64_t>{start + 2000, start + 4000, start + 6000}));
    // Stop puts timerId back to 0, which lets the same block start again below. Two more calls
    // would fall into the next four seconds if the timer were still running.
    S::Stop(*t);
    EXPECT_EQ(t->timerId, 0);
    Seconds(4);
    EXPECT_EQ(owner.firedAt.size(), 3u);

    ASSERT_TRUE(S::Start(*t, CallType)) << "period 0 means one second";
    Seconds(2);
    EXPECT_EQ(owner.firedAt.size(), 5u);
    // The block is still running here: disposing its parent must take the timer away without a
    // Stop.
    owner.Dispose();
    EXPECT_EQ(RegisteredTimers(), 0u);
}

TEST_F(TimerRepeatedTest, APeriodUnderOneHundredMsMakesNoTimerAndStartSaysSo) {
    using S = WrapRepeatedTimerSystem;
    auto* t = NewOwner().AddChild<WrapRepeatedTimer>();
    // 99 is the largest refused period and 100 the smallest accepted one. The refusal leaves
    // timerId at 0, so the later start needs no Stop first.
    EXPECT_FALSE(S::Start(*t, CallType, 99));
    EXPECT_EQ(t->timerId, 0);
    EXPECT_FALSE(S::HasTimer(*t));
    EXPECT_EQ(log->Count(Platform::LogLevel::Error, "time too small: 99"), 1);
    EXPECT_TRUE(S::Start(*t, CallType, 100));
}

TEST_F(TimerRepeatedTest, ReStartKeepsThePeriodOfTheLastStart) {
    using S = WrapRepeatedTimerSystem;
    TestTimerOwner& owner = NewOwner();
    auto* t = owner.AddChild<WrapRepeatedTimer>();
    ASSERT_TRUE(S::Start(*t, CallType, 5000));
    Seconds(3);
    // Three of the five seconds are used up here. A timer that kept its old start would call two
    // seconds from now, inside the four seconds that must stay silent.
    ASSERT_TRUE(S::ReStart(*t));
    int64_t restarted = FrameTime();
    Seconds(4);
    EXPECT_TRUE(owner.firedAt.empty());
    Seconds(6);
    EXPECT_EQ(owner.firedAt, (std::vector<int64_t>{restarted + 5000, restarted + 10000}));
}

TEST_F(TimerRepeatedTest, WithoutAClockNoTimerBlockStarts) {
    TestTimerOwner& owner = NewOwner();
    auto* repeated = owner.AddChild<WrapRepeatedTimer>();
    auto* once = owner.AddChild<WrapOnceTimer>();
    auto* countDown = owner.AddChild<WrapRepeatedRestTimer>();
    // The blocks are made first and lose the clock afterwards, so it is Start that has to notice.
    // Each of the three refusals logs one error.
    timeScale->Dispose();
    EXPECT_FALSE(WrapRepeatedTimerSystem::Start(*repeated, CallType, 1000));
    EXPECT_FALSE(WrapOnceTimerSystem::Start(*once, CallType, FrameTime() + 1000));
    EXPECT_FALSE(WrapRepeatedRestTimerSystem::Start(*countDown, CallType, 1000, owner));
    EXPECT_FALSE(countDown->hasTimer);
    EXPECT_EQ(log->Count(Platform::LogLevel::Error, "no unscaled timer clock"), 3);
}

TEST_F(TimerRepeatedTest, AOnceTimerFiresOnceAndHoldsItsIdUntilStopped) {
    using S = WrapOnceTimerSystem;
    TestTimerOwner& owner = NewOwner();
    auto* t = owner.AddChild<WrapOnceTimer>();
    // A one-shot timer takes an absolute due time, where the repeated one takes a period.
    int64_t due = FrameTime() + 3000;
    ASSERT_TRUE(S::Start(*t, CallType, due));
    EXPECT_FALSE(S::Start(*t, CallType, due + 1000));
    Seconds(2);
    EXPECT_TRUE(owner.firedAt.empty());
    Seconds(1);
    EXPECT_EQ(owner.firedAt, std::vector<int64_t>{due});
    Seconds(5);
    EXPECT_EQ(owner.firedAt.size(), 1u);
    // Firing does not clear the id, so HasTimer alone does not tell whether a call is still to
    // come.
    EXPECT_TRUE(S::HasTimer(*t)) << "the owner stops it before it can start again";
    EXPECT_FALSE(S::CanStart(*t));
    S::Stop(*t);
    EXPECT_TRUE(S::CanStart(*t));
    ASSERT_TRUE(S::Start(*t, CallType, FrameTime() + 1000));
    owner.Dispose();
    EXPECT_EQ(RegisteredTimers(), 0u);
}

TEST_F(TimerRepeatedTest, AWaitEndsAfterItsTimeOrAtOnceWhenStopped) {
    auto* wait = Scene().AddChild<WrapWaitTimer>();
    KivTask<> task = WrapWaitTimerSystem::Start(Ref<WrapWaitTimer>(wait), 3000);
    EXPECT_TRUE(wait->hasTimer);
    Seconds(2);
    EXPECT_FALSE(task.IsCompleted());
    Seconds(1);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(wait->hasTimer);
    task.GetResult();

    // The same block can wait again once its first wait has ended.
    KivTask<> stopped = WrapWaitTimerSystem::Start(Ref<WrapWaitTimer>(wait), 60000);
    Seconds(1);
    EXPECT_FALSE(stopped.IsCompleted());
    WrapWaitTimerSystem::Stop(*wait);
    EXPECT_TRUE(stopped.IsCompleted());
    EXPECT_FALSE(wait->hasTimer);
    EXPECT_TRUE(KivTaskHelper::IsCancel(wait->cancellationToken.get()));
    // Stopping ends the wait as a normal completion; an exception out of GetResult would fail the
    // test.
    stopped.GetResult();
}

TEST_F(TimerRepeatedTest, AWaitReplacedByANewStartStillEndsSafely) {
    auto* wait = Scene().AddChild<WrapWaitTimer>();
    KivTask<> first = WrapWaitTimerSystem::Start(Ref<WrapWaitTimer>(wait), 5000);
    KivTask<> second = WrapWaitTimerSystem::Start(Ref<WrapWaitTimer>(wait), 2000);
    WrapWaitTimerSystem::Stop(*wait); // cancels the second only
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_FALSE(first.IsCompleted());
    // The block no longer reaches the first wait after the second start, so that one runs its full
    // 5000 ms.
    Seconds(5);
    EXPECT_TRUE(first.IsCompleted());
    first.GetResult();
    second.GetResult();
}

TEST_F(TimerRepeatedTest, ACoolDownClearsItsFlagWhenItsCountDownEnds) {
    using S = WrapCoolDownComponentSystem;
    auto* cool = NewOwner().AddComponent<WrapCoolDownComponent>();
    ASSERT_TRUE(cool->actionTimer);
    EXPECT_FALSE(cool->isCoolDown);
    S::StartAction(*cool, 0);
    EXPECT_FALSE(cool->isCoolDown) << "a refused start sets nothing";
    // With 2500 ms the flag is still set after two seconds and gone after the third.
    S::StartAction(*cool, 2500);
    EXPECT_TRUE(cool->isCoolDown);
    Seconds(2);
    EXPECT_TRUE(cool->isCoolDown);
    Seconds(1);
    EXPECT_FALSE(cool->isCoolDown);
    EXPECT_FALSE(cool->actionTimer->hasTimer);

    S::StartAction(*cool, 5000);
    // Only the flag is cleared, so isCoolDown and hasTimer can differ from here on.
    S::FinishAction(*cool);
    EXPECT_FALSE(cool->isCoolDown);
    EXPECT_TRUE(cool->actionTimer->hasTimer) << "finishing leaves the count-down running";
}

} // namespace

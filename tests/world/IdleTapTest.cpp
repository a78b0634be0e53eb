/*
 * Checks the tap speed-up: the count of held taps and its drain, the speed factors, the tip timer,
 * the smoothing of the progress and the gate in front of them. Tests open the gate, tap, and run
 * frames of 0.1 s so that drains and tips fall at known times, then read the component and the
 * traced events. Without an open gate a tap has no effect, so OpenTapGate comes first wherever
 * taps matter. The last test repeats such a run to check that a steady frame allocates no memory.
 */
#include "WorldTestSupport.h"

#include "blocks/unlocks/FeatureHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "blocks/timers/WrapRepeatedTimer.h"
#include "core/EntityEventSystem.h"
#include "stages/StageEvents.h"
#include "world/World.h"
#include "world/WorldDictComponent.h"

using namespace Quarvel;
using WorldTest::Count;

namespace {

using S = IdleTapComponentSystem;

class IdleTapTest : public WorldTest::WorldFixture {
protected:
    // In milliseconds: 8000 is the usual period, 1000 the one after a first drain.
    int64_t TipPeriod() { return Tap().tipTimer->period; }
};

TEST_F(IdleTapTest, TwelveQuickTapsHoldTenAndDrainOnePerTwoSeconds) {
    OpenTapGate();
    for (int i = 0; i < 12; ++i) {
        S::OnTap(Tap(), true);
        // Taps 0.6 s apart leave no 2 s pause, so nothing drains. The count stops at 10, yet the
        // two surplus taps still publish their events.
        Frames(6, 0.1);
    }
    EXPECT_EQ(Tap().count, 10);
    EXPECT_EQ(Count("tap anim"), 12);
    EXPECT_EQ(Count("tipstop"), 12);
    WorldTest::Trace().clear();

    // The loop already ran 0.6 s after the last tap, and 14 more frames complete the 2 s.
    Frames(14, 0.1); // 2 s after the last tap
    EXPECT_EQ(Count("tapfinish"), 1);
    EXPECT_EQ(Tap().count, 9);
    EXPECT_TRUE(Tap().isTapped);
    // Drains at 2, 4 and so on up to 18 s are nine in number, so one of the ten taps is left at 19
    // s.
    Frames(170, 0.1); // 19 s after it
    EXPECT_TRUE(Tap().isTapped);
    EXPECT_EQ(Tap().count, 1);
    Frames(10, 0.1);
    EXPECT_FALSE(Tap().isTapped) << "the speed-up ends 20 s after the last tap";
    EXPECT_EQ(Tap().count, 0);
    EXPECT_EQ(Count("tapfinish"), 1) << "the drains after the first publish nothing";
    Frames(100, 0.1);
    EXPECT_EQ(Tap().count, 0);
}

TEST_F(IdleTapTest, ATapWithinTheDurationResetsTheDrainTime) {
    OpenTapGate();
    for (int i = 0; i < 4; ++i) {
        S::OnTap(Tap(), false);
        Frames(15, 0.1);
    }
    EXPECT_EQ(Tap().count, 4) << "taps 1.5 s apart drain nothing";
    EXPECT_EQ(Count("tapfinish"), 0);
    EXPECT_EQ(Count("tap auto"), 4);
}

TEST_F(IdleTapTest, AClosedGateTakesNoTapAndGivesNoSpeed) {
    WorldTest::Trace().clear();
    Tap().progress = 1;
    S::OnTap(Tap(), true);
    EXPECT_TRUE(WorldTest::Trace().empty());
    EXPECT_EQ(Tap().count, 0);
    // Progress and the tapped flag are both set by hand, so that a factor of 0 can come only from
    // the closed gate.
    Tap().isTapped = true;
    EXPECT_EQ(S::GetSpeedMul(Tap()), 0);
    EXPECT_EQ(S::GetLoopMapSpeedMul(Tap()), 0);
    EXPECT_FALSE(S::HasTipTimer(Tap()));
}

TEST_F(IdleTapTest, SpeedFactorsFollowTheProgressWhileTapped) {
    OpenTapGate();
    S::OnTap(Tap(), true);
    S::SetProgress(Tap(), 0.4f, false);
    EXPECT_EQ(S::GetSpeedMul(Tap()), Tables().TbIdleConfig.TapSpeedUpMul * 0.4f);
    EXPECT_EQ(S::GetLoopMapSpeedMul(Tap()), Tables().TbIdleConfig.TapSpeedUpLoopMapMul * 0.4f);
}

TEST_F(IdleTapTest, TheTipRunsAtItsPeriodUntilATapAndAtOneSecondAfterTheFirstDrain) {
    OpenTapGate();
    EXPECT_TRUE(S::HasTipTimer(Tap()));
    EXPECT_EQ(TipPeriod(), 8000);
    // 8.5 s hold one whole period of 8 s.
    Frames(85, 0.1);
    EXPECT_EQ(Count("tip"), 1);
    S::OnTap(Tap(), true);
    EXPECT_FALSE(S::HasTipTimer(Tap()));
    // A single tap is held, so this drain empties the count and the tip timer is started again
    // with the short period.
    Frames(20, 0.1); // the first drain
    EXPECT_TRUE(S::HasTipTimer(Tap()));
    EXPECT_EQ(TipPeriod(), 1000);
    WorldTest::Trace().clear();
    // 3.5 s hold three periods of 1 s.
    Frames(35, 0.1);
    EXPECT_EQ(Count("tip"), 3);

    Reboot();
    EXPECT_TRUE(S::HasTipTimer(Tap())) << "the gate is saved, the timer starts again at load";
    EXPECT_EQ(TipPeriod(), 8000);
    EXPECT_EQ(Tap().count, 0);
    EXPECT_FALSE(Tap().isTapped);
    // That a drain has happened is kept across the restart, while the count and the tapped flag
    // start anew.
    EXPECT_TRUE(Tap().hasTapFinish);
}

TEST_F(IdleTapTest, ProgressJumpsAreRefusedUntilTheThirdFrameInARow) {
    struct Step {
        float ask;
        bool force;
        float after;
    };
    // A jump is a change of more than 0.5. Two in a row are refused and the third is taken,
    // whatever values they ask for. An accepted step clears the tally: after 0.1 and 0.2 are
    // refused, 1.0 is near 0.9 and passes, so the following 0.0 is again a first jump.
    const std::vector<Step> steps = {
        {0.2f, false, 0.2f}, {0.9f, false, 0.2f}, {0.6f, false, 0.6f}, // within 0.5 of the last
        {0.0f, true, 0.0f},                                              // forced
        {0.9f, false, 0.0f}, {0.9f, false, 0.0f}, {0.9f, false, 0.9f},   // the third jump is taken
        {0.1f, false, 0.9f}, {0.2f, false, 0.9f}, {1.0f, false, 1.0f},   // a step between resets
        {0.0f, false, 1.0f}, {0.0f, false, 1.0f}, {0.0f, false, 0.0f},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        S::SetProgress(Tap(), steps[i].ask, steps[i].force);
        EXPECT_EQ(Tap().progress, steps[i].after) << "step " << i;
    }
}

TEST_F(IdleTapTest, SweepsOpenEachGateOnceAndAStageWinActivatesTheTap) {
    // The second sweep meets gates that are already open and must leave them as they are.
    FeatureHelper::CheckFeature(Client());
    FeatureHelper::CheckFeature(Client());
    EXPECT_TRUE(S::IsActivate(Tap()));
    EXPECT_EQ(TipPeriod(), 8000);
    EXPECT_FALSE(IdleInComeComponentSystem::IsAdActive(InCome())) << "no car: a part level of 0";

    Fresh(WorldTest::IdleConfig([](DocIdleConfig&) {}));
    EXPECT_FALSE(S::IsActivate(Tap()));
    // The event goes through its handler, so this covers the path from a won stage to the
    // activation.
    EntityEventSystem::Instance()->Publish(Current(), WinStageEvent{});
    EXPECT_TRUE(S::IsActivate(Tap()));
    EXPECT_TRUE(S::HasTipTimer(Tap()));
    for (auto& [id, world] : WorldComponentSystem::GetChildDict(Worlds())->dict)
        EXPECT_FALSE(S::IsActivate(*world->GetComponent<IdleTapComponent>())) << "a world's own tap stays inert";
}

} // namespace

#include "support/AllocationCounter.h"

namespace {

TEST_F(IdleTapTest, ASteadyFrameWithAPaymentAndADrainAllocatesNothing) {
    WorldSystem::Show(CurrentWorld());
    OpenTapGate();
    // Ten taps leave enough in the count for a drain both in the warm-up and in the measured part.
    for (int i = 0; i < 10; ++i) IdleTapComponentSystem::OnTap(Tap(), true);
    Frames(200, 1.0 / 60); // warm: payments, a drain, the tip restarted and elapsed once
    // The test's own records grow with each event, so room is reserved ahead; otherwise their
    // growth would be counted as allocations of the frame.
    WorldTest::Trace().reserve(WorldTest::Trace().size() + 256);
    WorldTest::Incomes().reserve(WorldTest::Incomes().size() + 256);
    const int payments = Count("income");
    const int drains = Tap().count;
    TestSupport::AllocationCounter counter;
    // The warm-up ended at about 3.3 s and these frames reach 5.5 s, so the drain at 4 s falls
    // inside the measured part.
    Frames(130, 1.0 / 60); // a drain at 4 s, payments and tips
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_GT(Count("income"), payments);
    EXPECT_LT(Tap().count, drains);
}

} // namespace

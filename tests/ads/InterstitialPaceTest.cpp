// The spawn count-down on the fake unscaled clock: its pace with touches, the idle speed-up, a
// hidden world, the removal, and where a start or a load begins it.
#include "InterstitialFixture.h"

#include "ads/AdComponent.h"
#include "blocks/unlocks/WrapFeatureComponent.h"

#include <gtest/gtest.h>

using namespace Quarvel;

namespace {

// Two count-downs tick once a second on the fake clock. The spawn one loses dt milliseconds per
// tick, 1000 at normal pace; the idle one runs 30 s, starts again at a touch, and when it ends
// raises dt to 3000. The tests open the gate, let seconds pass and compare the time left with that
// sum. A changed row length is set before the gate opens, because the opening starts the count.
class InterstitialPaceTest : public AdsTest::InterstitialFixture {};

TEST_F(InterstitialPaceTest, AFreshGameHasTheGateClosedAndStartsNothing) {
    EXPECT_FALSE(AdInterstitialComponentSystem::IsActive(*interstitial));
    // Allowed to open is not the same as open: CanActive is true while IsActive is still false.
    EXPECT_TRUE(AdInterstitialComponentSystem::CanActive(*interstitial));
    AdInterstitialLoopComponentSystem::Start(*loop);
    EXPECT_FALSE(Counting()) << "a closed gate starts nothing";
    EXPECT_FALSE(AdInterstitialComponentSystem::Activate(*interstitial, 2)) << "below the row's level";
    EXPECT_FALSE(Counting());
    ASSERT_TRUE(OpenGate());
    EXPECT_TRUE(Counting());
    EXPECT_EQ(Rest(), 180000);
    EXPECT_FALSE(OpenGate()) << "it opens once";
}

TEST_F(InterstitialPaceTest, WithATouchEveryTwentySecondsItIsDueAfterSixtyTicks) {
    Row().AdInterstitialLoopSpawnDuration = 60000;
    ASSERT_TRUE(OpenGate());
    for (int second = 1; second <= 59; ++second) {
        Seconds(1);
        // Touches at 20 s and 40 s keep the 30 s idle count from ending, so 59 ticks take 59000 of
        // the 60000.
        if (second % 20 == 0) Touch();
    }
    EXPECT_EQ(Rest(), 1000);
    EXPECT_EQ(loop->dt, 1000);
    EXPECT_FALSE(pacing->prepareToShow);
    EXPECT_FALSE(TipShown());
    Seconds(1);
    EXPECT_FALSE(Counting());
    EXPECT_TRUE(TipShown()) << "due after 60 ticks";
}

TEST_F(InterstitialPaceTest, UntouchedPastTheIdleLengthItFallsThreeSecondsATick) {
    // Long enough for the whole test: 30 slow and 62 fast ticks take 216000, more than the usual
    // 180000.
    Row().AdInterstitialLoopSpawnDuration = 600000;
    ASSERT_TRUE(OpenGate());
    Seconds(30);
    EXPECT_EQ(loop->dt, 3000) << "factor 3 after 30 s untouched";
    const int64_t before = Rest();
    Seconds(2);
    EXPECT_EQ(before - Rest(), 6000);
    // Two more idle lengths without a touch; a factor applied again would make dt 9000.
    Seconds(60);
    EXPECT_EQ(loop->dt, 3000) << "once per run of the idle count-down";

    Touch();
    EXPECT_EQ(loop->dt, 1000) << "a touch puts the step back";
    const int64_t touched = Rest();
    Seconds(2);
    EXPECT_EQ(touched - Rest(), 2000);
    EXPECT_EQ(speedUp->timer->restTime, 28000) << "and the idle count-down starts again in full";
}

TEST_F(InterstitialPaceTest, AHiddenWorldHoldsTheIdleCountWhereItStood) {
    ASSERT_NE(World(), nullptr);
    ASSERT_TRUE(World()->isShow);
    ASSERT_TRUE(OpenGate());
    Seconds(10);
    EXPECT_EQ(speedUp->timer->restTime, 20000);
    World()->isShow = false; // a race or another scene in front of the world
    // Longer than the 20 s left, so an idle count that did not hold would have ended and raised
    // dt.
    Seconds(40);
    EXPECT_EQ(speedUp->timer->restTime, 20000);
    EXPECT_EQ(loop->dt, 1000);
    EXPECT_EQ(Rest(), 130000) << "the spawn count-down runs whatever is shown";
    World()->isShow = true;
    Seconds(20);
    EXPECT_EQ(loop->dt, 3000);
}

TEST_F(InterstitialPaceTest, ARemovalStopsTheCountAndTheEnableStartsItInFull) {
    Row().AdInterstitialLoopSpawnDuration = 20000;
    ASSERT_TRUE(OpenGate());
    Seconds(5);
    AdComponentSystem::RemoveInterstitialAd(*ad);
    EXPECT_FALSE(Counting());
    // Past the 15 s left at the removal and past the full 20 s.
    Seconds(40);
    EXPECT_FALSE(pacing->prepareToShow);
    EXPECT_FALSE(TipShown()) << "nothing due during the removal";
    AdComponentSystem::EnableInterstitialAd(*ad);
    EXPECT_TRUE(Counting());
    EXPECT_EQ(Rest(), 20000) << "from the full length, not the time left";
}

TEST_F(InterstitialPaceTest, BlockKeysHoldTheStartUntilTheLastIsRemoved) {
    ASSERT_TRUE(OpenGate());
    Seconds(3);
    AdInterstitialLoopComponentSystem::AddBlockKey(*loop, 7);
    AdInterstitialLoopComponentSystem::AddBlockKey(*loop, 8);
    EXPECT_FALSE(Counting());
    EXPECT_EQ(Rest(), 177000) << "a stop keeps the time left";
    // Key 8 still holds the count; its removal below starts it anew at 180000, not at the 177000
    // kept.
    AdInterstitialLoopComponentSystem::RemoveBlockKey(*loop, 7);
    EXPECT_FALSE(Counting());
    AdInterstitialLoopComponentSystem::ReStart(*loop);
    EXPECT_FALSE(Counting()) << "a held key refuses a restart too";
    AdInterstitialLoopComponentSystem::RemoveBlockKey(*loop, 8);
    EXPECT_TRUE(Counting());
    EXPECT_EQ(Rest(), 180000);
}

TEST_F(InterstitialPaceTest, ALoadedOpenGateStartsInFullAndNothingOfTheCountIsSaved) {
    ASSERT_TRUE(OpenGate());
    Seconds(25);
    // Keeps the idle count from ending at 30 s, so the 50 ticks take 1000 each.
    Touch();
    Seconds(25);
    ASSERT_EQ(Rest(), 130000);
    ASSERT_TRUE(game.Restart());
    for (int i = 0; i < 300 && !game.Finished(); ++i) game.RunFrames(1);
    // The restart replaces the game's objects, so the pointers held from before must be fetched
    // again.
    Bind();
    BindInterstitial();
    EXPECT_TRUE(AdInterstitialComponentSystem::IsActive(*interstitial)) << "the gate is saved";
    EXPECT_TRUE(Counting());
    // Leaves room for one tick between the loop's start and this check.
    EXPECT_GE(Rest(), 179000) << "a restart begins in full";
    EXPECT_EQ(loop->dt, 1000);
    ASSERT_TRUE(interstitial->noThanksAdInterCounterComponent);
    EXPECT_EQ(AdInterstitialCounterComponentSystem::Count(*interstitial->noThanksAdInterCounterComponent), 0);
    EXPECT_GE(game.MilestoneIndex("interstitial loop started"), 0);
}

TEST_F(InterstitialPaceTest, AClosedGateNamesItselfAtStartUp) {
    EXPECT_GE(game.MilestoneIndex("interstitial loop gate closed"), 0);
    // Here -1 means that the milestone was not reached.
    EXPECT_EQ(game.MilestoneIndex("interstitial loop started"), -1);
}

} // namespace

/*
 * Checks the tween wrappers inside a booted headless game, where running frames, 60 to the second,
 * is what moves time on. The tests start tweens on the fixture's node, label or image, step a
 * counted number of frames, then check the tasks and what the components show. A task and its
 * tween are separate: a cancelled task ends while its tween runs on. Tween time is frame time
 * multiplied by the shared time scale, unless a tween opts out of it.
 */
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/TimeScaleComponent.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Tween.h"
#include "platform/TweenRunner.h"
#include "platform/Tweens.h"
#include "support/HeadlessGame.h"
#include "ui/media/TweenWrap.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quarvel;
using Platform::Ease;

namespace {

class TweenWrapTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test runs on a game that did not
    // boot.
    void SetUp() override {
        ASSERT_TRUE(game.Boot());
        game.RunFrames(2);
        game.StopIdlePayments(); // the tests count every running tween
        node = game.Host().CreateNode("Roll");
        label = node->AddComponent<Platform::TextLabel>();
        image = node->AddComponent<Platform::Image>();
    }
    TestSupport::HeadlessGame game;
    Platform::Node* node = nullptr;
    Platform::TextLabel* label = nullptr;
    Platform::Image* image = nullptr;
};

TEST_F(TweenWrapTest, TheTaskEndsAfterItsDurationOnTheScaledClock) {
    TimeScaleComponent::Instance->timeScaleValue = 0.5f;
    KivTask<> fill = TweenWrap::DoFillAmount(image, 0, 1);
    game.RunFrames(60); // 1 s of frames: half a second of game time
    EXPECT_FALSE(fill.IsCompleted());
    EXPECT_NEAR(image->FillAmount(), 0.5f, 0.02f);
    // At half speed 118 frames are 0.98 s of the 1 s tween, just short of the end; four more bring
    // it to 1.02 s.
    game.RunFrames(58);
    EXPECT_FALSE(fill.IsCompleted());
    game.RunFrames(4);
    EXPECT_TRUE(fill.IsCompleted());
    EXPECT_EQ(image->FillAmount(), 0);
}

TEST_F(TweenWrapTest, TheRunnerFollowsTheGamesTimeScale) {
    Platform::Node* free = game.Host().CreateNode("Free");
    Platform::Tweens::DoMove(node, {10, 0, 0}, 1).SetEase(Ease::Linear);
    // SetUpdate(true) takes this tween off the scaled clock, so it serves as the real-time
    // reference: after 30 frames it has gone 5 while the scaled one has gone 2.5.
    Platform::Tweens::DoMove(free, {10, 0, 0}, 1).SetEase(Ease::Linear).SetUpdate(true);
    TimeScaleComponent::Instance->timeScaleValue = 0.5f;
    game.RunFrames(30);
    EXPECT_NEAR(node->Position().x, 2.5f, 0.05f);
    EXPECT_NEAR(free->Position().x, 5, 0.05f);
    TimeScaleComponent::Instance->timeScaleValue = 2;
    game.RunFrames(15); // a quarter second: half a second of game time
    EXPECT_NEAR(node->Position().x, 7.5f, 0.05f);
    EXPECT_NEAR(free->Position().x, 7.5f, 0.05f);
}

TEST_F(TweenWrapTest, CancelEndsTheWaitAtOnceButNotTheTween) {
    KivCancellationToken token;
    KivTask<> move = TweenWrap::DoMoveWrap(node, {10, 0, 0}, 1, Ease::Linear, &token);
    KivTask<> fade = TweenWrap::DoFadeWrap(label, 0, 1, &token);
    game.RunFrames(15);
    token.Cancel();
    EXPECT_TRUE(move.IsCompleted());
    EXPECT_TRUE(fade.IsCompleted());
    move.GetResult(); // completes normally
    // With the 15 frames before the cancel this makes 65, past the 60 both tweens need, so they
    // must reach their exact end values without the token's help.
    game.RunFrames(50);
    EXPECT_FLOAT_EQ(node->Position().x, 10);
    EXPECT_EQ(label->color.a, 0);
}

TEST_F(TweenWrapTest, NumberRollShowsWholeNumbersAndEndsExactly) {
    struct Row {
        double start, end;
        const char* half; // after half the time, linear
        const char* last;
    };
    // The text is rounded down, not toward zero: 12.7 shows 12 but -3.5 shows -4. Half way from 5
    // to -3.5 is 0.75, shown as 0. A float cannot hold 123456789, and 1e12 overflows 32 bits, so
    // these rows need doubles and wide integers.
    const Row rows[] = {
        {0, 12.7, "6", "12"},
        {0, 123456789, "61728394", "123456789"},
        {1e12, 2e12, "1500000000000", "2000000000000"},
        {5, -3.5, "0", "-4"},
    };
    for (const Row& row : rows) {
        KivTask<> roll = TweenWrap::DoNumberRoll(label, row.start, row.end, 1, Ease::Linear);
        game.RunFrames(30);
        EXPECT_EQ(label->Text(), row.half) << row.end;
        game.RunFrames(32);
        EXPECT_TRUE(roll.IsCompleted());
        EXPECT_EQ(label->Text(), row.last);
    }
    // Float callers land on what a float holds.
    KivTask<> roll = TweenWrap::DoNumberRoll(label, 0.f, 16777216.f, 0.5f, Ease::OutQuad);
    game.RunFrames(40);
    EXPECT_EQ(label->Text(), "16777216");
}

TEST_F(TweenWrapTest, ARollWhoseLabelDiesStopsQuietly) {
    KivTask<> roll = TweenWrap::DoNumberRoll(label, 0, 100, 1, Ease::Linear);
    game.RunFrames(10);
    game.Host().Destroy(node);
    game.RunFrames(60);
    EXPECT_TRUE(roll.IsCompleted());
    // An exact zero works only because SetUp stopped the game's own tweens; a roll still running
    // for the dead label would be counted here.
    EXPECT_EQ(game.Host().Tweens().ActiveCount(), 0u);
}

} // namespace

/*
 * Drives a level-up progress bar in a booted headless game and checks how its fill amount and
 * current level move. RefreshProgress fills the bar once for a level gained, starting again from
 * empty, and then fills it to the final progress. The tests read the image, the widget's level,
 * the returned task and the host's tween count, to see that a replaced or disposed refresh leaves
 * nothing running.
 */
#include "core/ClientSceneManagerComponent.h"
#include "core/KivTask.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/TweenRunner.h"
#include "support/HeadlessGame.h"
#include "ui/widget/WidgetLevelUpProgressImage.h"

#include <gtest/gtest.h>

using namespace Quarvel;

namespace {

class WidgetLevelUpProgressImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Boot());
        game.RunFrames(2);
        game.StopIdlePayments(); // the tests count every running tween
        image = game.Host().CreateNode("Bar")->AddComponent<Platform::Image>();
        // The same 0.2 is passed to the widget below, so the image and the widget start in
        // agreement.
        image->SetFillAmount(0.2f);
        EntityScene* client = ClientSceneManagerComponentSystem::Get(1);
        widget = client->AddChild<WidgetLevelUpProgressImage>(static_cast<Platform::Image*>(image), 1, 0.2f);
    }
    // Declared first and so destroyed last: the widget reference goes while the game still exists.
    TestSupport::HeadlessGame game;
    Platform::Image* image = nullptr;
    Ref<WidgetLevelUpProgressImage> widget;
};

TEST_F(WidgetLevelUpProgressImageTest, FillsThroughEachLevelThenToTheProgress) {
    // From level 1 to level 3 takes three fills: 1 to 2, 2 to 3, then empty to 0.5. The checks
    // come after 28, 55 and 83 frames.
    KivTask<> refresh = WidgetLevelUpProgressImageSystem::RefreshProgress(widget, 3, 0.5f);
    game.RunFrames(28); // 467 ms: the first level is full and the bar starts again
    EXPECT_EQ(widget->currentLevel, 2);
    EXPECT_LT(image->FillAmount(), 0.3f); // filled from 0 again for one frame
    game.RunFrames(27);
    EXPECT_EQ(widget->currentLevel, 3);
    EXPECT_FALSE(refresh.IsCompleted());
    game.RunFrames(28);
    EXPECT_TRUE(refresh.IsCompleted());
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
    EXPECT_EQ(widget->currentLevel, 3);

    // At the level already: one fill to the progress, both ways.
    KivTask<> same = WidgetLevelUpProgressImageSystem::RefreshProgress(widget, 3, 0.1f);
    game.RunFrames(28);
    EXPECT_TRUE(same.IsCompleted());
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.1f);
}

TEST_F(WidgetLevelUpProgressImageTest, ANewerRefreshTakesOverAndTheOlderOneEnds) {
    KivTask<> first = WidgetLevelUpProgressImageSystem::RefreshProgress(widget, 6, 0.5f);
    game.RunFrames(6);
    // The older refresh is 100 ms into its first fill, so the level is still 1 and the new target
    // of 2 lies one level ahead.
    KivTask<> second = WidgetLevelUpProgressImageSystem::RefreshProgress(widget, 2, 0.3f);
    EXPECT_TRUE(first.IsCompleted()); // left its loop at once
    EXPECT_EQ(widget->currentLevel, 1);
    game.RunFrames(60);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(widget->currentLevel, 2);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.3f);
    // Two more seconds give a surviving older refresh, which aimed at level 6, time to raise the
    // level.
    game.RunFrames(120);
    EXPECT_EQ(widget->currentLevel, 2); // nothing runs on
    EXPECT_EQ(game.Host().Tweens().ActiveCount(), 0u);
}

TEST_F(WidgetLevelUpProgressImageTest, DisposingItEndsARunningRefresh) {
    KivTask<> refresh = WidgetLevelUpProgressImageSystem::RefreshProgress(widget, 4, 0.5f);
    game.RunFrames(5);
    widget->Dispose();
    // No frame runs between the disposal and this check, so the task has to end inside Dispose.
    EXPECT_TRUE(refresh.IsCompleted());
    game.RunFrames(60);
    EXPECT_EQ(game.Host().Tweens().ActiveCount(), 0u);
}

} // namespace

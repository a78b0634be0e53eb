// The chase window's frame allocates nothing while the run goes on, and a show after the first
// one takes its rows, tips and popups from the pools and the rooms the first left.
#include "platform/AudioSource.h"
#include "platform/SkeletalView.h"
#include "platform/UIAnimator.h"
#include "support/AllocationCounter.h"

#include "ChaseHudFixture.h"

using namespace Quarvel;

namespace {

class ChaseHudAllocationTest : public EscapeTest::ChaseHudFixture {
protected:
    void TearDown() override {
        Platform::AudioRecorder::Instance().SetRecording(true);
        Platform::UIAnimator::SetRecording(true);
        Platform::SkeletonRecorder::Instance().SetRecording(true);
        ChaseHudFixture::TearDown();
    }
    // The recorders' own logs would count, and so would the terminal's reading of the screen.
    void Quiet() {
        front.reset();
        Platform::AudioRecorder::Instance().SetRecording(false);
        Platform::UIAnimator::SetRecording(false);
        Platform::SkeletonRecorder::Instance().SetRecording(false);
    }
    // Hides the window and shows it again on the running level until the show is done.
    void ShowAgain() {
        UIComponentSystem::HideWindow(Windows(), &UICityEscape::StaticType());
        KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow(Ref<UIComponent>(Windows()), &UICityEscape::StaticType(), Ref<Entity>(*level));
        for (int i = 0; i < 30 && !shown.IsCompleted(); ++i) game.RunFrames(1);
        ASSERT_TRUE(shown.IsCompleted());
    }
};

TEST_F(ChaseHudAllocationTest, TheWindowsFrameAllocatesNothingWhileTheChaseRuns) {
    Wait("6");
    ASSERT_TRUE(manager->isStart);
    ASSERT_FALSE(hud->items.empty());
    ASSERT_FALSE(hud->tips.empty());
    Quiet();
    ESEscapeSpeedUpBtn* speedUp = view->ES_EscapeSpeedUpBtn();
    ASSERT_NE(speedUp, nullptr);
    // The window's work of a frame, as its update and its tips' run it, between frames of the
    // run: the places re-sort and the texts follow the cars as they move.
    auto hudFrame = [&] {
        UICityEscapeSystem::UpdateRank(*hud);
        UICityEscapeSystem::UpdateTips(*hud);
        UICityEscapeSystem::RefreshSpeed(*hud);
        UICityEscapeSystem::ShowLight(*hud);
        ESEscapeSpeedUpBtnSystem::Refresh(*speedUp);
        for (const auto& entry : hud->tips) ESEscapeTipSystem::Refresh(*entry.second);
    };
    hudFrame();
    for (int i = 0; i < 240; ++i) {
        game.RunFrames(1);
        TestSupport::AllocationCounter counter;
        hudFrame();
        EXPECT_EQ(counter.Count(), 0u) << "frame " << i;
    }
}

TEST_F(ChaseHudAllocationTest, ASecondShowOfTheWindowAllocatesNothingNew) {
    hud->isShow = false; // the cars stand: the run's own traffic stays out of the count
    ASSERT_NO_FATAL_FAILURE(ShowAgain());
    const size_t rows = hud->items.size();
    ASSERT_GT(rows, 1u);
    Quiet();
    TestSupport::AllocationCounter counter;
    ASSERT_NO_FATAL_FAILURE(ShowAgain());
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(hud->items.size(), rows);
    EXPECT_EQ(hud->tips.size(), level->npcList.size());
}

} // namespace

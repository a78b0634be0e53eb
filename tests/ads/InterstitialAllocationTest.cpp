// The tip and the rest break in a steady game: a frame with the rest window open and a second
// show of either window allocate nothing.
#include "InterstitialFixture.h"

#include "support/AllocationCounter.h"
#include "ui/window/UINoSpace.h"
#include "support/CallLogsOff.h"

#include <gtest/gtest.h>

using namespace Quarvel;

namespace {

class InterstitialAllocationTest : public AdsTest::InterstitialFixture {
protected:
    size_t FrameAllocations(int frames) {
        TestSupport::AllocationCounter allocations;
        game.RunFrames(frames);
        return allocations.Count();
    }
    // One show and hide of the window with its release wait run out, as a player sees it twice.
    template <class W>
    void ShowAndHide(double seconds) {
        UIComponentSystem::ShowWindow<W>(Ref<UIComponent>(&Windows())).Coroutine();
        Seconds(seconds);
        UIComponentSystem::HideWindow(Windows(), &W::StaticType());
        Seconds(2.1);
    }
};

TEST_F(InterstitialAllocationTest, AFrameWithTheRestWindowOpenAllocatesNothingMore) {
    Row().HaveARestDuration = 600000;
    game.StopIdlePayments();
    TestSupport::CallLogsOff logsOff;
    Seconds(1);
    FrameAllocations(30); // what settles in the game around it
    UIComponentSystem::ShowWindow<UIRest>(Ref<UIComponent>(&Windows())).Coroutine();
    Seconds(1);
    ASSERT_TRUE(Visible<UIRest>());
    EXPECT_EQ(FrameAllocations(30), 0u);
    EXPECT_TRUE(UIComponentSystem::GetWindow<UIRest>(Windows())->isStart);
}

TEST_F(InterstitialAllocationTest, TheSecondShowOfEitherWindowAllocatesNothing) {
    Row().HaveARestDuration = 600000;
    game.StopIdlePayments();
    TestSupport::CallLogsOff logsOff;
    for (int warm = 0; warm < 2; ++warm) {
        ShowAndHide<UIRest>(0.1);
        ShowAndHide<UIAdInterstitialTip>(3.1);
    }
    {
        TestSupport::AllocationCounter allocations;
        UIComponentSystem::ShowWindow<UIRest>(Ref<UIComponent>(&Windows())).Coroutine();
        EXPECT_EQ(allocations.Count(), 0u) << "the rest window";
    }
    ASSERT_TRUE(Visible<UIRest>());
    UIComponentSystem::HideWindow(Windows(), &UIRest::StaticType());
    Seconds(2.1);
    {
        TestSupport::AllocationCounter allocations;
        UIComponentSystem::ShowWindow<UIAdInterstitialTip>(Ref<UIComponent>(&Windows())).Coroutine();
        EXPECT_EQ(allocations.Count(), 0u) << "the tip window";
    }
}

} // namespace

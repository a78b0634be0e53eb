/*
 * Checks the loading screen whose mask covers the game and then reveals it. Close shrinks the
 * cutout to 0 and leaves the window shown; Open starts at 0, grows the cutout to maxSize and then
 * hides the window. The tests step frames around the 800 ms length and read the cutout size, the
 * tasks and the window's visibility. Pointer presses on a button behind the mask show whether it
 * blocks input.
 */
#include "../GenericWindowFixture.h"

#include "ui/widget/ESSettingBtn.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UIGameLoading.h"

using namespace Quarvel;
using namespace uitest;

namespace {

class GameLoadingTest : public GenericWindowTest {
protected:
    // A button of another window, the currency bar, which serves as the thing behind the mask.
    Platform::Button* SettingButton() {
        auto* bar = UIComponentSystem::GetWindow<UICurrencyBar>(UI());
        return ESSettingBtnSystem::View(*bar->View()->ESSettingBtn())->E_SettingButtonButton();
    }
    Platform::Image* Mask(UIGameLoading& loading) { return loading.cutoutImage.Get(); }
};

// 800 ms are 48 frames of 1/60 s on the unscaled clock.
TEST_F(GameLoadingTest, CloseThenOpenWithinTheCoverHidesOnlyWhenTheRevealEnds) {
    UIGameLoading* loading = Show<UIGameLoading>();
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(Mask(*loading), nullptr);
    Ref<UIGameLoading> ref(loading);
    KivTask<> close = UIGameLoadingSystem::Close(ref);
    game.RunFrames(1);
    // Covering: the mask swallows the tap meant for the bar behind it.
    EXPECT_EQ(game.Host().Pointers().Press(&SettingButton()->GetNode()).outcome, Platform::PressOutcome::Blocked);
    game.RunFrames(23);
    // 24 of 48 frames have passed, so the cover is half done and the cutout still open.
    EXPECT_GT(UIGameLoadingSystem::GetCutoutSize(*loading), 0.0f);

    KivTask<> open = UIGameLoadingSystem::Open(ref);
    EXPECT_EQ(UIGameLoadingSystem::GetCutoutSize(*loading), 0.0f) << "a reveal starts from a covered screen";
    EXPECT_TRUE(close.IsCompleted()) << "the newer reveal ends the cover's wait";
    game.RunFrames(30); // past the cover's own 800 ms
    EXPECT_TRUE(Visible<UIGameLoading>()) << "the cover never hides the window";
    // Revealing: taps pass through the mask.
    EXPECT_NE(game.Host().Pointers().Press(&SettingButton()->GetNode()).outcome, Platform::PressOutcome::Blocked);
    game.RunFrames(15); // 46 frames into the reveal
    EXPECT_TRUE(Visible<UIGameLoading>());
    EXPECT_FALSE(open.IsCompleted());
    // These bring the reveal to at least 49 frames, past its 48.
    game.RunFrames(4);
    EXPECT_TRUE(open.IsCompleted());
    EXPECT_FALSE(Visible<UIGameLoading>());
    EXPECT_FLOAT_EQ(UIGameLoadingSystem::GetCutoutSize(*loading), loading->maxSize);
}

TEST_F(GameLoadingTest, CloseLeavesTheWindowShownAndCoveredUntilTheNextShowAndOpen) {
    UIGameLoading* loading = Show<UIGameLoading>();
    ASSERT_NE(loading, nullptr);
    Ref<UIGameLoading> ref(loading);
    KivTask<> close = UIGameLoadingSystem::Close(ref);
    // One second, well past the cover's 800 ms, so a hide at its end would have happened by now.
    game.RunFrames(60);
    EXPECT_TRUE(close.IsCompleted());
    EXPECT_TRUE(Visible<UIGameLoading>());
    EXPECT_FLOAT_EQ(UIGameLoadingSystem::GetCutoutSize(*loading), 0.0f);
    // The mask keeps taking taps after the cover ends, or the hidden game could be operated.
    EXPECT_TRUE(Mask(*loading)->raycastTarget);

    // The caller's sequence: show again (no change while shown), then reveal.
    EXPECT_EQ(Show<UIGameLoading>(), loading);
    KivTask<> open = UIGameLoadingSystem::Open(ref);
    game.RunFrames(50);
    EXPECT_TRUE(open.IsCompleted());
    EXPECT_FALSE(Visible<UIGameLoading>());
}

TEST_F(GameLoadingTest, WithoutAMaterialTheTimingHolds) {
    UIGameLoading* loading = Show<UIGameLoading>();
    ASSERT_NE(loading, nullptr);
    // Removes the mask's material values, so the setup that follows finds no cutout property to
    // use.
    Mask(*loading)->materialFloats.clear();
    Show<UIGameLoading>();
    // Called directly because a show of a window already shown changes nothing, and the material
    // has to be looked up again.
    ASSERT_TRUE(UIGameLoadingSystem::ShowWindowAsync(*loading, nullptr).IsCompleted());
    EXPECT_FALSE(loading->cutoutMaterial);
    KivTask<> open = UIGameLoadingSystem::Open(Ref<UIGameLoading>(loading));
    game.RunFrames(50);
    EXPECT_TRUE(open.IsCompleted());
    EXPECT_FALSE(Visible<UIGameLoading>());
    // Open must not create the missing property while it runs through its timing.
    EXPECT_FALSE(Mask(*loading)->HasMaterialFloat(UIGameLoading::CutoutProperty));
}

} // namespace

// The guide's stage-finish window in the whole game: its Get gives one button sound and one
// vibration and hides it; its dim does nothing.
#include "core/ClientSceneManagerComponent.h"
#include "core/LoginHelper.h"
#include "guides/window/UIBeginnerGuideStageFinish.h"
#include "platform/AudioSource.h"
#include "platform/Haptics.h"
#include "platform/Node.h"
#include "platform/PointerRouter.h"
#include "support/HeadlessGame.h"
#include "ui/window/UIComponent.h"

#include <gtest/gtest.h>

using namespace Quarvel;

namespace {

// Counts the recorded plays of the button sound, which together with the haptics count tells what
// a press in the window set off. The test shows the window, presses the dim and then Get, and
// checks both counts and the window's visibility on the way. The audio recorder is shared by the
// whole process, so it is cleared before and after use.
size_t ButtonSounds() { return Platform::AudioRecorder::Instance().Count(Platform::AudioEvent::Play, "ui/audio/SFX_Button"); }

TEST(GuideStageFinishTest, GetSoundsVibratesOnceAndHidesAndTheDimDoesNothing) {
    TestSupport::HeadlessGame game;
    ASSERT_TRUE(game.Boot());
    game.RunUntilStarted();
    // Cleared and switched on after the boot, so that sounds from starting the game are not
    // counted.
    Platform::AudioRecorder::Instance().Clear();
    Platform::AudioRecorder::Instance().SetRecording(true);
    UIComponent* ui = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone)->GetComponent<UIComponent>();
    UIComponentSystem::ShowWindow<UIBeginnerGuideStageFinish>(Ref<UIComponent>(*ui)).Coroutine();
    game.RunFrames(5);
    ASSERT_TRUE(UIComponentSystem::IsWindowInVisible(*ui, &UIBeginnerGuideStageFinish::StaticType()));
    Platform::Node* root = UIComponentSystem::GetWindow(*ui, &UIBeginnerGuideStageFinish::StaticType())->UITransform();
    EXPECT_EQ(root->Find("Panel/E_TitleBg/E_Text")->GetComponent<Platform::TextLabel>()->Text(), "Stage complete!");
    Platform::Haptics& haptics = game.Host().GetHaptics();
    // Cleared once the window is up, so that what is counted later comes from the presses.
    haptics.Clear();

    game.Host().Pointers().Press(root->Find("E_BlackBg"));
    game.RunFrames(2);
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible(*ui, &UIBeginnerGuideStageFinish::StaticType())) << "the dim does nothing";
    // Still zero after the dim, so the single sound counted below belongs to Get.
    EXPECT_EQ(ButtonSounds(), 0u);

    // The click is asserted first: a press that missed the button would otherwise look like a
    // window that does not react.
    ASSERT_TRUE(game.Host().Pointers().Press(root->Find("Panel/ES_GetBtn/E_GetButton")).Clicked());
    game.RunFrames(2);
    EXPECT_EQ(ButtonSounds(), 1u);
    EXPECT_EQ(haptics.Count(), 1u);
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible(*ui, &UIBeginnerGuideStageFinish::StaticType()));
    EXPECT_NE(UIComponentSystem::GetWindow(*ui, &UIBeginnerGuideStageFinish::StaticType()), nullptr) << "it stays loaded";
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
    Platform::AudioRecorder::Instance().Clear();
}

} // namespace

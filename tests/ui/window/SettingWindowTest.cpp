/*
 * Plays the settings window on a running game: opens it from the currency bar, presses its toggles
 * and its close button, and reads the results from the setting flags, the audio back end and the
 * vibration and sound counts. The flags in SettingComponent are the shared state. The window takes
 * its toggles from them when shown, a press on a toggle writes them, and the sounds expected by
 * the open and close helpers depend on them. Some tests write a flag directly to change it without
 * running the toggle's action.
 */
#include "../GenericWindowFixture.h"

#include "core/SettingComponent.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/media/AudioViewComponent.h"
#include "ui/window/DragDropComponent.h"
#include "ui/widget/ESSettingBtn.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UISetting.h"

using namespace Quarvel;
using namespace uitest;

namespace {

class SettingWindowTest : public GenericWindowTest {
protected:
    // The base set-up comes first, since the objects looked up here belong to the running game. A
    // failed ASSERT in SetUp keeps the test body from running, so the tests use these pointers
    // unchecked.
    void SetUp() override {
        GenericWindowTest::SetUp();
        settings = UISettingSystem::Settings();
        ASSERT_NE(settings, nullptr);
        audio = AudioPlayerViewComponent::Instance;
        ASSERT_NE(audio, nullptr);
        backEnd = Client()->GetComponent<AudioViewComponent>();
        ASSERT_NE(backEnd, nullptr);
    }
    Platform::Button* SettingButton() {
        auto* bar = UIComponentSystem::GetWindow<UICurrencyBar>(UI());
        return ESSettingBtnSystem::View(*bar->View()->ESSettingBtn())->E_SettingButtonButton();
    }
    // Opens the window the way the player does.
    UISettingViewComponent* Open() {
        // With sound on the press must add exactly one button sound, with sound off none: from 4,
        // the count goes to 5 or stays at 4.
        const size_t sounds = ButtonSounds();
        EXPECT_TRUE(Press(SettingButton()).Clicked());
        EXPECT_EQ(ButtonSounds(), sounds + (settings->soundOn ? 1 : 0)) << "the settings button sounds";
        // The window is looked for after three frames, as opening need not be done within the
        // press. The result is null if there is no window, so callers check it.
        game.RunFrames(3);
        EXPECT_TRUE(Visible<UISetting>());
        auto* window = UIComponentSystem::GetWindow<UISetting>(UI());
        return window != nullptr ? UISettingSystem::View(*window) : nullptr;
    }
    void CloseWindow(UISettingViewComponent* view) {
        const size_t sounds = ButtonSounds();
        EXPECT_TRUE(Press(CloseButton(view->ESCloseBtn())).Clicked());
        // Checked with no frame in between: the hide has to happen within the press.
        EXPECT_FALSE(Visible<UISetting>());
        EXPECT_EQ(ButtonSounds(), sounds + (settings->soundOn ? 1 : 0)) << "the close button sounds";
    }
    // Null while there is no music object. It is looked up on each call, so a test that changes
    // the music asks again and does not keep an old source.
    Platform::AudioSource* Music() {
        return backEnd->bgmSceneObject ? backEnd->bgmSceneObject->GetComponent<Platform::AudioSource>() : nullptr;
    }
    const Tables& Data() { return *TableConfigComponent::Instance->tables; }

    SettingComponent* settings = nullptr;
    AudioPlayerViewComponent* audio = nullptr;
    AudioViewComponent* backEnd = nullptr;
};

TEST_F(SettingWindowTest, ShowingSetsTheTogglesWithoutReplayingTheirActions) {
    // A loop sound plays; the switch goes off behind the window's back.
    AudioPlayerViewComponentSystem::PlayLoopSound(Ref<AudioPlayerViewComponent>(audio), Data().TbAudioConfig.EngineSound, false).Coroutine();
    game.RunFrames(2);
    // Counted before the lookup, because operator[] would add an empty entry for a missing key.
    ASSERT_EQ(backEnd->loopDict.count(Data().TbAudioConfig.EngineSound), 1u);
    Platform::AudioSource* loop = backEnd->loopDict[Data().TbAudioConfig.EngineSound].Get();
    ASSERT_NE(loop, nullptr);
    ASSERT_TRUE(loop->IsPlaying());
    // Written on the component, past the toggles, so the loop goes on playing although sound is
    // off. If showing the window ran the toggle's action, the loop would stop, and that is what
    // this test would catch.
    settings->soundOn = false;
    settings->vibrationOn = false;

    UISettingViewComponent* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->E_MusicSittingToggleToggle()->IsOn());
    EXPECT_FALSE(view->E_SoundSittingToggleToggle()->IsOn());
    EXPECT_FALSE(view->E_VibrationSittingToggleToggle()->IsOn());
    EXPECT_TRUE(loop->IsPlaying()) << "a show must not run the sound switch's action";
    EXPECT_FALSE(ESGetBtnSystem::View(*view->ESSwitchLanguageBtn())->uiTransform->ActiveSelf());
}

TEST_F(SettingWindowTest, MusicOffPausesAndOnResumesTheLastRequestedMusic) {
    UISettingViewComponent* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(Music(), nullptr);
    ASSERT_TRUE(Music()->IsPlaying());
    EXPECT_TRUE(Press(view->E_MusicSittingToggleToggle()).Clicked());
    EXPECT_FALSE(settings->musicOn);
    EXPECT_FALSE(Music()->IsPlaying());

    // A race is shown meanwhile: its music is asked for while music is off.
    AudioPlayerViewComponentSystem::PlaySceneBGM(*Client(), Data().TbAudioConfig.RaceBGM);
    game.RunFrames(2);
    // Switching on has to start the music asked for last, not the one that was paused. The request
    // made while music was off must therefore be remembered, and bgmKey shows which one was taken.
    EXPECT_TRUE(Press(view->E_MusicSittingToggleToggle()).Clicked());
    game.RunFrames(2);
    EXPECT_TRUE(settings->musicOn);
    EXPECT_EQ(backEnd->bgmKey, Data().TbAudioConfig.RaceBGM);
    ASSERT_NE(Music(), nullptr);
    EXPECT_TRUE(Music()->IsPlaying());
}

TEST_F(SettingWindowTest, SoundOffStopsTheLoopsAndOnDoesNotRestartThem) {
    AudioPlayerViewComponentSystem::PlayLoopSound(Ref<AudioPlayerViewComponent>(audio), Data().TbAudioConfig.EngineSound, false).Coroutine();
    game.RunFrames(2);
    Platform::AudioSource* loop = backEnd->loopDict[Data().TbAudioConfig.EngineSound].Get();
    ASSERT_NE(loop, nullptr);
    UISettingViewComponent* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Press(view->E_SoundSittingToggleToggle()).Clicked());
    EXPECT_FALSE(settings->soundOn);
    EXPECT_FALSE(loop->IsPlaying());
    // The same source is asked again: switching sound on lifts the ban but brings back no loop
    // that the switch had stopped.
    EXPECT_TRUE(Press(view->E_SoundSittingToggleToggle()).Clicked());
    EXPECT_TRUE(settings->soundOn);
    EXPECT_FALSE(loop->IsPlaying());
}

TEST_F(SettingWindowTest, VibrationOffHoldsFromTheNextPress) {
    const size_t before = Vibrations();
    UISettingViewComponent* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Vibrations(), before + 1) << "the settings button vibrates";
    EXPECT_TRUE(Press(view->E_VibrationSittingToggleToggle()).Clicked());
    EXPECT_FALSE(settings->vibrationOn);
    CloseWindow(view);
    // This view is the same window hidden and shown again, so the pointer from the first Open
    // still serves for the next press.
    Open();
    EXPECT_EQ(Vibrations(), before + 1);
    EXPECT_TRUE(Press(view->E_VibrationSittingToggleToggle()).Clicked());
    CloseWindow(view);
    Open();
    // The whole count: the first open adds 1; toggle off, close and open add 0; toggle on and
    // close add 0; the last open adds 1. So neither the toggle nor the close button vibrates, and
    // the new setting holds from the next press of the settings button.
    EXPECT_EQ(Vibrations(), before + 2);
}

TEST_F(SettingWindowTest, TheBarsSettingsTapIsIgnoredDuringADrag) {
    const size_t before = Vibrations();
    DragDropComponentSystem::SetOnDrag(true);
    // The press still counts as clicked, so it reached the button; it is the handler that turns it
    // down, before the vibration and before the window.
    EXPECT_TRUE(Press(SettingButton()).Clicked());
    game.RunFrames(3);
    EXPECT_FALSE(Visible<UISetting>());
    EXPECT_EQ(Vibrations(), before);
    // The drag flag is set through a static call and stays set until taken back; left on, it would
    // make the Open below fail.
    DragDropComponentSystem::SetOnDrag(false);
    Open();
}

// The widget's own handler, for a host other than the bar: nothing in a drag, else the window.
TEST_F(SettingWindowTest, TheSettingWidgetsOwnHandlerOpensTheWindowOutsideADrag) {
    ESSettingBtn* button = Make<ESSettingBtn>();
    ASSERT_NE(button, nullptr);
    // The bar is not involved here, so the test registers the widget's handler itself; without
    // this the press would have nothing to run.
    ESSettingBtnSystem::RegisterUIEvent(*button);
    Platform::Button* control = ESSettingBtnSystem::View(*button)->E_SettingButtonButton();
    const size_t before = Vibrations();
    DragDropComponentSystem::SetOnDrag(true);
    EXPECT_TRUE(Press(control).Clicked());
    game.RunFrames(3);
    EXPECT_FALSE(Visible<UISetting>());
    EXPECT_EQ(Vibrations(), before);
    DragDropComponentSystem::SetOnDrag(false);
    // The same control with the drag over: the refused press left no trace, and one vibration is
    // counted in all.
    EXPECT_TRUE(Press(control).Clicked());
    game.RunFrames(3);
    EXPECT_TRUE(Visible<UISetting>());
    EXPECT_EQ(Vibrations(), before + 1);
}

} // namespace

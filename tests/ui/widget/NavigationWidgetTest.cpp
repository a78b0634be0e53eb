/*
 * Exercises the small buttons and tabs used for navigation by pressing them through the pointer
 * host and reading their images, animator flag and listeners. The widgets differ in how they treat
 * a second listener: the bottom tab, close, select and switch buttons keep both, while the tabs
 * toggle keeps the last. Sounds are counted in a recorder shared by the whole process, so they are
 * compared with an earlier count, whereas the haptics record is cleared before use.
 */
#include "../WidgetFixture.h"

#include "platform/AudioSource.h"
#include "platform/Haptics.h"
#include "ui/widget/ESBottomTab.h"
#include "ui/widget/ESCloseBtn.h"
#include "ui/widget/ESSelectBtn.h"
#include "ui/widget/ESSwitchBtn.h"
#include "ui/widget/ESTabsToggle.h"
#include "ui/PlayerSettings.h"

using namespace Quarvel;
using namespace uitest;

namespace {

class NavigationWidgetTest : public WidgetTest {
protected:
    bool Press(Platform::Component* control) { return game.Host().Pointers().Press(&control->GetNode()).Clicked(); }
    // Counts the recorded plays of this one clip, so other sounds do not disturb the result.
    static size_t ButtonSounds() {
        return Platform::AudioRecorder::Instance().Count(Platform::AudioEvent::Play, "ui/audio/SFX_Button");
    }
};

TEST_F(NavigationWidgetTest, BottomTabLooksAndClicksByItsToggleAndFlag) {
    ESBottomTab* tab = Make<ESBottomTab>();
    ASSERT_NE(tab, nullptr);
    auto* view = ESBottomTabSystem::View(*tab);
    Platform::Toggle* toggle = view->RootToggle();
    ASSERT_NE(toggle, nullptr);
    struct Case {
        bool on, flag, interactable;
    };
    // The images follow the toggle alone, while it can be pressed only when it is off and the flag
    // is set. A tab that is on is never interactable, whatever the flag says.
    const Case cases[] = {{false, true, true}, {false, false, false}, {true, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "on " << c.on << " flag " << c.flag);
        // Start from the opposite look, so a look left alone shows.
        view->E_NoSelectImage()->GetNode().SetActive(c.on);
        view->E_SelectImage()->GetNode().SetActive(!c.on);
        toggle->interactable = !c.interactable;
        // Sets the state without calling listeners, so the look can change only through the
        // Refresh below.
        toggle->SetIsOnWithoutNotify(c.on);
        ESBottomTabSystem::Refresh(*tab, c.flag);
        EXPECT_EQ(view->E_NoSelectImage()->GetNode().ActiveSelf(), !c.on);
        EXPECT_EQ(view->E_SelectImage()->GetNode().ActiveSelf(), c.on);
        EXPECT_EQ(toggle->interactable, c.interactable);
    }
    // The show refreshes as an open feature.
    toggle->SetIsOnWithoutNotify(false);
    // An off toggle that cannot be pressed becomes pressable only if the show passes a true flag.
    toggle->interactable = false;
    EXPECT_TRUE(ESBottomTabSystem::ShowWindowAsync(*tab, nullptr).IsCompleted());
    EXPECT_TRUE(toggle->interactable);

    ESBottomTabSystem::SetLockActive(*tab, true);
    EXPECT_TRUE(view->EG_LockGroup()->GetNode().ActiveSelf());
    ESBottomTabSystem::SetLockActive(*tab, false);
    EXPECT_FALSE(view->EG_LockGroup()->GetNode().ActiveSelf());
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(NavigationWidgetTest, BottomTabListenersAddUp) {
    ESBottomTab* tab = Make<ESBottomTab>();
    ASSERT_NE(tab, nullptr);
    std::vector<std::string> heard;
    // Each entry joins the listener's letter and the new state, so "a1" means that the first
    // listener heard the tab go on.
    ESBottomTabSystem::AddListener(*tab, [&](bool on) { heard.push_back(std::string("a") + (on ? "1" : "0")); });
    ESBottomTabSystem::AddListener(*tab, [&](bool on) { heard.push_back(std::string("b") + (on ? "1" : "0")); });
    Platform::Toggle* toggle = ESBottomTabSystem::View(*tab)->RootToggle();
    ASSERT_TRUE(Press(toggle)); // a tap anywhere on the tab reaches the toggle
    EXPECT_TRUE(toggle->IsOn());
    // Unlike SetIsOnWithoutNotify this tells the listeners, which gives the second pair of
    // entries.
    toggle->SetIsOn(false);
    // Both listeners hear both changes, in the order in which they were added.
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a0", "b0"}));
}

TEST_F(NavigationWidgetTest, CloseButtonSoundsWithoutVibrating) {
    ESCloseBtn* close = Make<ESCloseBtn>();
    ASSERT_NE(close, nullptr);
    // With vibration and sound switched on, a missing vibration below comes from the button and
    // not from the player's settings.
    ASSERT_TRUE(PlayerSettings::VibrationOn());
    ASSERT_TRUE(PlayerSettings::SoundOn());
    Platform::Haptics& haptics = game.Host().GetHaptics();
    haptics.Clear();
    const size_t sounds = ButtonSounds();
    ESCloseBtnSystem::RegisterUIEvent(*close);
    int hostHandler = 0;
    // The widget's own handler is already bound at this point; the host's listener must not push
    // it out.
    ESCloseBtnSystem::AddListener(*close, [&] { ++hostHandler; }); // added beside OnClose
    ASSERT_TRUE(Press(ESCloseBtnSystem::View(*close)->E_CloseButtonButton()));
    // One frame passes before the counts are read, so that work left for the next update is
    // included.
    game.RunFrames(1);
    EXPECT_EQ(ButtonSounds(), sounds + 1);
    EXPECT_EQ(haptics.Count(), 0u);
    EXPECT_EQ(hostHandler, 1);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(NavigationWidgetTest, TabsToggleSetsIsOnAndReplacesItsListener) {
    ESTabsToggle* tab = Make<ESTabsToggle>();
    ASSERT_NE(tab, nullptr);
    Platform::UIAnimator* animator = ESTabsToggleSystem::View(*tab)->RootAnimator();
    ASSERT_NE(animator, nullptr);
    // Going back to true at the end shows that the flag can be set again after it was cleared.
    for (bool on : {true, false, true}) {
        ESTabsToggleSystem::SetActive(*tab, on);
        EXPECT_EQ(animator->GetBool("IsOn"), on);
    }
    int first = 0, second = 0;
    ESTabsToggleSystem::AddListener(*tab, [&] { ++first; });
    // The second listener replaces the first, so the press below must reach it alone.
    ESTabsToggleSystem::AddListener(*tab, [&] { ++second; });
    ASSERT_TRUE(Press(ESTabsToggleSystem::View(*tab)->E_NoSelectButton()));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(NavigationWidgetTest, SelectAndSwitchButtonsAddListeners) {
    ESSelectBtn* select = Make<ESSelectBtn>();
    ESSwitchBtn* sw = Make<ESSwitchBtn>();
    ASSERT_TRUE(select && sw);
    // Both widgets would otherwise share one position, and a press on the lower one would land on
    // the upper.
    ESSwitchBtnSystem::View(*sw)->uiTransform->SetLocalPosition({0, 300, 0}); // not over the other
    int selected = 0, switched = 0;
    // Listeners add up on these two buttons, so binding twice makes one press count twice. A host
    // that binds again on each show would repeat its action.
    for (int i = 0; i < 2; ++i) {
        ESSelectBtnSystem::AddListener(*select, [&] { ++selected; });
        ESSwitchBtnSystem::AddListener(*sw, [&] { ++switched; });
    }
    ASSERT_TRUE(Press(ESSelectBtnSystem::View(*select)->E_SelectButtonButton()));
    ASSERT_TRUE(Press(ESSwitchBtnSystem::View(*sw)->E_SwitchButtonButton()));
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(switched, 2);
    ESSelectBtnSystem::SetActive(*select, false);
    EXPECT_FALSE(Shown(select));
    EXPECT_EQ(ESSelectBtnSystem::View(*select)->E_SelectTextText()->Text(), "Select");
}

} // namespace

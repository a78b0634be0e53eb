/*
 * Drives the language window and the no-space notice on a running game through real pointer
 * presses and checks what each press leaves behind: the table language, the player's own language,
 * the caption on the currency bar's settings button, and the vibration and button-sound counts.
 * The counts are compared with a reading taken before the press, so whatever start-up added to
 * them does not matter. The caption is read from the bar rather than from the language window,
 * which shows that a switch reaches a window that was already open.
 */
#include "../GenericWindowFixture.h"

#include "core/PlayerComponent.h"
#include "tables/TableConfigComponent.h"
#include "ui/widget/ESSettingBtn.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UINoSpace.h"
#include "ui/window/UISwitchLanguage.h"

#include <string>

using namespace Quarvel;
using namespace uitest;

namespace {

class LanguageWindowTest : public GenericWindowTest {
protected:
    static bool Marked(ESSwitchLanguageItem* item) {
        // Reads the mark's own flag and not its state in the hierarchy, so a hidden parent would
        // not make a marked entry look unmarked.
        return ESSwitchLanguageItemSystem::View(*item)->E_SelectImage()->GetNode().ActiveSelf();
    }
    std::string SettingCaption() {
        auto* bar = UIComponentSystem::GetWindow<UICurrencyBar>(UI());
        return ESSettingBtnSystem::View(*bar->View()->ESSettingBtn())->E_TextText()->Text();
    }
};

TEST_F(LanguageWindowTest, APickSwitchesTheTextsMovesTheMarkAndHides) {
    UISwitchLanguage* window = Show<UISwitchLanguage>();
    ASSERT_NE(window, nullptr);
    UISwitchLanguageViewComponent* view = UISwitchLanguageSystem::View(*window);
    auto items = view->Items();
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_NE(items[i], nullptr);
        // Entries and Languages run in the same order, so items[i] stands for Languages[i]. At
        // first the mark belongs to the entry whose language is 10, the one the settings caption
        // is in.
        EXPECT_EQ(items[i]->LanguageType, UISwitchLanguageSystem::Languages[i]);
        EXPECT_TRUE(ESSwitchLanguageItemSystem::View(*items[i])->uiTransform->ActiveInHierarchy()) << "every entry shows, Thai too";
        EXPECT_EQ(Marked(items[i]), UISwitchLanguageSystem::Languages[i] == 10);
    }
    EXPECT_EQ(SettingCaption(), "Settings");

    // Entry 1: simplified Chinese.
    const size_t before = Vibrations();
    EXPECT_TRUE(Press(ESSwitchLanguageItemSystem::View(*items[0])->E_BtnButton()).Clicked());
    EXPECT_FALSE(Visible<UISwitchLanguage>());
    EXPECT_EQ(TableConfigComponent::Instance->CurrentLanguageType, 40);
    EXPECT_EQ(Client()->GetComponent<PlayerComponent>()->LanguageType(), 40);
    EXPECT_EQ(SettingCaption(), "设置") << "a bound text renders again";
    EXPECT_EQ(Vibrations(), before);

    Show<UISwitchLanguage>();
    // The item pointers from before the hide are used again, which relies on the window being
    // hidden and not rebuilt. The mark has to be on entry 1 now and gone from the entry of
    // language 10.
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(Marked(items[i]), i == 0) << i + 1;

    // The pick is the player's: the next start keeps it.
    ASSERT_TRUE(game.Restart());
    // The window and its items belong to the run before the restart. From here on the test reads
    // just the table instance and the caption, both looked up afresh.
    for (int i = 0; i < 300 && !game.Finished(); ++i) game.RunFrames(1);
    ASSERT_TRUE(game.Finished());
    EXPECT_EQ(TableConfigComponent::Instance->CurrentLanguageType, 40);
    EXPECT_EQ(SettingCaption(), "设置");
}

TEST_F(LanguageWindowTest, CloseChangesNothing) {
    UISwitchLanguage* window = Show<UISwitchLanguage>();
    ASSERT_NE(window, nullptr);
    const size_t sounds = ButtonSounds();
    EXPECT_TRUE(Press(CloseButton(UISwitchLanguageSystem::View(*window)->ESCloseBtn())).Clicked());
    EXPECT_FALSE(Visible<UISwitchLanguage>());
    EXPECT_EQ(ButtonSounds(), sounds) << "the close widget's own sounding handler is replaced";
    EXPECT_EQ(TableConfigComponent::Instance->CurrentLanguageType, 10);
    EXPECT_EQ(SettingCaption(), "Settings");
}

TEST_F(LanguageWindowTest, TheNoSpaceNoticeClosesSilently) {
    UINoSpace* window = Show<UINoSpace>();
    ASSERT_NE(window, nullptr);
    const size_t before = Vibrations();
    const size_t sounds = ButtonSounds();
    EXPECT_TRUE(Press(CloseButton(UINoSpaceSystem::View(*window)->ESCloseBtn())).Clicked());
    EXPECT_FALSE(Visible<UINoSpace>());
    EXPECT_EQ(Vibrations(), before);
    EXPECT_EQ(ButtonSounds(), sounds);
    EXPECT_EQ(Show<UINoSpace>(), window) << "hidden, not unloaded";
}

} // namespace

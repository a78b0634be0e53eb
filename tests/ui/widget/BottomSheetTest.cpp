/*
 * Drives the bottom sheet through its toggles and its back button, and reads the result from the
 * views, the window system and the counts of vibrations and button sounds. A refresh turns the
 * state of the feature gates into locks on the tabs, and a press on an open tab leads to its
 * window. The tests must refresh after changing a gate, because the sheet is checked against the
 * state at its last refresh. The counts keep running through a test, so they are compared with a
 * value taken beforehand.
 */
#include "../GenericWindowFixture.h"

#include "ads/InGameStoreComponent.h"
#include "ads/window/UIInGameStore.h"
#include "ui/widget/ESBottomSheet.h"
#include "ui/widget/ESBottomTab.h"
#include "ui/widget/ESGoBack.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UIGameLoading.h"

using namespace Quarvel;
using namespace uitest;

namespace {

class BottomSheetTest : public GenericWindowTest {
protected:
    void SetUp() override {
        GenericWindowTest::SetUp();
        sheet = Make<ESBottomSheet>();
        ASSERT_NE(sheet, nullptr);
        view = ESBottomSheetSystem::View(*sheet);
        // Binds the sheet's controls to their handlers; the tests below press real toggles and
        // depend on this.
        ESBottomSheetSystem::RegisterUIEvent(*sheet);
        // Nothing covers the sheet on the Normal layer.
        UIComponentSystem::HideWindow(UI(), &UICurrencyBar::StaticType());
    }
    // The two signs of a gate side by side: the lock group's visibility and whether the toggle
    // takes presses. A closed gate must give true and false, an open one false and true.
    struct TabState {
        bool locked;
        bool interactable;
    };
    // A missing tab gives a null view here, but State dereferences its argument, so the sheet's
    // template must contain all three tabs.
    static ESBottomTabViewComponent* Tab(ESBottomTab* tab) { return tab != nullptr ? ESBottomTabSystem::View(*tab) : nullptr; }
    ESBottomTabViewComponent* UpgradeTab() { return Tab(view->ESBottomTabUpgrade()); }
    ESBottomTabViewComponent* ShopTab() { return Tab(view->ESBottomTabShop()); }
    ESBottomTabViewComponent* GarageTab() { return Tab(view->ESBottomTabGarage()); }
    static TabState State(ESBottomTabViewComponent* tab) {
        return {tab->EG_LockGroup()->GetNode().ActiveSelf(), tab->RootToggle()->interactable};
    }
    TabState Upgrade() { return State(UpgradeTab()); }
    TabState Shop() { return State(ShopTab()); }
    TabState Garage() { return State(GarageTab()); }

    ESBottomSheet* sheet = nullptr;
    ESBottomSheetViewComponent* view = nullptr;
};

TEST_F(BottomSheetTest, EachTabIsLockedWhileItsGateIsClosedOrAbsent) {
    EXPECT_EQ(UpgradeTab()->E_ItemTextText()->Text(), "Upgrade");
    EXPECT_EQ(ShopTab()->E_ItemTextText()->Text(), "Shop");
    EXPECT_EQ(GarageTab()->E_ItemTextText()->Text(), "Garage");
    ESBottomSheetSystem::RefreshTabs(*sheet);
    for (TabState tab : {Upgrade(), Shop(), Garage()}) {
        EXPECT_TRUE(tab.locked);
        EXPECT_FALSE(tab.interactable);
    }
    // The client scene's store is made at start-up.
    auto* store = Client()->GetComponent<InGameStoreComponent>();
    if (store == nullptr) store = Client()->AddComponent<InGameStoreComponent>();
    ESBottomSheetSystem::RefreshTabs(*sheet);
    EXPECT_TRUE(Shop().locked) << "a closed store gate";
    // Adding the component alone left the tab locked; a successful activation is what opens the
    // gate, and the refresh after it carries that to the tab.
    ASSERT_TRUE(InGameStoreComponentSystem::Activate(*store, 1000));
    ESBottomSheetSystem::RefreshTabs(*sheet);
    EXPECT_FALSE(Shop().locked);
    EXPECT_TRUE(Shop().interactable);
    // The store gate belongs to the shop tab alone, so the other two stay as they were.
    EXPECT_TRUE(Upgrade().locked);
    EXPECT_TRUE(Garage().locked);
    const size_t before = Vibrations();
    // A press on a locked toggle is turned away before any handler runs, which is why the
    // vibration count does not move.
    EXPECT_EQ(Press(UpgradeTab()->RootToggle()).outcome, Platform::PressOutcome::NotInteractable);
    EXPECT_EQ(Vibrations(), before);
}

TEST_F(BottomSheetTest, ATabSwitchVibratesOnceAndTheHostsShowDoesNotRepeatIt) {
    auto* store = Client()->GetComponent<InGameStoreComponent>();
    if (store == nullptr) store = Client()->AddComponent<InGameStoreComponent>();
    ASSERT_TRUE(InGameStoreComponentSystem::Activate(*store, 1000));
    ESBottomSheetSystem::RefreshTabs(*sheet);
    const size_t before = Vibrations();
    const size_t sounds = ButtonSounds();
    EXPECT_TRUE(Press(ShopTab()->RootToggle()).Clicked());
    EXPECT_EQ(Vibrations(), before + 1);
    EXPECT_EQ(ButtonSounds(), sounds + 1);
    // The press starts the showing of the store window; the frames let it finish before visibility
    // is read.
    game.RunFrames(2);
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible(UI(), &UIInGameStore::StaticType()));
    EXPECT_TRUE(ShopTab()->RootToggle()->IsOn());
    // A selected tab takes no further press, so tapping it again cannot open its window a second
    // time.
    EXPECT_FALSE(ShopTab()->RootToggle()->interactable) << "the selected tab";
    EXPECT_TRUE(ShopTab()->E_SelectImage()->GetNode().ActiveSelf());
    EXPECT_FALSE(ShopTab()->E_NoSelectImage()->GetNode().ActiveSelf());

    // The store window, when shown, switches its own tab on: silently.
    ESBottomSheetSystem::ShowWindowUpgrade(*sheet, nullptr);
    ESBottomSheetSystem::ShowWindowShop(*sheet, nullptr);
    game.RunFrames(1);
    // Still compared with the values from before the press: one vibration and one sound are those
    // of the tap, and the two direct calls have added none.
    EXPECT_EQ(Vibrations(), before + 1);
    EXPECT_EQ(ButtonSounds(), sounds + 1);
    EXPECT_TRUE(ShopTab()->RootToggle()->IsOn());
    EXPECT_FALSE(UpgradeTab()->RootToggle()->IsOn());
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible(UI(), &UIInGameStore::StaticType()));
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(BottomSheetTest, TheWayBackCoversShowsTheBarRevealsAndRefusesASecondRun) {
    ESGoBack* back = view->ESGoBack();
    ASSERT_NE(back, nullptr);
    const size_t before = Vibrations();
    EXPECT_TRUE(Press(ESGoBackSystem::View(*back)->E_GoBackButtonButton()).Clicked());
    EXPECT_EQ(Vibrations(), before + 1);
    EXPECT_TRUE(back->isEntering);
    // The mark isEntering is already set by the press, so this call must return a finished task at
    // once instead of starting a second transition over the first.
    KivTask<> second = ESGoBackSystem::EnterDriftWorld(Ref<ESGoBack>(back));
    EXPECT_TRUE(second.IsCompleted()) << "refused while one runs";
    // The limit of 200 frames turns a transition that never ends into a failed check below rather
    // than an endless loop.
    for (int i = 0; i < 200 && back->isEntering; ++i) game.RunFrames(1);
    EXPECT_FALSE(back->isEntering);
    EXPECT_TRUE(Visible<UICurrencyBar>());
    EXPECT_FALSE(Visible<UIGameLoading>());
    auto* loading = UIComponentSystem::GetWindow<UIGameLoading>(UI());
    ASSERT_NE(loading, nullptr);
    // The window is hidden by now but still exists, so its cutout can be read: the reveal has to
    // end at the full size.
    EXPECT_FLOAT_EQ(UIGameLoadingSystem::GetCutoutSize(*loading), loading->maxSize);

    // A failed run clears its mark too: the transition window cannot be shown.
    UIComponentSystem::CloseWindow(UI(), &UIGameLoading::StaticType());
    // With its path entry gone the window cannot be loaded again, which makes the next run fail at
    // its first step.
    UI().windowIdPaths.Remove(&UIGameLoading::StaticType());
    ESGoBackSystem::EnterDriftWorld(Ref<ESGoBack>(back)).Coroutine();
    game.RunFrames(2);
    EXPECT_TRUE(game.Log().Contains("window not registered: UIGameLoading"));
    // If the mark survived a failure, each later attempt to go back would be refused.
    EXPECT_FALSE(back->isEntering);
}

} // namespace

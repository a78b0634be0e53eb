// The gems-for-advert pop-up, the currency bar's "+", the store window's pages and time left, and
// the main screen's no-ads button into the store, in the booted game.
#include "StoreWindowFixture.h"

#include "ads/view/ESNoAdBtn.h"
#include "cars/WorkShop.h"
#include "cars/WorkShopComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/CurrentScenesComponent.h"
#include "merge/MergeGridComponent.h"
#include "merge/window/UIMerge.h"
#include "platform/AudioSource.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "support/AllocationCounter.h"
#include "ui/widget/ESBottomTab.h"
#include "ui/widget/ESDiamondBar.h"
#include "ui/window/DragDropComponent.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UIFindHelper.h"
#include "ui/window/UIGameLoading.h"
#include "world/window/UIMain.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <string>

using namespace Quarvel;
using namespace AdsTest;

namespace {

using G = GemTradeAdItemSystem;

// Opens the store's windows in the booted game and drives them with real presses. The helpers look
// windows up again on each call, so a test may hide or reshow one between two calls.
class StoreWindowsTest : public StoreWindowFixture {
protected:
    void SetUp() override {
        StoreWindowFixture::SetUp();
        // Follows the base SetUp, which prepares the game; the tests here expect an advert to be
        // ready unless they take that away themselves.
        Adverts().SetAvailable(true);
        // Balances are compared exactly below, so income that arrives by itself would upset the
        // sums.
        game.StopIdlePayments();
    }
    // Dereferences the window without a check: show UIGetGem before using this or the two button
    // helpers below.
    UIGetGemViewComponent& GemPopUp() { return *UIGetGemSystem::View(*Window<UIGetGem>()); }
    Platform::Button* PopUpAdButton() { return ButtonOf(GemPopUp().ESAdGetBtn()).E_AdGetButtonButton(); }
    Platform::Button* PopUpFreeButton() { return ESGetBtnSystem::View(*GemPopUp().ESGetBtn())->E_GetButtonButton(); }
    // The bar has to exist already; the lookup does not show it.
    static Platform::Button* PlusButton() {
        UICurrencyBar* bar = Window<UICurrencyBar>();
        return ESDiamondBarSystem::View(*bar->View()->ESDiamondBar())->E_AddGemBtnButton();
    }
    static ESRemoveAdCountDownViewComponent& TimeLeft() { return *ESRemoveAdCountDownSystem::View(*StoreView().ESRemoveAdCountDown()); }
    static EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(Client()); }

    // The main screen's no-ads button with the store open.
    ESNoAdBtn& NoAdButton() {
        // Activation comes before the refresh, so that the refresh of the main screen sees the
        // store as open.
        InGameStoreComponentSystem::Activate(Store(), 1000);
        UIMain* main = UIMainSystem::Find(Client());
        EXPECT_NE(main, nullptr);
        UIMainSystem::Refresh(*main);
        return *main->View()->NoAdBtn();
    }
    Platform::Button* NoAdButtonControl() {
        // Each call of NoAdButton activates the store and refreshes the main screen again, so this
        // is more than a lookup. A missing node gives null, which Shown and Press both accept and
        // report as a failure.
        Platform::Node* node = UIFindHelper::FindDeepChild(*NoAdButton().uiTransform, ESNoAdBtn::ButtonPath);
        return node != nullptr ? node->GetComponent<Platform::Button>() : nullptr;
    }
    // A running total: take it before and after a step and compare the two.
    static size_t ButtonSounds() { return Platform::AudioRecorder::Instance().Count(Platform::AudioEvent::Play, "ui/audio/SFX_Button"); }
    bool WorldShown() { return WorldComponentSystem::GetCurrent(Current())->isShow; }
    bool WorkShopShown() { return WorkShopComponentSystem::GetCurrent(*WorkShopComponentSystem::Of(Current()))->isShow; }
    // The state before any trip to the store. It checks both sides, what must be visible and what
    // must be gone, so a switch that stopped halfway fails.
    void ExpectIdleWorld() {
        EXPECT_TRUE(WorldShown());
        EXPECT_FALSE(WorkShopShown());
        EXPECT_TRUE(Visible<UIMain>());
        EXPECT_TRUE(Visible<UIMerge>());
        EXPECT_FALSE(Visible<UIInGameStore>());
        EXPECT_FALSE(Visible<UIGameLoading>());
    }
};

TEST_F(StoreWindowsTest, TheGemPopUpShowsTheAdvertButtonAndAnAdvertPaysFliesTenAndCloses) {
    ASSERT_NE(Show<UIGetGem>(), nullptr);
    EXPECT_EQ(GemPopUp().E_DescText()->Text(), "Watch an advert for 20 gems?");
    EXPECT_TRUE(Shown(PopUpAdButton()));
    EXPECT_FALSE(Shown(PopUpFreeButton()));
    const int32_t gems = Gems();
    // Scripted before the press, because it applies to the next advert. Press runs one frame, so a
    // three-frame advert is still playing at the first check, and the four frames after it carry
    // past the end.
    Watch(3);
    ASSERT_TRUE(Press(PopUpAdButton()));
    EXPECT_TRUE(Visible<UIGetGem>()) << "open while the advert plays";
    game.RunFrames(4);
    EXPECT_EQ(Gems(), gems + 20);
    // One claim of the five is used, and the pop-up pays through the same trade as the store's
    // row.
    EXPECT_EQ(Gem().claimedRewardTimes, 4);
    EXPECT_EQ(Flying("UI/Fly/Gem"), 10u);
    EXPECT_FALSE(Visible<UIGetGem>());
    EXPECT_EQ(Platform::Analytics::Instance().Count(), 0u) << "the pop-up sends no analytics";
}

TEST_F(StoreWindowsTest, WithAdvertsRemovedTheFreeButtonPaysAndWithNoClaimLeftAPressDoesNothing) {
    // Set before the window is shown, since this test expects the choice between the two buttons
    // to be made by then.
    AdComponent::Instance->isRemoveAll = true;
    ASSERT_NE(Show<UIGetGem>(), nullptr);
    EXPECT_FALSE(Shown(PopUpAdButton()));
    ASSERT_TRUE(Shown(PopUpFreeButton()));
    const int32_t gems = Gems();
    Platform::Haptics& haptics = game.Host().GetHaptics();
    const size_t pulses = haptics.Count();
    ASSERT_TRUE(Press(PopUpFreeButton()));
    EXPECT_EQ(Gems(), gems + 20);
    EXPECT_EQ(Flying("UI/Fly/Gem"), 10u);
    EXPECT_FALSE(Visible<UIGetGem>());
    // The close button's own test counts one pulse; here the paying press adds its own to that of
    // the close.
    EXPECT_EQ(haptics.Count(), pulses + 2) << "the press, then the close";

    // Second half: adverts are back but the claims are gone, so the advert button is offered and
    // has nothing to give.
    AdComponent::Instance->isRemoveAll = false;
    Gem().claimedRewardTimes = 0;
    ASSERT_NE(Show<UIGetGem>(), nullptr);
    ASSERT_TRUE(Press(PopUpAdButton()));
    game.RunFrames(3);
    // The press reaches the button, yet no advert is asked for. The balance still holds only the
    // 20 of the free claim, and the window stays open.
    EXPECT_EQ(Adverts().Count("ShowRewarded"), 0u);
    EXPECT_EQ(Gems(), gems + 20);
    EXPECT_TRUE(Visible<UIGetGem>());
}

TEST_F(StoreWindowsTest, TheCloseButtonClosesWithOneVibrationAndPaysNothing) {
    ASSERT_NE(Show<UIGetGem>(), nullptr);
    Platform::Haptics& haptics = game.Host().GetHaptics();
    const size_t pulses = haptics.Count();
    const int32_t gems = Gems();
    ASSERT_TRUE(Press(ESCloseBtnSystem::View(*GemPopUp().ESCloseBtn())->E_CloseButtonButton()));
    EXPECT_FALSE(Visible<UIGetGem>());
    // Exactly one: the press and the close must not each vibrate here.
    EXPECT_EQ(haptics.Count(), pulses + 1);
    EXPECT_EQ(Gems(), gems);
    EXPECT_EQ(Gem().claimedRewardTimes, 5);
    // Its listener is bound once, at registration: the next show closes the same way.
    ASSERT_NE(Show<UIGetGem>(), nullptr);
    ASSERT_TRUE(Press(ESCloseBtnSystem::View(*GemPopUp().ESCloseBtn())->E_CloseButtonButton()));
    EXPECT_FALSE(Visible<UIGetGem>());
}

TEST_F(StoreWindowsTest, TheCurrencyBarsPlusFollowsTheGemCoolDownAndOpensThePopUp) {
    ASSERT_NE(Window<UICurrencyBar>(), nullptr);
    EXPECT_TRUE(Shown(PlusButton()));
    ASSERT_TRUE(G::ClaimReward(Gem()));
    // The bar needs a frame to react to the start of the cool-down.
    game.RunFrames(1);
    EXPECT_FALSE(Shown(PlusButton())) << "hidden from the cool-down's start";
    // One second past the 300 s of a single claim, so the end of the cool-down has been handled.
    Seconds(301);
    EXPECT_TRUE(Shown(PlusButton())) << "back at its end";
    ASSERT_TRUE(Press(PlusButton()));
    game.RunFrames(2);
    EXPECT_TRUE(Visible<UIGetGem>());
}

TEST_F(StoreWindowsTest, EveryShowStartsAtTheTopWithTheShopTabOnAndTheTicksGoOnWhileHidden) {
    ASSERT_NE(Show<UIInGameStore>(), nullptr);
    EXPECT_TRUE(Window<UIInGameStore>()->isShow);
    // This reference and those to the two tabs are used again after the hide, which relies on
    // hiding a window without destroying it.
    Platform::ScrollRect& scroll = *StoreView().E_ScrollViewScrollRect();
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);
    ESBottomSheet& sheet = *StoreView().ESBottomSheet();
    ESBottomTab& shop = *ESBottomSheetSystem::GetTab(sheet, ESBottomSheetSystem::Tab::Shop);
    ESBottomTab& upgrade = *ESBottomSheetSystem::GetTab(sheet, ESBottomSheetSystem::Tab::Upgrade);
    // Spoils what a show has to restore: the scroll goes to the bottom and the wrong tab is on.
    // The toggles change without notifying, so no listener reacts and only the next show can put
    // them right.
    scroll.SetVerticalNormalizedPosition(0);
    ESBottomTabSystem::View(shop)->RootToggle()->SetIsOnWithoutNotify(false);
    ESBottomTabSystem::View(upgrade)->RootToggle()->SetIsOnWithoutNotify(true);
    Hide<UIInGameStore>();
    EXPECT_FALSE(Window<UIInGameStore>()->isShow);

    // Claimed while the window is hidden, so the text below can come only from ticks that reach a
    // hidden row.
    ASSERT_TRUE(G::ClaimReward(Gem()));
    Seconds(3);
    // 300 - 3 = 297 s, which is 4 minutes and 57 seconds.
    EXPECT_EQ(GemView().E_TimeTextText()->Text(), "04:57") << "rewritten while hidden";

    ASSERT_NE(Show<UIInGameStore>(), nullptr);
    // Back from 0 to 1, the top, on the same scroll view that was moved before the hide.
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);
    EXPECT_TRUE(ESBottomTabSystem::View(shop)->RootToggle()->IsOn());
    EXPECT_FALSE(ESBottomTabSystem::View(upgrade)->RootToggle()->IsOn());
}

TEST_F(StoreWindowsTest, TheTimeLeftShowsWhileARemovalForDaysRunsAndThePermanentRemovalHidesThePage) {
    ASSERT_NE(Show<UIInGameStore>(), nullptr);
    EXPECT_TRUE(Shown(StoreView().EG_PackagesPage()));
    EXPECT_FALSE(Shown(&TimeLeft()));

    ASSERT_TRUE(RemoveAllAdsForDaysComponentSystem::ApplyRemoval(Days()));
    // The window is already open, so the time left has to appear through the removal's start and
    // not through a new show.
    game.RunFrames(1);
    ASSERT_TRUE(Shown(&TimeLeft())) << "shown when the removal starts";
    EXPECT_EQ(TimeLeft().E_CDNumText()->Text(), "03D 00H 00M");
    struct Case {
        int64_t ms;
        const char* text;
    };
    // The format changes at one day. 90000000 ms are 25 h, written as 1 day, 1 hour and 0 minutes;
    // 3661000 ms are 3661 s, below a day, written as 1 hour, 1 minute and 1 second.
    for (const Case& c : {Case{90000000, "01D 01H 00M"}, Case{3661000, "01H 01M 01S"}}) {
        // Writes the timer directly, so the text has to follow the time itself and not a count of
        // ticks.
        Days().actionTimer->restTime = c.ms;
        game.RunFrames(1);
        EXPECT_EQ(TimeLeft().E_CDNumText()->Text(), c.text);
    }
    // One second is left and two are run, so the end falls inside the wait.
    Days().actionTimer->restTime = 1000;
    Seconds(2);
    EXPECT_FALSE(Shown(&TimeLeft())) << "hidden when it ends and interstitials come back";
    EXPECT_TRUE(Shown(StoreView().EG_PackagesPage()));

    // Applied after the timed removal has ended, so the page's disappearance can be put down to
    // the permanent one. The diamond page has to stay, since only the packages go.
    ASSERT_TRUE(RemoveAllAdsPermanentlyComponentSystem::ApplyRemoval(Permanently()));
    game.RunFrames(1);
    EXPECT_FALSE(Shown(StoreView().EG_PackagesPage())) << "at once, with the window open";
    EXPECT_TRUE(Shown(StoreView().EG_DiamondPage()));
}

TEST_F(StoreWindowsTest, TheNoAdsButtonLandsOnTheStorePageAndIgnoresASecondPressOnTheWay) {
    Platform::Button* button = NoAdButtonControl();
    ASSERT_TRUE(Shown(button));
    ASSERT_TRUE(Press(button));
    // The guard is set as soon as the press is handled, long before the store is visible; it is
    // what turns away the second press.
    EXPECT_TRUE(NoAdButton().entering);
    // Taken after the first press, so that press's own sound is not counted.
    const size_t sounds = ButtonSounds();
    // The second press, while the screen is still being covered: no feedback, no second switch.
    NoAdButton().uiTransform->SetActive(true);
    // Calls the handler directly, so it is the guard that refuses the second press and not the
    // cover that lies over the button.
    ESNoAdBtnSystem::OnNoAd(NoAdButton());
    // Enough frames for the whole switch: covering the screen, changing the scene and uncovering
    // it again.
    game.RunFrames(150);
    EXPECT_EQ(ButtonSounds(), sounds);
    EXPECT_FALSE(NoAdButton().entering);
    EXPECT_TRUE(Visible<UIInGameStore>());
    // The store lies on the workshop's side, so the world and its two windows have to be gone as
    // well.
    EXPECT_TRUE(WorkShopShown());
    EXPECT_FALSE(WorldShown());
    EXPECT_FALSE(Visible<UIMain>());
    EXPECT_FALSE(Visible<UIMerge>());
    EXPECT_FALSE(Visible<UIGameLoading>());
    EXPECT_TRUE(ESBottomTabSystem::View(*ESBottomSheetSystem::GetTab(*StoreView().ESBottomSheet(), ESBottomSheetSystem::Tab::Shop))
                    ->RootToggle()->IsOn());
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(StoreWindowsTest, TheNoAdsButtonIsIgnoredDuringADragOrOnABusyBoard) {
    Platform::Button* button = NoAdButtonControl();
    ASSERT_TRUE(Shown(button));
    MergeGridComponent* board = UnitHelper::GetMyUnit(Client())->GetComponent<MergeGridComponent>();
    ASSERT_NE(board, nullptr);
    struct Case {
        const char* what;
        bool drag, busy;
    };
    // One condition at a time, which shows that either is enough to block the button.
    for (const Case& c : {Case{"a drag", true, false}, Case{"a busy board", false, true}}) {
        SCOPED_TRACE(c.what);
        DragDropComponentSystem::SetOnDrag(c.drag);
        board->isBusying = c.busy ? 1 : 0;
        // Goes straight to the handler, so the refusal is the handler's own and does not depend on
        // what a pointer could reach.
        ESNoAdBtnSystem::OnNoAd(NoAdButton());
        // As long as the successful switch is given, so an entry that was merely delayed would be
        // caught too.
        game.RunFrames(150);
        EXPECT_FALSE(NoAdButton().entering);
        EXPECT_TRUE(Visible<UIMain>());
        EXPECT_FALSE(Visible<UIInGameStore>());
        EXPECT_FALSE(Visible<UIGameLoading>());
    }
    // SetOnDrag takes no scene or component, so a flag left on could reach the tests that follow.
    DragDropComponentSystem::SetOnDrag(false);
    board->isBusying = 0;
}

TEST_F(StoreWindowsTest, AFailingStepOnTheWayToTheStoreReturnsToTheIdleWorld) {
    // The store window cannot be shown any more, as with a broken template.
    UIComponentSystem::CloseWindow(Windows(), &UIInGameStore::StaticType());
    // Both steps are needed: closing drops the window that is already loaded, and removing its
    // path keeps the next show from creating it again.
    Windows().windowIdPaths.Remove(&UIInGameStore::StaticType());
    const int32_t gems = Gems();
    ASSERT_TRUE(Press(NoAdButtonControl()));
    // Time for the switch to start, fail at the store window and come all the way back.
    game.RunFrames(150);
    ExpectIdleWorld();
    EXPECT_FALSE(NoAdButton().entering) << "the guard is cleared on the failing path too";
    // Exactly one error: the failing show is reported, and it is neither repeated nor followed by
    // others on the way back.
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error, "window not registered: UIInGameStore"), 1);
    EXPECT_EQ(Gems(), gems);
}

TEST_F(StoreWindowsTest, ASecondShowOfEachWindowAndASteadyFrameWithTheStoreOpenAllocateNothing) {
    // Both countdowns are started first, so the shows and frames below are measured with timers
    // running.
    ASSERT_TRUE(RemoveAllAdsForDaysComponentSystem::ApplyRemoval(Days()));
    ASSERT_TRUE(G::ClaimReward(Gem()));
    // Warm-up: the first shows may load and grow what later ones reuse, and the frames let each
    // show finish before its hide.
    for (const EntityType* window : {&UIGetGem::StaticType(), &UIInGameStore::StaticType()})
        for (int i = 0; i < 2; ++i) {
            KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow(Ref<UIComponent>(Windows()), window);
            game.RunFrames(2);
            UIComponentSystem::HideWindow(Windows(), window);
        }
    for (const EntityType* window : {&UIGetGem::StaticType(), &UIInGameStore::StaticType()}) {
        SCOPED_TRACE(window->Name);
        // Created after the trace, whose message may allocate. It covers just the show and the
        // hide, with no frame in between.
        TestSupport::AllocationCounter counter;
        KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow(Ref<UIComponent>(Windows()), window);
        UIComponentSystem::HideWindow(Windows(), window);
        EXPECT_EQ(counter.Count(), 0u);
    }
    ASSERT_NE(Show<UIInGameStore>(), nullptr);
    // Lets the work that follows a show settle, so only steady frames are counted.
    Seconds(2);
    TestSupport::AllocationCounter counter;
    game.RunFrames(30);
    EXPECT_EQ(counter.Count(), 0u) << "the time left and the cool-down tick with the store open";
}

} // namespace

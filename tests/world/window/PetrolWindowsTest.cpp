// The fuel bar, the petrol window with its advert offer and the petrol pop-up in the booted game.
#include "../WorldUiFixture.h"

#include "ads/PetrolTradeComponent.h"
#include "core/CurrentScenesComponent.h"
#include "stages/ChapterComponent.h"
#include "platform/AudioSource.h"
#include "support/AllocationCounter.h"
#include "core/Global.h"
#include "ui/assets/BehaviourPoolObject.h"
#include "ui/assets/ResourcesReferenceContainer.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UITemplateValidator.h"
#include "world/view/CurrencyBarFlyTarget.h"
#include "world/view/ESPhysicalStrengthBar.h"
#include "world/window/UIGetGas.h"
#include "world/window/UIGetGasItem.h"

#include <set>

using namespace Quarvel;

namespace {

using P = PetrolComponentSystem;
using Platform::AdOutcome;
using Platform::Adverts;

// Helpers for the fuel bar, the petrol window and the pop-up. The chapters are closed when a test
// begins, and petrol stands at 5 of 5. Offer() and the accessors built on it go through the petrol
// window, so that window has to be shown before they are used.
class PetrolWindowsTest : public WorldTest::WorldUiFixture {
protected:
    static EntityScene& Current() { return *CurrentScenesComponentSystem::CurrentScene(Client()); }
    // Adds the chapter component if the scene has none, then activates it. The fuel bar stays
    // hidden until this has been done.
    static void OpenChapters() {
        auto* chapters = Current().GetComponent<ChapterComponent>();
        if (chapters == nullptr) chapters = Current().AddComponent<ChapterComponent>();
        ASSERT_TRUE(ChapterComponentSystem::Activate(*chapters, 1000));
    }
    // The store's offer, made at start-up: `left` of 3 claims, 5 petrol (10 on the first claim of the day).
    PetrolTradeAdItem& AddOffer(int32_t left) {
        PetrolTradeAdItem* offer = PetrolTradeComponentSystem::Offer(&Client());
        EXPECT_NE(offer, nullptr);
        // The field holds the claims still left, not those made: 3 is a fresh offer, one claim
        // makes it 2, and 0 is sold out.
        offer->claimedRewardTimes = left;
        return *offer;
    }
    // A running cool-down with `ms` left, or none.
    static void SetCoolDown(PetrolTradeAdItem& offer, bool on, int64_t ms = 0) {
        if (!on) return PetrolTradeAdItemSystem::StopTimer(offer);
        // The timer is started first because the rest time is written into it afterwards; 61000
        // then reads as "01:01".
        PetrolTradeAdItemSystem::StartTimer(offer);
        offer.actionTimer->restTime = ms;
    }
    // The widget in the petrol window, not the trade item that AddOffer returns. It can be reached
    // even when there is no offer to show.
    ESGetGasItemAd& Offer() { return *UIGetGasSystem::View(*Window<UIGetGas>())->ESGetGasItemAd(); }
    ESGetGasItemAdViewComponent& OfferView() { return *ESGetGasItemAdSystem::View(Offer()); }
    Platform::Button* AdButton() { return ESAdGetBtnSystem::View(*OfferView().ESAdGetBtn())->E_AdGetButtonButton(); }
    Platform::Button* FreeButton() { return ESGetBtnSystem::View(*OfferView().ESGetBtn())->E_GetButtonButton(); }
    std::string AdText() { return ESTextWithShadowSystem::View(*ESAdGetBtnSystem::View(*OfferView().ESAdGetBtn())->ESTextWithShadow())->E_TextText()->Text(); }
    std::string FreeText() { return ESTextWithShadowSystem::View(*ESGetBtnSystem::View(*OfferView().ESGetBtn())->ESTextWithShadow())->E_TextText()->Text(); }
    std::string DoubleText() { return ESDiscountDoubleTextSystem::View(*OfferView().ESDiscountDoubleText())->E_DoubleTextText()->Text(); }
    // The petrol icons out of the pool under the Other layer root.
    size_t FlyingPetrol() {
        // An icon that has landed may still be a child of this root, so one marked as pooled is
        // left out and the count holds only those in flight.
        size_t n = 0;
        for (Platform::Node* child : Windows().OtherRoot->Children()) {
            auto* marker = child->GetComponent<BehaviourPoolObject>();
            if (marker != nullptr && marker->Key == "UI/Fly/Petrol" && !marker->IsPooled) ++n;
        }
        return n;
    }
};

TEST_F(PetrolWindowsTest, TheTemplatesHoldTheElementsOfTheirViews) {
    auto* keys = dynamic_cast<ResourcesReferenceContainer*>(Global::Instance()->resourcesReferenceContainer);
    ASSERT_NE(keys, nullptr);
    const std::set<std::string> ours = {"UIOfflineRevenueViewComponent", "UIGetGasViewComponent",
                                        "UIGetGasItemViewComponent", "ESPhysicalStrengthBarViewComponent",
                                        "ESGetGasItemAdViewComponent"};
    // A name in the set that matches no registered view would just be skipped by the loop.
    // Comparing the count with the size of the set at the end makes such a name fail the test.
    size_t checked = 0;
    for (const UIViewAttribute* view : UITemplateValidator::Views()) {
        if (!ours.contains(view->ViewName)) continue;
        ++checked;
        // An empty list means no complaint about the template; otherwise the failure prints the
        // complaints with the view's name.
        EXPECT_EQ(UITemplateValidator::Validate(*view, game.Host().Assets(), *keys), std::vector<std::string>{}) << view->ViewName;
    }
    EXPECT_EQ(checked, ours.size());
}

// Adverts not removed (a) x claims left (b) x cool-down (c): which of the buttons and groups shows.
TEST_F(PetrolWindowsTest, TheOfferShowsOneStateForEachCase) {
    PetrolTradeAdItem& offer = AddOffer(3);
    Show<UIGetGas>();
    struct Case {
        bool ads, left, coolDown;
        bool adButton, freeButton, soldOut, timer;
    };
    // The rows show an order of precedence. No claim left gives sold out, even during a cool-down.
    // With claims left, a cool-down shows the timer and no button. Only with neither does the
    // advert setting choose between the advert button and the free one.
    const Case cases[] = {
        {true, true, false, true, false, false, false},   {true, true, true, false, false, false, true},
        {true, false, false, false, false, true, false},  {true, false, true, false, false, true, false},
        {false, true, false, false, true, false, false},  {false, true, true, false, false, false, true},
        {false, false, false, false, false, true, false}, {false, false, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ads) + std::to_string(c.left) + std::to_string(c.coolDown));
        // `ads`: not removed. None is ready in any case: the buttons do not ask for one.
        Adverts::Instance().SetAvailable(false);
        AdComponent::Instance->isRemoveAll = !c.ads;
        // Any count above zero stands for "claims left"; 2 is used here, and 0 for none.
        offer.claimedRewardTimes = c.left ? 2 : 0;
        SetCoolDown(offer, c.coolDown, 61000);
        // The case writes the state straight into the offer without making a claim, so the widget
        // is refreshed by hand before it is read.
        ESGetGasItemAdSystem::Refresh(Offer());
        EXPECT_EQ(Shown(AdButton()), c.adButton);
        EXPECT_EQ(Shown(FreeButton()), c.freeButton);
        EXPECT_EQ(Shown(OfferView().EG_SoldOutRect()), c.soldOut);
        EXPECT_EQ(Shown(OfferView().EG_Time_BgRect()), c.timer);
        // The time is read only where its group shows: 61000 ms is one minute and one second.
        if (c.timer) {
            EXPECT_EQ(OfferView().E_TimeTextText()->Text(), "01:01");
        }
    }
}

TEST_F(PetrolWindowsTest, TheFuelBarIsHiddenUntilTheChaptersOpen) {
    ESPhysicalStrengthBar* bar = Make<ESPhysicalStrengthBar>();
    ASSERT_NE(bar, nullptr);
    ESPhysicalStrengthSystem::Refresh(*bar);
    // The view's own root is checked here, since the bar as a whole is switched off, not just its
    // text.
    EXPECT_FALSE(ESPhysicalStrengthSystem::View(*bar)->uiTransform->ActiveSelf()) << "petrol exists, the bar waits";
    OpenChapters();
    ESPhysicalStrengthSystem::Refresh(*bar);
    EXPECT_TRUE(ESPhysicalStrengthSystem::View(*bar)->uiTransform->ActiveSelf());
    EXPECT_EQ(ESPhysicalStrengthSystem::View(*bar)->E_TextText()->Text(), "5/5");
}

TEST_F(PetrolWindowsTest, TheFuelBarShowsCountOverLimitAndTheCountDown) {
    ESPhysicalStrengthBar* bar = Make<ESPhysicalStrengthBar>();
    ASSERT_NE(bar, nullptr);
    OpenChapters();
    auto& view = *ESPhysicalStrengthSystem::View(*bar);
    struct Case {
        int32_t count;
        const char* text;
    };
    // The count may go over the limit and is shown as it is: 25 of 5 reads "25/5" and is not cut
    // down to "5/5".
    for (const Case& c : {Case{3, "3/5"}, Case{25, "25/5"}}) {
        P::SetPetrol(Petrol(), c.count);
        ESPhysicalStrengthSystem::Refresh(*bar);
        EXPECT_EQ(view.E_TextText()->Text(), c.text);
    }
    // The last count set was 25, over the limit of 5, so no count-down is running, although the 3
    // before it was under the limit.
    EXPECT_FALSE(Shown(view.E_TimeText())) << "no count-down, no time";

    // One below the limit is enough to start the count-down, which the rest times below need.
    P::SetPetrol(Petrol(), 4);
    ASSERT_TRUE(P::HasCoolDown(Petrol()));
    struct Rest {
        int64_t ms;
        const char* text;
    };
    // 299000 ms is 4 minutes 59 seconds. 3725000 ms is 1 hour, 2 minutes and 5 seconds, and only
    // then is there an hour part, with no leading zero. 59999 ms reads "00:59": the part of a
    // second is dropped, not rounded up to a minute.
    for (const Rest& r : {Rest{299000, "04:59"}, Rest{3725000, "1:02:05"}, Rest{59999, "00:59"}}) {
        Petrol().coolDownTimer->restTime = r.ms;
        // The bar is not refreshed by hand here; one frame has to bring the new time to the text.
        game.RunFrames(1);
        EXPECT_TRUE(Shown(view.E_TimeText()));
        EXPECT_EQ(view.E_TimeText()->Text(), r.text);
    }
    // Back at the limit the count-down ends, and the next frame must take the time away.
    P::SetPetrol(Petrol(), 5);
    game.RunFrames(1);
    EXPECT_FALSE(Shown(view.E_TimeText()));
}

TEST_F(PetrolWindowsTest, ThePlusButtonOpensThePetrolWindowWithoutAnOffer) {
    // The offer made at start-up is disposed of, so the window has to open with nothing to sell.
    PetrolTradeComponentSystem::Offer(&Client())->Dispose();
    ESPhysicalStrengthBar* bar = Make<ESPhysicalStrengthBar>();
    OpenChapters();
    // Connects the plus button to its action, which the press below depends on.
    ESPhysicalStrengthSystem::RegisterUIEvent(*bar);
    ESPhysicalStrengthSystem::Refresh(*bar);
    ASSERT_TRUE(Press(ESPhysicalStrengthSystem::View(*bar)->E_AddGemBtnButton()));
    game.RunFrames(2);
    ASSERT_TRUE(Visible<UIGetGas>());
    // The window itself is visible and still holds the widget; only the widget's root is switched
    // off.
    EXPECT_FALSE(ESGetGasItemAdSystem::View(Offer())->uiTransform->ActiveSelf()) << "no offer: no widget";
}

// Follows one offer through its life: ready with 3 claims, claimed and cooling down, ready again
// with 2, then sold out.
TEST_F(PetrolWindowsTest, TheOfferFollowsAdvertsClaimsLeftAndCoolDown) {
    PetrolTradeAdItem& offer = AddOffer(3);
    Adverts::Instance().SetAvailable(true);
    Show<UIGetGas>();
    EXPECT_TRUE(Shown(AdButton()));
    EXPECT_FALSE(Shown(FreeButton()));
    EXPECT_NE(AdText().find("3/3"), std::string::npos) << AdText();
    // The first claim of the day pays double, so the label shows 10 and not 5.
    EXPECT_EQ(DoubleText(), "10");
    EXPECT_FALSE(Shown(OfferView().EG_SoldOutRect()));
    EXPECT_FALSE(Shown(OfferView().EG_Time_BgRect()));

    // A watched advert claims at once; the pop-up only shows the amount.
    Adverts::Instance().ScriptNext(AdOutcome::Watched, 1);
    ASSERT_TRUE(Press(AdButton()));
    game.RunFrames(3);
    // 5 at the start and 10 from the doubled first claim make 15, well over the limit of 5.
    EXPECT_EQ(Petrol().count, 15);
    EXPECT_EQ(offer.claimedRewardTimes, 2);
    ASSERT_TRUE(Visible<UIGetGasItem>());
    // The pop-up holds the amount of this claim, 10, not the new total of 15.
    EXPECT_EQ(Window<UIGetGasItem>()->count, 10);
    // The petrol window is still there behind the pop-up, and its offer must have turned to the
    // cool-down without a refresh from the test.
    EXPECT_FALSE(Shown(AdButton())) << "cooling down";
    EXPECT_FALSE(Shown(FreeButton()));
    EXPECT_TRUE(Shown(OfferView().EG_Time_BgRect()));
    EXPECT_EQ(OfferView().E_TimeTextText()->Text(), "05:00");
    // The day's first claim is used up, so the next one is announced at the plain 5.
    EXPECT_EQ(DoubleText(), "5");

    // Opened again after the cool-down.
    SetCoolDown(offer, false);
    // Hiding and showing again makes the show itself bring the button and its "2/3" up to date.
    UIComponentSystem::HideWindow(Windows(), &UIGetGas::StaticType());
    Show<UIGetGas>();
    EXPECT_NE(AdText().find("2/3"), std::string::npos) << AdText();

    // No claim left.
    offer.claimedRewardTimes = 0;
    // Zero claims were written straight into the offer, so the widget needs this refresh to see
    // them.
    ESGetGasItemAdSystem::Refresh(Offer());
    EXPECT_TRUE(Shown(OfferView().EG_SoldOutRect()));
    EXPECT_FALSE(Shown(AdButton()));
    EXPECT_FALSE(Shown(FreeButton()));
}

// With adverts removed no outcome is scripted, so the claim cannot come from a watched advert. The
// free button carries the claims left in brackets, "(3/3)", and one press takes the count to 2 and
// opens the pop-up.
TEST_F(PetrolWindowsTest, WithAdvertsRemovedTheFreeButtonClaimsAtOnce) {
    PetrolTradeAdItem& offer = AddOffer(3);
    AdComponent::Instance->isRemoveAll = true;
    Show<UIGetGas>();
    EXPECT_FALSE(Shown(AdButton()));
    ASSERT_TRUE(Shown(FreeButton()));
    EXPECT_NE(FreeText().find("(3/3)"), std::string::npos) << FreeText();
    ASSERT_TRUE(Press(FreeButton()));
    game.RunFrames(2);
    EXPECT_TRUE(Visible<UIGetGasItem>());
    EXPECT_EQ(offer.claimedRewardTimes, 2);
}

// The advert starts and fails. The offer keeps its 3 claims, the petrol stays at 5, no pop-up
// comes and the petrol window remains open for another try.
TEST_F(PetrolWindowsTest, AFailedAdvertClaimsNothing) {
    PetrolTradeAdItem& offer = AddOffer(3);
    Adverts::Instance().SetAvailable(true);
    Adverts::Instance().ScriptNext(AdOutcome::Failed, 1);
    Show<UIGetGas>();
    ASSERT_TRUE(Press(AdButton()));
    game.RunFrames(3);
    EXPECT_EQ(offer.claimedRewardTimes, 3);
    EXPECT_EQ(Petrol().count, 5);
    EXPECT_FALSE(Visible<UIGetGasItem>());
    EXPECT_TRUE(Visible<UIGetGas>());
}

TEST_F(PetrolWindowsTest, ThePopUpFliesAtMostFiveIconsRunsItsActionAndCloses) {
    struct Case {
        int32_t count;
        size_t icons;
    };
    // 12 petrol is more than the cap and sends 5 icons; 2 is under it and sends one icon for each.
    for (const Case& c : {Case{12, 5}, Case{2, 2}}) {
        SCOPED_TRACE(c.count);
        UIGetGasItem* popUp = Show<UIGetGasItem>();
        ASSERT_NE(popUp, nullptr);
        int ran = 0;
        // The action only counts its runs. It holds a reference to a local of this pass, which is
        // still alive when the button is pressed.
        UIGetGasItemSystem::Load(*popUp, c.count, [&ran] { ++ran; });
        EXPECT_NE(UIGetGasItemSystem::View(*popUp)->E_TextText()->Text().find(std::to_string(c.count)), std::string::npos);
        // Counted just before the press, so that the difference gives the icons of this press
        // alone.
        const size_t before = FlyingPetrol();
        ASSERT_TRUE(Press(ESGetBtnSystem::View(*UIGetGasItemSystem::View(*popUp)->ESGetBtn())->E_GetButtonButton()));
        // No frame runs after the press: the icons must have left, the action must have run once
        // and the pop-up must be closed by the time the press returns.
        EXPECT_EQ(FlyingPetrol() - before, c.icons);
        EXPECT_EQ(ran, 1);
        EXPECT_FALSE(Visible<UIGetGasItem>());
        game.RunFrames(180); // the icons land and go back to the pool
    }
}

TEST_F(PetrolWindowsTest, AQuitWithThePopUpOpenKeepsTheClaim) {
    AddOffer(3);
    AdComponent::Instance->isRemoveAll = true;
    Show<UIGetGas>();
    ASSERT_TRUE(Press(FreeButton()));
    game.RunFrames(2);
    ASSERT_TRUE(Visible<UIGetGasItem>());
    // The 10 petrol is already added to the first 5 while the pop-up is open, before its button is
    // touched.
    ASSERT_EQ(Petrol().count, 15);
    ASSERT_TRUE(game.Restart());
    game.RunFrames(2);
    // Still 15 after the restart: 5 would mean the claim was lost, 25 that it was paid twice.
    EXPECT_EQ(Petrol().count, 15);
}

TEST_F(PetrolWindowsTest, FlyingIconsLandOnTheIconsOfTheCurrencyBar) {
    // An arbitrary place that doubles as the fallback: when the icon to fly to is not on screen,
    // the target must be exactly this start.
    const Platform::Vec3 start{1, 2, 3};
    UICurrencyBar* bar = Show<UICurrencyBar>();
    ASSERT_NE(bar, nullptr);
    Platform::Node& money = ESMoneyBarSystem::View(*bar->View()->ESMoneyBar())->E_MoneyIconImage()->GetNode();
    Platform::Node& fuel = ESPhysicalStrengthSystem::View(*bar->View()->ESPhysicalStrengthBar())->E_IconImage()->GetNode();
    EXPECT_EQ(CurrencyBarFlyTarget::Money(Client(), start), money.Position());
    EXPECT_EQ(CurrencyBarFlyTarget::Petrol(Client(), start), start) << "the fuel bar waits for the chapters";

    // The bar is already on screen when the chapters open, and the fuel icon must become active
    // without a refresh from the test.
    OpenChapters();
    ASSERT_TRUE(fuel.ActiveInHierarchy());
    EXPECT_EQ(CurrencyBarFlyTarget::Petrol(Client(), start), fuel.Position());
    // Makes sure that the two places differ, or the check above could not tell the icon from its
    // parent.
    EXPECT_NE(fuel.Position(), fuel.Parent()->Position()) << "the icon, not the middle of the bar";

    // With the bar hidden both targets fall back to the start, though the chapters are open and
    // the icon nodes were found before.
    UIComponentSystem::HideWindow(Windows(), &UICurrencyBar::StaticType());
    EXPECT_EQ(CurrencyBarFlyTarget::Money(Client(), start), start) << "no bar on screen";
    EXPECT_EQ(CurrencyBarFlyTarget::Petrol(Client(), start), start);
}

TEST_F(PetrolWindowsTest, TheCloseButtonHidesThePetrolWindowSilently) {
    UIGetGas* window = Show<UIGetGas>();
    ASSERT_NE(window, nullptr);
    ESCloseBtn* close = UIGetGasSystem::View(*window)->ESCloseBtn();
    ASSERT_NE(close, nullptr);
    // Button sounds may have been recorded earlier, so the count before the press is kept and
    // compared; it is not expected to be zero.
    const size_t sounds = Platform::AudioRecorder::Instance().Count(Platform::AudioEvent::Play, "ui/audio/SFX_Button");
    ASSERT_TRUE(Press(ESCloseBtnSystem::View(*close)->E_CloseButtonButton()));
    EXPECT_FALSE(Visible<UIGetGas>());
    EXPECT_EQ(Platform::AudioRecorder::Instance().Count(Platform::AudioEvent::Play, "ui/audio/SFX_Button"), sounds);
}

TEST_F(PetrolWindowsTest, TheSecondShowOfEachWindowAllocatesNothing) {
    AddOffer(3);
    // Warms a window up with two rounds of show and hide. The frames in between let the work
    // started by a show run before the window is hidden again.
    auto twice = [this](const EntityType& window) {
        for (int i = 0; i < 2; ++i) {
            KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow(Ref<UIComponent>(Windows()), &window);
            game.RunFrames(2);
            UIComponentSystem::HideWindow(Windows(), &window);
        }
    };
    twice(UIGetGas::StaticType());
    twice(UIGetGasItem::StaticType());
    // Both windows are warmed up before either is measured, and each gets a counter of its own, so
    // a failure names the window that allocated.
    for (const EntityType* window : {&UIGetGas::StaticType(), &UIGetGasItem::StaticType()}) {
        SCOPED_TRACE(window->Name);
        TestSupport::AllocationCounter counter;
        KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow(Ref<UIComponent>(Windows()), window);
        UIComponentSystem::HideWindow(Windows(), window);
        EXPECT_EQ(counter.Count(), 0u);
    }
}

} // namespace

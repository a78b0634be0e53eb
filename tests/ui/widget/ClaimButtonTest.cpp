/*
 * Checks the claim, decline and discount widgets by writing through their systems and reading the
 * labels, visibility and counters that result. The ad button's label depends on the ticket balance
 * at the moment of the call, so the tests set the balance first and then call the widget. The
 * decline button runs its host's handler and then adds to a counter owned by the interstitial
 * component, provided that one is set. Presses go through the pointer host, so whatever lies over
 * a button matters too.
 */
#include "../WidgetFixture.h"

#include "ads/AdComponent.h"
#include "ads/AdInterstitialComponent.h"
#include "ads/AdTicketComponent.h"
#include "tables/RichTextL10NBehaviour.h"
#include "ui/widget/ESAdGetBtn.h"
#include "ui/widget/ESDiscountDoubleText.h"
#include "ui/widget/ESGetGrayBtn.h"
#include "ui/widget/ESNoThanksBtn.h"
#include "ui/window/UIWindow.h"

using namespace Quarvel;
using namespace uitest;

namespace {

class AdGetBtnTest : public WidgetTest {
protected:
    ESTextWithShadow* Label() { return ESAdGetBtnSystem::View(*ad)->ESTextWithShadow(); }
    // Reads the arguments stored with the localised text. The label shows the key's text without
    // them, so this is the one place where the test can see that they arrived.
    FormatArgs BoundArgs() {
        return ESTextWithShadowSystem::View(*Label())->E_TextText()->GetNode().GetComponent<RichTextL10NBehaviour>()->_obj;
    }
    ESAdGetBtn* ad = nullptr;
};

TEST_F(AdGetBtnTest, LabelFollowsTheTicketState) {
    ad = Make<ESAdGetBtn>();
    ASSERT_NE(ad, nullptr);
    AdTicketComponent* tickets = AdTicketComponentSystem::Current();
    ASSERT_NE(tickets, nullptr);
    AdTicketComponentSystem::SetAdTicket(*tickets, 0);
    // The label expected with a ticket in hand: the ticket sprite and the price of one.
    const std::string ticket = "<sprite name=\"T_广告票\"> -1";

    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        // The previous pass ended with one ticket, so the balance is put back to zero. The text
        // "stale" then proves that SetActive rewrites the label, even when it hides the button.
        AdTicketComponentSystem::SetAdTicket(*tickets, 0);
        ESTextWithShadowSystem::SetText(*Label(), "stale");
        ESAdGetBtnSystem::SetActive(*ad, on);
        EXPECT_EQ(Shown(ad), on);
        EXPECT_EQ(Text(Label()), "Watch"); // the bound key, unformatted
        AdTicketComponentSystem::AddAdTicket(*tickets, 1);
        ESAdGetBtnSystem::SetActive(*ad, on);
        EXPECT_EQ(Shown(ad), on);
        EXPECT_EQ(Text(Label()), ticket);
    }

    AdTicketComponentSystem::SetAdTicket(*tickets, 0);
    ESTextWithShadowSystem::SetText(*Label(), "stale");
    ESAdGetBtnSystem::SetText(*ad, "x3");
    EXPECT_EQ(Text(Label()), "Watch");
    // Without a ticket the passed text goes into the arguments and not into the visible label.
    EXPECT_EQ(BoundArgs(), FormatArgs{"x3"});
    AdTicketComponentSystem::AddAdTicket(*tickets, 1);
    ESAdGetBtnSystem::SetText(*ad, "x3");
    // With a ticket the passed text becomes a second line under the price.
    EXPECT_EQ(Text(Label()), ticket + "\nx3");
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), 0);
}

TEST_F(AdGetBtnTest, ATapAtTheButtonsCentreIsNotCaughtByItsBadge) {
    ad = Make<ESAdGetBtn>();
    ASSERT_NE(ad, nullptr);
    ESAdGetBtnViewComponent* view = ESAdGetBtnSystem::View(*ad);
    // The badge has to be active, or the press below would succeed without testing anything.
    ASSERT_TRUE(view->E_MultipleBgImage()->GetNode().ActiveInHierarchy());
    const Platform::PressResult result = game.Host().Pointers().Press(&view->E_AdGetButtonButton()->GetNode());
    EXPECT_TRUE(result.Clicked()) << result.Describe();
}

class NoThanksBtnTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ASSERT_NE(AdComponent::Instance, nullptr);
        auto* interstitial = AdComponent::Instance->GetComponent<AdInterstitialComponent>();
        ASSERT_NE(interstitial, nullptr);
        counter = interstitial->AddChild<AdInterstitialCounterComponent>(int32_t{100});
        // The button finds its counter through this reference, while the tests read the same
        // counter through the raw pointer.
        interstitial->noThanksAdInterCounterComponent = Ref<AdInterstitialCounterComponent>(counter);
        button = Make<ESNoThanksBtn>();
        ASSERT_NE(button, nullptr);
    }
    bool Press() {
        return game.Host().Pointers().Press(&ESNoThanksBtnSystem::View(*button)->E_NothanksButtonButton()->GetNode()).Clicked();
    }
    AdInterstitialCounterComponent* counter = nullptr;
    ESNoThanksBtn* button = nullptr;
};

TEST_F(NoThanksBtnTest, BoundTwiceOnePressRunsTheHandlerThenCountsOnce) {
    int handled = 0;
    // Starts at -1, so that the 0 expected below can only have been written by the handler.
    int countSeen = -1;
    // The second binding must replace the first; if they added up, one press would give two calls
    // and a count of two.
    for (int bind = 0; bind < 2; ++bind)
        ESNoThanksBtnSystem::AddListener(*button, [&] {
            ++handled;
            countSeen = AdInterstitialCounterComponentSystem::Count(*counter);
        });
    ASSERT_TRUE(Press());
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(countSeen, 0); // the handler ran before the count
    EXPECT_EQ(AdInterstitialCounterComponentSystem::Count(*counter), 1);
}

TEST_F(NoThanksBtnTest, OnlyAWindowContextSetsTheWindowToHide) {
    UIWindow* window = Client()->AddChild<UIWindow>();
    // A widget's type serves as the window id here, since the test does nothing but compare the
    // pointer.
    window->WindowId = &ESNoThanksBtn::StaticType();
    ESNoThanksBtnSystem::ShowWindow(*button, window);
    EXPECT_EQ(button->windowId, &ESNoThanksBtn::StaticType());
    // A context of another type and a null one must both leave the stored id alone.
    ESNoThanksBtnSystem::ShowWindow(*button, Client()->AddChild<ESGetGrayBtn>());
    ESNoThanksBtnSystem::ShowWindow(*button, nullptr);
    EXPECT_EQ(button->windowId, &ESNoThanksBtn::StaticType());

    // The button's own handler counts as well, without a listener from a host.
    ESNoThanksBtnSystem::RegisterUIEvent(*button);
    ASSERT_TRUE(Press());
    EXPECT_EQ(AdInterstitialCounterComponentSystem::Count(*counter), 1);
}

TEST_F(NoThanksBtnTest, NoCounterSkipsTheCount) {
    // Clears the reference but not the counter itself, which stays alive as a child and can show
    // that nothing was added.
    AdComponent::Instance->GetComponent<AdInterstitialComponent>()->noThanksAdInterCounterComponent = nullptr;
    int handled = 0;
    ESNoThanksBtnSystem::AddListener(*button, [&] { ++handled; });
    ASSERT_TRUE(Press());
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(AdInterstitialCounterComponentSystem::Count(*counter), 0);
}

TEST_F(WidgetTest, DiscountTextsAndGreyClaimLabel) {
    auto* texts = Make<ESDiscountDoubleText>();
    auto* gray = Make<ESGetGrayBtn>();
    ASSERT_TRUE(texts && gray);
    ESDiscountDoubleTextSystem::SetDoubleText(*texts, 2468);
    ESDiscountDoubleTextSystem::SetOriginText(*texts, 1234);
    EXPECT_EQ(ESDiscountDoubleTextSystem::View(*texts)->E_DoubleTextText()->Text(), "2468");
    EXPECT_EQ(ESDiscountDoubleTextSystem::View(*texts)->E_OriginTextText()->Text(), "1234");
    EXPECT_EQ(ESGetGrayBtnSystem::View(*gray)->E_GetTextText()->Text(), "Claim");
    // The grey button comes without a listener, so a press on it has nothing to run.
    EXPECT_EQ(ESGetGrayBtnSystem::View(*gray)->E_GetButtonButton()->onClick.ListenerCount(), 0u);
}

} // namespace

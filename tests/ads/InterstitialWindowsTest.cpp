// What holds the tip and the rest break back, the tip's countdown, the rest break's end and its
// reward, and the no-thanks counter that asks for an interstitial at once.
#include "InterstitialFixture.h"

#include "ads/AdComponent.h"
#include "ads/window/UIAdNotReady.h"
#include "ads/window/UIInGameStore.h"
#include "blocks/values/NumericHelper.h"
#include "platform/PointerRouter.h"
#include "cars/window/UIGarage.h"
#include "cars/window/UIRefit.h"
#include "stages/window/UIStage.h"
#include "stages/window/UIStageSelect.h"
#include "merge/window/UIMerge.h"
#include "tables/NumberUnitConversion.h"
#include "ui/window/UICurrencyBar.h"
#include "ui/window/UINoSpace.h"
#include "world/window/UIGetGasItem.h"
#include "world/window/UIMain.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace Quarvel;

namespace {

// Checks the pacing against real windows: what is open when a break falls due decides whether the
// tip runs, the break is held, or the rest window opens without a tip. Ending the rest window pays
// its reward first and then asks for an interstitial, or restarts the count if none can show.
// Tests raise the due signal with Due, move the clock with Seconds or RunFrames, and read the
// pacing flags and the window texts. Open runs a frame after showing a window while Close runs
// none, so waits after a close are measured from the close itself.
class InterstitialWindowsTest : public AdsTest::InterstitialFixture {
protected:
    template <class W>
    void Open() {
        UIComponentSystem::ShowWindow<W>(Ref<UIComponent>(&Windows())).Coroutine();
        game.RunFrames(1);
    }
    template <class W>
    void Close() {
        UIComponentSystem::HideWindow(Windows(), &W::StaticType());
    }
    // The tip window must have been opened before this is called. A hidden one still answers,
    // which the countdown test uses to read the final texts.
    UIAdInterstitialTipViewComponent& TipView() {
        return *UIAdInterstitialTipSystem::View(*UIComponentSystem::GetWindow<UIAdInterstitialTip>(Windows()));
    }
    UIRest& Rest() { return *UIComponentSystem::GetWindow<UIRest>(Windows()); }
    std::string RestText() { return UIRestSystem::View(Rest())->E_MoneyTextText()->Text(); }
    static size_t InterstitialsShown() { return Adverts().Count("ShowInterstitial"); }
};

TEST_F(InterstitialWindowsTest, TheFilterWindowsNeverBlockAndEveryOtherWindowDoes) {
    for (const EntityType* filtered : {&UIMain::StaticType(), &UIMerge::StaticType(), &UICurrencyBar::StaticType(),
                                       &UIAdInterstitialTip::StaticType(), &UIInGameStore::StaticType(),
                                       &UIGarage::StaticType(), &UIRefit::StaticType(), &UIStageSelect::StaticType(),
                                       &UIStage::StaticType()}) {
        AdInterstitialViewComponentSystem::AddOpenedUI(*pacing, filtered);
        EXPECT_FALSE(AdInterstitialViewComponentSystem::CheckHasOpenUI(*pacing)) << filtered->Name;
    }
    // The size ties the filter to the nine types listed above: a type added to the filter fails
    // here until it is listed too.
    EXPECT_EQ(pacing->filterUIList.size(), 9u);
    for (const EntityType* blocking : {&UIRest::StaticType(), &UIAdNotReady::StaticType(), &UINoSpace::StaticType()}) {
        AdInterstitialViewComponentSystem::AddOpenedUI(*pacing, blocking);
        // The second add of the same type must change nothing, so six calls leave three entries.
        AdInterstitialViewComponentSystem::AddOpenedUI(*pacing, blocking);
    }
    EXPECT_EQ(pacing->openedOtherUIList.size(), 3u) << "each at most once";
}

TEST_F(InterstitialWindowsTest, TheMainScreenWindowsShownDoNotHoldTheTip) {
    ASSERT_TRUE(Visible<UIMain>());
    ASSERT_TRUE(Visible<UIMerge>());
    ASSERT_TRUE(Visible<UICurrencyBar>());
    EXPECT_TRUE(pacing->openedOtherUIList.empty());
    Due();
    game.RunFrames(1);
    EXPECT_TRUE(TipShown());
}

TEST_F(InterstitialWindowsTest, ARewardWindowOpenAtTheDueMomentHoldsTheBreakUntilTwoSecondsAfterItCloses) {
    Open<UINoSpace>();
    ASSERT_TRUE(AdInterstitialViewComponentSystem::CheckHasOpenUI(*pacing));
    Due();
    Seconds(20);
    EXPECT_FALSE(TipShown());
    // The due signal is kept in this flag while a window blocks, and the wait after the close
    // looks at it.
    EXPECT_TRUE(pacing->prepareToShow) << "held, however long";
    Close<UINoSpace>();
    // 1.9 s and then 0.2 s more enclose the two-second wait that follows a close.
    Seconds(1.9);
    EXPECT_FALSE(Visible<UIRest>());
    Seconds(0.2);
    EXPECT_TRUE(Visible<UIRest>()) << "the rest window, without a tip";
    EXPECT_FALSE(TipShown());
    EXPECT_FALSE(pacing->prepareToShow);
}

TEST_F(InterstitialWindowsTest, TwoWindowsClosingOpenOneRestWindow) {
    Open<UINoSpace>();
    Open<UIGetGasItem>();
    Due();
    Close<UINoSpace>();
    Seconds(0.5);
    Close<UIGetGasItem>();
    // The closes come at 0 and 0.5 s, so their waits end at 2.0 and 2.5 s. This stops at 2.1 s,
    // with the first wait over and the second still running.
    Seconds(1.6);
    ASSERT_TRUE(Visible<UIRest>());
    // The break is ended by hand, because a rest window still open would hide whether the second
    // wait opens another.
    UIRestSystem::OnOpenAd(Rest());
    game.RunFrames(1);
    ASSERT_FALSE(Visible<UIRest>());
    Seconds(3);
    EXPECT_FALSE(Visible<UIRest>()) << "the second wait finds nothing due";
}

TEST_F(InterstitialWindowsTest, WithInterstitialsDisabledNothingOpens) {
    // A removal that comes while a closed window's wait runs holds the break as well.
    Open<UIGetGasItem>();
    Close<UIGetGasItem>();
    // One second is half of the closed window's wait, so the removal and the due signal both
    // arrive before it ends, and the next second takes it to its end.
    Seconds(1);
    AdComponentSystem::RemoveInterstitialAd(*ad);
    Due();
    Seconds(1);
    EXPECT_FALSE(TipShown());
    Open<UINoSpace>();
    Close<UINoSpace>();
    Seconds(3);
    EXPECT_FALSE(Visible<UIRest>());
    EXPECT_FALSE(TipShown());
}

TEST_F(InterstitialWindowsTest, TheTipCountsWholeSecondsWhileTheBarEmptiesThenTheBreakOpens) {
    // A length that is not in whole seconds shows the rounding down: 2.5 s left reads as 2, and
    // 1.25 s left reads as 1 with the bar half full.
    pacing->uiTipDuration = 2500;
    Due();
    const int64_t start = UnscaledNow();
    game.RunFrames(1);
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(TipView().E_CountdownText()->Text(), "2");
    Seconds(1.25);
    EXPECT_NEAR(TipView().E_ProgressImage()->FillAmount(), 0.5, 0.03);
    EXPECT_EQ(TipView().E_CountdownText()->Text(), "1");
    // About 2.35 s have passed by now, so the tip must still be up shortly before its 2.5 s are
    // over.
    Seconds(1.1);
    EXPECT_TRUE(TipShown());
    EXPECT_FALSE(Visible<UIRest>());
    // Steps by single frames and stops on the one that opens the break, so the elapsed time below
    // is exact to about a frame.
    for (int frame = 0; frame < 30 && !Visible<UIRest>(); ++frame) game.RunFrames(1);
    EXPECT_FALSE(TipShown());
    EXPECT_TRUE(Visible<UIRest>());
    EXPECT_NEAR(static_cast<double>(UnscaledNow() - start), 2500, 40) << "the wait is the tip's length";
    EXPECT_FLOAT_EQ(TipView().E_ProgressImage()->FillAmount(), 0);
    EXPECT_EQ(TipView().E_CountdownText()->Text(), "0");
}

TEST_F(InterstitialWindowsTest, ATipUnderOneSecondShowsZeroThroughout) {
    pacing->uiTipDuration = 800;
    Due();
    // Fifty frames at 60 a second are about 833 ms, just past the tip's 800 ms, so the last of
    // them run without a tip.
    for (int frame = 0; frame < 50; ++frame) {
        game.RunFrames(1);
        if (TipShown()) {
            EXPECT_EQ(TipView().E_CountdownText()->Text(), "0") << "frame " << frame;
        }
    }
    EXPECT_TRUE(Visible<UIRest>());
}

TEST_F(InterstitialWindowsTest, ASecondDueSignalWhileCountingDoesNothing) {
    Due();
    Seconds(1);
    ASSERT_TRUE(pacing->isCountering);
    Due();
    // The first tip has now run 2.5 s of its three. If the second signal had started it afresh, it
    // would last until 4 s, but the break must be open at 3.1 s.
    Seconds(1.5);
    EXPECT_TRUE(TipShown()) << "the running tip is not cut short";
    EXPECT_FALSE(Visible<UIRest>());
    Seconds(0.6);
    EXPECT_TRUE(Visible<UIRest>());
    EXPECT_FALSE(pacing->isCountering);
}

TEST_F(InterstitialWindowsTest, ATipThatFailsToOpenIsLoggedAndTheNextDueRunsAgain) {
    // Holding the handler keeps it alive after its removal, so that it can be put back for the
    // second attempt.
    std::shared_ptr<IAUIEventHandler> handler = *Windows().uiEventHandlers.Find(&UIAdInterstitialTip::StaticType());
    Windows().uiEventHandlers.Remove(&UIAdInterstitialTip::StaticType());
    const int errors = game.Log().Count(Platform::LogLevel::Error);
    Due();
    game.RunFrames(1);
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Error), errors + 1);
    EXPECT_TRUE(game.Log().Contains("the tip window did not open")) << "said once, clearly";
    // A due signal is ignored while this flag is set, so a failed opening that left it set would
    // stop the pacing for good.
    EXPECT_FALSE(pacing->isCountering);
    Windows().uiEventHandlers.Set(&UIAdInterstitialTip::StaticType(), handler);
    Due();
    game.RunFrames(1);
    EXPECT_TRUE(TipShown());
}

TEST_F(InterstitialWindowsTest, TheBreakEndsAfterItsGameTimeOrAtOnceAndPaysWhatItShows) {
    struct Case {
        int64_t duration;
        double endsBy; // seconds of game time
    };
    // The first case ends after 3 s of game time. The second has no length at all and must end
    // within the frames that follow, without waiting for a timer.
    for (const Case c : {Case{3000, 3.0}, Case{0, 1.0 / 60}}) {
        Row().HaveARestDuration = c.duration;
        const double income = NumericHelper::GetPerSecondIncome(Client());
        UIComponentSystem::ShowWindow<UIRest>(Ref<UIComponent>(&Windows())).Coroutine();
        EXPECT_EQ(RestText(), "<sprite name=T_钱> " + NumberUnitConversion::ToUnit(income * 60, 1000, 3));
        if (c.duration > 0) {
            // The balance is read 0.1 s before the end, which keeps nearly all idle income out of
            // the comparison; the 0.12 s after it then crosses the end.
            Seconds(c.endsBy - 0.1);
            EXPECT_TRUE(Visible<UIRest>()) << c.duration;
        }
        const double before = NumericHelper::GetMoney(Client());
        Seconds(0.12);
        EXPECT_FALSE(Visible<UIRest>()) << c.duration;
        // The idle income goes on meanwhile: at most one of its payments falls in these frames.
        EXPECT_NEAR(NumericHelper::GetMoney(Client()) - before, income * 60, income) << c.duration;
        game.RunFrames(1);
    }
}

TEST_F(InterstitialWindowsTest, GetEndsTheBreakAtOnce) {
    const double income = NumericHelper::GetPerSecondIncome(Client());
    const double before = NumericHelper::GetMoney(Client());
    Open<UIRest>();
    ESGetBtn* claim = UIRestSystem::View(Rest())->ESGetBtn();
    ASSERT_NE(claim, nullptr);
    // The press goes through the pointer router to the button's node, so the button's wiring is
    // tested along with the reward.
    ASSERT_TRUE(game.Host().Pointers().Press(&ESGetBtnSystem::View(*claim)->E_GetButtonButton()->GetNode()).Clicked());
    EXPECT_FALSE(Visible<UIRest>());
    EXPECT_DOUBLE_EQ(NumericHelper::GetMoney(Client()), before + income * 60);
}

TEST_F(InterstitialWindowsTest, TheRewardIsIncomeSecondsInMoneyAndItsOwnAmountInGems) {
    struct Case {
        CurrencyType type;
        int32_t value;
        double income;
        CurrencyInfo expected;
    };
    const double huge = std::numeric_limits<double>::max();
    // Money is income times seconds: 250 * 60 = 15000. Gems ignore the income and pay 7. A product
    // too large for a double is held at the largest one, a negative income pays 0, and a currency
    // that is neither gives an empty reward.
    for (const Case& c : {Case{CurrencyType::Money, 60, 250, {CurrencyType::Money, 15000, 0}},
                          Case{CurrencyType::Gem, 7, 250, {CurrencyType::Gem, 0, 7}},
                          Case{CurrencyType::Money, 60, huge, {CurrencyType::Money, huge, 0}},
                          Case{CurrencyType::Money, 60, -5, {CurrencyType::Money, 0, 0}},
                          Case{CurrencyType::Petrol, 60, 250, {}}}) {
        DocCurrency row;
        row.Type = c.type;
        row.Value = c.value;
        row.PostInit();
        EXPECT_EQ(UIRestSystem::Reward(row, c.income), c.expected) << static_cast<int>(c.type) << " " << c.income;
    }
    EXPECT_EQ(NumberUnitConversion::ToUnit(15000, 1000, 3), "15K") << "as the window shows 250/s for 60 s";
}

TEST_F(InterstitialWindowsTest, AGemBreakShowsAndPaysItsOwnAmount) {
    Row().HaveARestRewardValue.Type = CurrencyType::Gem;
    Row().HaveARestRewardValue.Value = 7;
    Row().HaveARestRewardValue.PostInit();
    const int32_t gems = NumericHelper::GetGem(Client());
    const double money = NumericHelper::GetMoney(Client());
    Open<UIRest>();
    EXPECT_EQ(RestText(), "<sprite name=T_赛币> 7");
    UIRestSystem::OnOpenAd(Rest());
    EXPECT_EQ(NumericHelper::GetGem(Client()), gems + 7);
    // A gem reward must leave the money alone, so that the two currencies are not both paid.
    EXPECT_DOUBLE_EQ(NumericHelper::GetMoney(Client()), money);
}

TEST_F(InterstitialWindowsTest, ABreakWithoutAnInterstitialPaysAndRestartsTheCountInFull) {
    ASSERT_TRUE(OpenGate());
    Seconds(5);
    // With the count stopped, the check below can only pass if the end of the break starts it. The
    // five seconds played before make a resumed count differ from a full one.
    AdInterstitialLoopComponentSystem::Stop(*loop); // as a shown advert leaves it
    const double before = NumericHelper::GetMoney(Client());
    Open<UIRest>();
    UIRestSystem::OnOpenAd(Rest());
    EXPECT_GT(NumericHelper::GetMoney(Client()), before);
    EXPECT_EQ(InterstitialsShown(), 0u);
    EXPECT_TRUE(Counting()) << "the pacing does not stall";
    EXPECT_EQ(loop->spawnTimer->restTime, 180000);
}

TEST_F(InterstitialWindowsTest, ABreakWithAReadyInterstitialAsksForItAndPaysFirst) {
    Adverts().SetAvailable(true);
    Adverts().ScriptNext(Platform::AdOutcome::Watched, 3);
    const double before = NumericHelper::GetMoney(Client());
    Open<UIRest>();
    UIRestSystem::OnOpenAd(Rest());
    EXPECT_EQ(InterstitialsShown(), 1u);
    // No frame has run since the advert was asked for, so the payment cannot depend on how the
    // advert ends.
    EXPECT_GT(NumericHelper::GetMoney(Client()), before) << "paid when the advert is asked for";
    EXPECT_FALSE(Visible<UIRest>());
}

TEST_F(InterstitialWindowsTest, TheThirdNoThanksInARowShowsAnInterstitialWhenOneCan) {
    AdInterstitialCounterComponent& counter = *interstitial->noThanksAdInterCounterComponent;
    struct Case {
        bool ready;
        bool removed;
        size_t shown;
    };
    // The removed case stands last because the removal stays in force: resetting the adverts at
    // the top of the loop does not take it back.
    for (const Case c : {Case{true, false, 1}, Case{false, false, 0}, Case{true, true, 0}}) {
        Adverts().Reset();
        Adverts().SetAvailable(c.ready);
        if (c.removed) AdComponentSystem::RemoveInterstitialAd(*ad);
        for (int decline = 1; decline <= 2; ++decline) AdInterstitialCounterComponentSystem::Add(counter);
        game.RunFrames(1);
        EXPECT_EQ(InterstitialsShown(), 0u) << "the first two show nothing";
        AdInterstitialCounterComponentSystem::Add(counter);
        game.RunFrames(1);
        EXPECT_EQ(InterstitialsShown(), c.shown) << c.ready << c.removed;
        // The counter returns to 0 at the third decline even if no interstitial could show, so a
        // missed one is not made up at the fourth.
        EXPECT_EQ(AdInterstitialCounterComponentSystem::Count(counter), 0) << "the counter starts again";
        // Ends the advert of the first case, so that it is not still showing when the next case
        // begins.
        Adverts().Finish(Platform::AdOutcome::Skipped);
        game.RunFrames(2);
    }
}

TEST_F(InterstitialWindowsTest, EveryAdvertNoticeResetsTheNoThanksCounter) {
    AdInterstitialCounterComponent& counter = *interstitial->noThanksAdInterCounterComponent;
    AdInterstitialCounterComponentSystem::Add(counter);
    AdInterstitialCounterComponentSystem::Add(counter);
    Adverts().SetAvailable(true);
    Adverts().ScriptNext(Platform::AdOutcome::Watched, 3);
    Ask();
    game.RunFrames(1);
    EXPECT_EQ(AdInterstitialCounterComponentSystem::Count(counter), 0) << "shown";
    // One more decline gives the closing notice something to clear; otherwise the 0 left by the
    // showing notice would pass for it.
    AdInterstitialCounterComponentSystem::Add(counter);
    game.RunFrames(3);
    EXPECT_EQ(AdInterstitialCounterComponentSystem::Count(counter), 0) << "closed";
    EXPECT_EQ(successes, 1);
}

} // namespace

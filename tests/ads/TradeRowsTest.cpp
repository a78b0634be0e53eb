// The store window's two advert rows over their offers: what each state shows, the claims through
// an advert, the petrol pop-up, and the redraws that keep a row from showing a stale state.
#include "StoreWindowFixture.h"

#include "ads/AdTicketComponent.h"
#include "blocks/BlockEvents.h"
#include "blocks/timers/DailyMidnightCycleComponent.h"
#include "platform/Analytics.h"
#include "platform/Log.h"
#include "support/TableAssets.h"
#include "tables/Tables.h"
#include "world/view/ESPhysicalStrengthBar.h"

#include <string>
#include <vector>

using namespace Quarvel;
using namespace AdsTest;

namespace {

using G = GemTradeAdItemSystem;
using P = PetrolTradeAdItemSystem;

// Drives the store window's gem and petrol advert rows and checks what they show against the state
// of their offers. The state tests write claims or timers straight into the offer data and then
// redraw by hand. The claim tests press a row's button, run frames until the advert is over, and
// expect the rows to have redrawn themselves. Both rows share one case table where their rules
// agree. Each test starts with the window open and adverts available.
class TradeRowsTest : public StoreWindowFixture {
protected:
    // The base set-up comes first because the window and the adverts belong to what it builds. A
    // fatal failure here keeps the test body from running, so the tests use the row views without
    // checking for them again.
    void SetUp() override {
        StoreWindowFixture::SetUp();
        Adverts().SetAvailable(true);
        ASSERT_NE(Show<UIInGameStore>(), nullptr);
    }
    // Both timers are stopped in either case, so a cool-down left by the previous case can neither
    // carry over nor lengthen the new one. The state table relies on that when it expects exactly
    // 05:00.
    static void SetCoolDown(bool on) {
        G::StopTimer(Gem());
        P::StopTimer(Petrol());
        if (on) {
            G::StartTimer(Gem());
            P::StartTimer(Petrol());
        }
    }
    static void Redraw() {
        ESGemTradeAdItemSystem::ShowWindow(GemRow());
        ESPetrolTradeAdItemSystem::ShowWindow(PetrolRow());
    }
    static std::string TimeText(Platform::TextLabel* label) { return label->Text(); }
    // Matches by substring, so an event whose longer name contains the given one counts too. The
    // total covers the events recorded so far, not just those since the last press.
    static size_t AnalyticsCount(const std::string& name) {
        size_t n = 0;
        for (const auto& e : Platform::Analytics::Instance().Events()) n += e.name.find(name) != std::string::npos;
        return n;
    }
};

TEST_F(TradeRowsTest, EachRowShowsTheStateOfItsOffer) {
    // One set of expectations serves both rows; only the claims left differ, because the gem offer
    // has five claims and the petrol offer three.
    struct Case {
        const char* state;
        int32_t gemLeft, petrolLeft;
        bool coolDown;
        bool button, soldOut, time;
    };
    // The sold-out mark depends on the claims and the time on the timer, independently of each
    // other, so the third case shows both at once. The button goes away only when no claim is
    // left; a running cool-down alone does not hide it.
    const Case cases[] = {
        {"ready", 5, 3, false, true, false, false},
        {"cooling with claims left", 4, 2, true, true, false, true},
        {"cooling with none left", 0, 0, true, false, true, true},
        {"used up", 0, 0, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Despite its name the field holds the claims still left: 4 here must read "Watch 4/5"
        // below, and a claim lowers it.
        Gem().claimedRewardTimes = c.gemLeft;
        Petrol().claimedRewardTimes = c.petrolLeft;
        SetCoolDown(c.coolDown);
        Redraw();
        EXPECT_TRUE(Shown(&GemView()));
        EXPECT_TRUE(Shown(&PetrolView()));
        EXPECT_EQ(Shown(&ButtonOf(GemView().ESAdGetBtn())), c.button);
        EXPECT_EQ(Shown(&ButtonOf(PetrolView().ESAdGetBtn())), c.button);
        EXPECT_EQ(Shown(GemView().EG_SoldOutRect()), c.soldOut);
        EXPECT_EQ(Shown(PetrolView().EG_SoldOutRect()), c.soldOut);
        EXPECT_EQ(Shown(GemView().EG_TimeCountRect()), c.time);
        EXPECT_EQ(Shown(PetrolView().EG_TimeCountRect()), c.time);
        EXPECT_EQ(GemView().E_RewardText()->Text(), "20");
        // Checked in the sold-out cases too, where the button is hidden: the redraw writes "Watch
        // 0/5" all the same.
        EXPECT_EQ(Label(GemView().ESAdGetBtn()), "Watch " + std::to_string(c.gemLeft) + "/5");
        EXPECT_EQ(Label(PetrolView().ESAdGetBtn()), "Watch " + std::to_string(c.petrolLeft) + "/3");
        if (c.time) {
            // No frame runs between starting the timer and redrawing, so the full five minutes are
            // still on it.
            EXPECT_EQ(GemView().E_TimeTextText()->Text(), "05:00");
        }
    }

    // All adverts removed: both rows go, and stay gone.
    AdComponent::Instance->isRemoveAll = true;
    Redraw();
    EXPECT_FALSE(Shown(&GemView()));
    EXPECT_FALSE(Shown(&PetrolView()));
    AdComponent::Instance->isRemoveAll = false;
    Redraw();
    EXPECT_FALSE(Shown(&GemView()));
    EXPECT_FALSE(Shown(&PetrolView()));
}

TEST_F(TradeRowsTest, ThePetrolRowShowsTheDoubledFirstClaimOnlyBeforeTheDaysFirstClaim) {
    // The view is looked up once and kept through the loop, so the redraws have to go on using the
    // same view.
    ESDiscountDoubleTextViewComponent& amounts = *ESDiscountDoubleTextSystem::View(*PetrolView().ESDiscountDoubleText());
    struct Case {
        int32_t left;
        bool doubled;
    };
    // Three claims left means none was used today. Going from 3 to 2 and back to 3 checks that the
    // row leaves the doubled display and also returns to it, with 10 being twice the plain 5.
    for (const Case& c : {Case{3, true}, Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.left);
        Petrol().claimedRewardTimes = c.left;
        Redraw();
        EXPECT_EQ(Shown(&amounts), c.doubled);
        EXPECT_EQ(Shown(PetrolView().E_RewardText()), !c.doubled);
        if (c.doubled) {
            EXPECT_EQ(amounts.E_DoubleTextText()->Text(), "10");
            EXPECT_EQ(amounts.E_OriginTextText()->Text(), "5");
        } else {
            EXPECT_EQ(PetrolView().E_RewardText()->Text(), "5");
        }
    }
}

TEST_F(TradeRowsTest, AHeldTicketPutsTheTicketSpriteBeforeTheClaimsLeft) {
    AdTicketComponentSystem::SetAdTicket(*tickets, 1);
    Redraw();
    EXPECT_EQ(Label(PetrolView().ESAdGetBtn()), std::string(ESAdGetBtnSystem::TicketText) + "\n3/3");
    // The line above compares with the shared constant and would follow a change to it; this one
    // pins the actual text.
    EXPECT_EQ(Label(PetrolView().ESAdGetBtn()), "<sprite name=\"T_广告票\"> -1\n3/3");
    AdTicketComponentSystem::SetAdTicket(*tickets, 0);
    Redraw();
    EXPECT_EQ(Label(PetrolView().ESAdGetBtn()), "Watch 3/3");
}

TEST_F(TradeRowsTest, AGemAdvertPaysFliesFiveGemsAndStartsTheFullCoolDown) {
    const int32_t gems = Gems();
    Watch(5);
    ASSERT_TRUE(Press(ButtonOf(GemView().ESAdGetBtn()).E_AdGetButtonButton()));
    EXPECT_EQ(Gems(), gems) << "not before the advert is watched";
    game.RunFrames(6);
    EXPECT_EQ(Gems(), gems + 20);
    EXPECT_EQ(Gem().claimedRewardTimes, 4);
    EXPECT_EQ(Label(GemView().ESAdGetBtn()), "Watch 4/5");
    EXPECT_TRUE(Shown(GemView().EG_TimeCountRect()));
    EXPECT_EQ(GemView().E_TimeTextText()->Text(), "05:00");
    // The icons are a fixed handful and not one for each gem: five fly for a payment of 20.
    EXPECT_EQ(Flying("UI/Fly/Gem"), 5u);
    EXPECT_EQ(AnalyticsCount(T().TbDesignEventConfig.GemTradeAd), 1u);

    // Claimed again while it cools down: the cool-down grows by one more length.
    Seconds(10);
    // About 290 seconds are left of the 300. The second claim adds 300000 ms, giving 590 seconds,
    // which reads 09:50. A restart instead of an extension would read 05:00.
    const int64_t before = G::GetRestTime(Gem());
    Watch();
    ASSERT_TRUE(Press(ButtonOf(GemView().ESAdGetBtn()).E_AdGetButtonButton()));
    game.RunFrames(2);
    EXPECT_EQ(Gems(), gems + 40);
    EXPECT_EQ(G::GetRestTime(Gem()), before + 300000);
    EXPECT_EQ(GemView().E_TimeTextText()->Text(), "09:50");
}

TEST_F(TradeRowsTest, NoAdvertReadyKeepsTheRowAsItWas) {
    Adverts().SetAvailable(false);
    const int32_t gems = Gems();
    // The press itself still succeeds, since the row does not disable its button; the player
    // learns of the missing advert from the notice checked at the end.
    ASSERT_TRUE(Press(ButtonOf(GemView().ESAdGetBtn()).E_AdGetButtonButton()));
    game.RunFrames(3);
    EXPECT_EQ(Gems(), gems);
    EXPECT_EQ(Gem().claimedRewardTimes, 5);
    EXPECT_EQ(Label(GemView().ESAdGetBtn()), "Watch 5/5");
    EXPECT_FALSE(Shown(GemView().EG_TimeCountRect()));
    EXPECT_EQ(Flying("UI/Fly/Gem"), 0u);
    EXPECT_TRUE(NoticeShown());
}

TEST_F(TradeRowsTest, AClaimRefusedAfterTheAdvertIsLoggedAndPaysNothing) {
    const int32_t gems = Gems(), petrol = PetrolCount();
    // The last claims go elsewhere while the adverts play.
    Watch(5);
    ASSERT_TRUE(Press(ButtonOf(GemView().ESAdGetBtn()).E_AdGetButtonButton()));
    // Emptied after the press and before the frames run, so the press finds a claim and the
    // refusal comes when the advert ends. The petrol half does the same.
    Gem().claimedRewardTimes = 0;
    game.RunFrames(6);
    Watch(5);
    ASSERT_TRUE(Press(ButtonOf(PetrolView().ESAdGetBtn()).E_AdGetButtonButton()));
    Petrol().claimedRewardTimes = 0;
    game.RunFrames(6);
    EXPECT_EQ(Gems(), gems);
    EXPECT_EQ(PetrolCount(), petrol);
    EXPECT_EQ(Flying("UI/Fly/Gem"), 0u);
    EXPECT_FALSE(Visible<UIGetGasItem>());
    EXPECT_EQ(AnalyticsCount(T().TbDesignEventConfig.GemTradeAd), 0u);
    EXPECT_EQ(AnalyticsCount(T().TbDesignEventConfig.PetrolTradeAd), 0u);
    // One warning from each row.
    EXPECT_EQ(game.Log().Count(Platform::LogLevel::Warning, "no claim left"), 2);
}

TEST_F(TradeRowsTest, APetrolAdvertPaysTheDoubledFirstClaimAtOnceAndThePopUpShowsIt) {
    DocPetrolAd row = T().TbPetrolAd.Get(1);
    // Ten instead of the usual five shows that the row, the payment and the pop-up all take the
    // amount from the table: 10 plain, 20 doubled.
    row.RewardSet.RewardList.at(0).Count = 10;
    UseTables({{"tbpetrolad", TestSupport::AssetOf(std::vector<DocPetrolAd>{row})}});
    Redraw();
    ESDiscountDoubleTextViewComponent& amounts = *ESDiscountDoubleTextSystem::View(*PetrolView().ESDiscountDoubleText());
    EXPECT_EQ(amounts.E_OriginTextText()->Text(), "10");
    EXPECT_EQ(amounts.E_DoubleTextText()->Text(), "20");
    EXPECT_FALSE(Shown(PetrolView().E_RewardText()));
    const int32_t petrol = PetrolCount();
    Watch();
    ASSERT_TRUE(Press(ButtonOf(PetrolView().ESAdGetBtn()).E_AdGetButtonButton()));
    game.RunFrames(3);
    EXPECT_EQ(PetrolCount(), petrol + 20) << "paid in the advert's success, before the pop-up's button";
    EXPECT_EQ(Petrol().claimedRewardTimes, 2);
    EXPECT_EQ(AnalyticsCount(T().TbDesignEventConfig.PetrolTradeAd), 1u);
    ASSERT_TRUE(Visible<UIGetGasItem>());
    EXPECT_EQ(Window<UIGetGasItem>()->count, 20);
    // The claim used up the doubling, so the row has already changed to the single amount behind
    // the pop-up.
    EXPECT_TRUE(Shown(PetrolView().E_RewardText()));
    EXPECT_FALSE(Shown(&amounts));
    EXPECT_EQ(PetrolView().E_RewardText()->Text(), "10");
    EXPECT_EQ(Label(PetrolView().ESAdGetBtn()), "Watch 2/3");

    // The pop-up's button flies the icons and closes; it pays nothing more.
    UIGetGasItem& popUp = *Window<UIGetGasItem>();
    ASSERT_TRUE(Press(ESGetBtnSystem::View(*UIGetGasItemSystem::View(popUp)->ESGetBtn())->E_GetButtonButton()));
    EXPECT_FALSE(Visible<UIGetGasItem>());
    EXPECT_EQ(PetrolCount(), petrol + 20);
    EXPECT_EQ(Petrol().claimedRewardTimes, 2);
}

TEST_F(TradeRowsTest, AQuitWithThePetrolPopUpOpenKeepsWhatTheAdvertPaid) {
    const int32_t petrol = PetrolCount();
    Watch();
    ASSERT_TRUE(Press(ButtonOf(PetrolView().ESAdGetBtn()).E_AdGetButtonButton()));
    game.RunFrames(3);
    ASSERT_TRUE(Visible<UIGetGasItem>());
    Reopen();
    // The first claim pays 5 doubled. The pop-up's button was never pressed, so the 10 can only
    // come from the advert's own payment.
    EXPECT_EQ(PetrolCount(), petrol + 10);
    EXPECT_EQ(Petrol().claimedRewardTimes, 2);
}

TEST_F(TradeRowsTest, TheCoolDownReadsMinutesAndSecondsWithTheHoursInFront) {
    // The loop below overwrites the rest time on the running timer, so one has to be started
    // first.
    G::StartTimer(Gem());
    struct Case {
        int64_t ms;
        const char* text;
    };
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The hour is written without padding and
    // left out when it is zero, while minutes and seconds keep two digits.
    for (const Case& c : {Case{3725000, "1:02:05"}, Case{299000, "04:59"}, Case{0, "00:00"}}) {
        Gem().actionTimer->restTime = c.ms;
        ESGemTradeAdItemSystem::RefreshText(GemRow());
        EXPECT_EQ(GemView().E_TimeTextText()->Text(), c.text);
    }
}

TEST_F(TradeRowsTest, TicksRewriteTheTimeAndTheRowsRedrawWhenTheCoolDownEndsOrTheClaimsComeBack) {
    // With one claim left on each offer, the two adverts leave both rows sold out and cooling
    // down, so both marks have something to lose later.
    Gem().claimedRewardTimes = 1;
    Petrol().claimedRewardTimes = 1;
    Watch();
    ASSERT_TRUE(Press(ButtonOf(GemView().ESAdGetBtn()).E_AdGetButtonButton()));
    game.RunFrames(2);
    Watch();
    ASSERT_TRUE(Press(ButtonOf(PetrolView().ESAdGetBtn()).E_AdGetButtonButton()));
    game.RunFrames(3);
    Hide<UIGetGasItem>();
    ASSERT_TRUE(Shown(GemView().EG_SoldOutRect()));
    Hide<UIInGameStore>();
    Seconds(2);
    EXPECT_EQ(GemView().E_TimeTextText()->Text(), "04:58") << "the ticks reach the hidden window";
    // Together with the 2 seconds above this passes the five minutes, so the timers end while the
    // window is hidden.
    Seconds(300);
    // Reads the node's own switch, because the window above it is hidden and the row's state has
    // to be told apart from that.
    EXPECT_FALSE(GemView().EG_TimeCountRect()->GetNode().ActiveSelf()) << "no 00:00 after the end";
    EXPECT_FALSE(PetrolView().EG_TimeCountRect()->GetNode().ActiveSelf());
    EXPECT_TRUE(GemView().EG_SoldOutRect()->GetNode().ActiveSelf());
    // The midnight event gives the claims back. The rows have to redraw in answer to it, as
    // nothing here calls Redraw.
    PublishInDomain(Client(), DailyMidnightCycleEvent{});
    game.RunFrames(1);
    EXPECT_FALSE(GemView().EG_SoldOutRect()->GetNode().ActiveSelf()) << "no sold-out once the claims are back";
    EXPECT_FALSE(PetrolView().EG_SoldOutRect()->GetNode().ActiveSelf());
    EXPECT_EQ(Label(GemView().ESAdGetBtn()), "Watch 5/5");
}

} // namespace

// The chase result in the booted game: what it pays as it opens, its pages, stars and rows, the
// slot's buttons and claims, and pay-outs that stand whatever happens afterwards.
#include "EscapeResultFixture.h"

#include "blocks/values/GameStatsComponent.h"
#include "escape/CityEscapeHelper.h"
#include "blocks/items/ItemHelper.h"
#include "tables/Tables.h"
#include "platform/Analytics.h"
#include "platform/Animator.h"
#include "tables/rows/EscapeRows.h"
#include "world/IdleInComeComponent.h"
#include "world/WorldComponent.h"

#include <algorithm>
#include <cmath>

using namespace Quarvel;
using namespace EscapeResultTest;

namespace {

// Drives the chase result window in a booted game. A test prepares a level and finishes it with a
// score and a place, which opens the window and pays at once; letting seconds pass then walks
// through the stars, the pages and the automatic spin. Claims are mostly tested by setting hasRoll
// and rolling by hand and handing ClaimReward a chosen result, so the pay does not hang on a
// random draw. Gems and money are read around each step, because a reward must arrive once and
// outlast a hide, a restart or a claim that fails.
class EscapeResultWindow : public EscapeResultFixture {};

int32_t FinishReward() { return CityEscapeHelper::TbCityEscapeConfig().StageFinishReward; }
// A number of seconds of income: the reward is this times the income per second at the win.
double MoneyMul() { return CityEscapeHelper::TbCityEscapeConfig().StageMoneyReward; }

TEST_F(EscapeResultWindow, PaysScoreCoinsFinishCoinsAndMoneyAsItOpens) {
    Prepare(1);
    Finish(2345, 2); // BaseScore 100, place 2 x2: 2545, 2 race coins
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Visible<UIEscapeJieSuan>());
    EXPECT_EQ(Window()->pay.score, 2345);
    EXPECT_EQ(Window()->pay.bonus, 200);
    EXPECT_EQ(Window()->totalSaiBi, 2);
    // No time has passed since Finish, so this holds only if the opening itself pays. The gain is
    // the 2 race coins plus the finish reward.
    EXPECT_EQ(NumericHelper::GetGem(Current()) - gemsBefore, 2 + FinishReward()) << "paid before any wait";
    const double money = incomeAtWin * MoneyMul();
    // The tolerance grows with the amount, since a large double cannot be held to a fixed 1e-6;
    // the added 1e-6 covers a reward near zero.
    EXPECT_NEAR(NumericHelper::GetMoney(Current()) - moneyBefore, money, std::fabs(money) * 1e-6 + 1e-6);
    // The label shows whole money, so the expected text drops the fraction just as the cast does.
    EXPECT_NE(SaiBiOf(View().ES_EscapeReward()).find("+" + std::to_string(static_cast<int64_t>(money))), std::string::npos)
        << SaiBiOf(View().ES_EscapeReward());
    // The second page counts the total up from the score.
    Seconds(4.5 + 3.6);
    // At 8.1 seconds the two parts are on show; the total is read 1.5 seconds later, as 2345 + 200
    // = 2545.
    EXPECT_EQ(ScoreOf(View().ES_EscapeJiShuScore()), "2345");
    EXPECT_EQ(ScoreOf(View().ES_EscapePaiMingScore()), "200");
    Seconds(1.5);
    EXPECT_EQ(ScoreOf(View().ES_EscapeTotalScore()), "2545");
}

TEST_F(EscapeResultWindow, AContextThatIsNoChaseLevelIsLoggedAndPaysNothing) {
    const int32_t gems = NumericHelper::GetGem(Current());
    // The null context stands for a show that has no chase level behind it. It must end in a log
    // line, with the gems as they were.
    KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow(Ref<UIComponent>(Windows()), &UIEscapeJieSuan::StaticType(), nullptr);
    game.RunFrames(2);
    EXPECT_TRUE(game.Log().Contains("without a chase level"));
    EXPECT_EQ(NumericHelper::GetGem(Current()), gems);
}

TEST_F(EscapeResultWindow, RowsByPlaceAndTwoWinsLeaveOneRowPerCar) {
    Prepare(1);
    Finish(500, 2);
    Seconds(1);
    const size_t cars = manager->playerRank.size();
    // With a single car the order of the rows would prove nothing.
    ASSERT_GE(cars, 2u);
    EXPECT_EQ(static_cast<size_t>(Rows()), cars);
    for (size_t i = 0; i < Window()->rows.size(); ++i) {
        auto* rowView = ESEscapeJieSuanItemSystem::View(*Window()->rows[i]);
        // Ranks are shown from 1 while rows and playerRank count from 0, so row 0 must read "1"
        // and hold the unit of playerRank[0].
        EXPECT_EQ(Text(rowView->E_RankText()), std::to_string(i + 1));
        EXPECT_EQ(Window()->rows[i]->data.get(), manager->playerRank[i]->GetUnit());
    }
    // These references are kept past the hide so that the old rows themselves can be asked whether
    // they were disposed, not just counted.
    const std::vector<Ref<ESEscapeJieSuanItem>> first = Window()->rows;
    UIComponentSystem::HideWindow(Windows(), &UIEscapeJieSuan::StaticType());
    EXPECT_EQ(Rows(), 0) << "the hide disposes the rows";
    // The same chase is finished again with the player in first place, so the rows must be rebuilt
    // in the new order rather than reused.
    Finish(500, 1);
    Seconds(1);
    EXPECT_EQ(static_cast<size_t>(Rows()), cars) << "one row per car, none left of the first show";
    for (const Ref<ESEscapeJieSuanItem>& row : first) EXPECT_TRUE(row->IsDisposed());
    EXPECT_EQ(Window()->rows.front()->data.get(), manager->playerController->GetUnit()) << "the player is first now";
}

TEST_F(EscapeResultWindow, StarsVanishFromTheLastSlotAndAShowAfterABiggerOnePlaysNoStaleStar) {
    // Lists the slots whose animator was told to play "Disappear". The list follows child order,
    // not the order in time, and a star played twice appears twice.
    auto disappeared = [](Platform::RectTransform* group) {
        std::vector<int> played;
        for (size_t i = 0; i < group->GetNode().ChildCount(); ++i) {
            auto* a = group->GetNode().Child(i)->GetComponent<Platform::Animator>();
            for (const auto& call : a->Calls())
                if (call.kind == Platform::UIAnimator::Call::Kind::Play && call.name == "Disappear") played.push_back(static_cast<int>(i));
        }
        return played;
    };
    // Wipes the recorded calls of a group, so whatever is found afterwards belongs to the next
    // show.
    auto clear = [](Platform::RectTransform* group) {
        for (size_t i = 0; i < group->GetNode().ChildCount(); ++i) group->GetNode().Child(i)->GetComponent<Platform::Animator>()->ClearCalls();
    };
    Prepare(3); // seven stars: the other group's 2 to 6
    Finish(100, 1);
    // 4.85 seconds in all: 3.5 before the stars, five stars at a quarter of a second each, and a
    // little slack.
    Seconds(3.5 + 5 * 0.25 + 0.1);
    EXPECT_FALSE(Shown(View().EG_WhiteStarsRect()));
    EXPECT_EQ(disappeared(View().EG_OtherStartsRect()), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_TRUE(Shown(View().EG_WinRect())) << "the banner after the last star";
    Seconds(0.5);
    EXPECT_FALSE(Shown(View().EG_JieSuan1Rect())) << "the second page follows";
    EXPECT_TRUE(Shown(View().EG_JieSuan2Rect()));
    // Both groups are cleared before the hide, so a star still due from the seven-star show would
    // be caught if it played during the three-star one.
    clear(View().EG_OtherStartsRect());
    clear(View().EG_WhiteStarsRect());
    UIComponentSystem::HideWindow(Windows(), &UIEscapeJieSuan::StaticType());
    Prepare(1); // three white stars
    Finish(100, 1);
    // The earlier show left the banner visible, so the opening has to hide it again.
    EXPECT_FALSE(Shown(View().EG_WinRect())) << "the banner waits for the stars";
    Seconds(5.5);
    EXPECT_EQ(disappeared(View().EG_WhiteStarsRect()), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(disappeared(View().EG_OtherStartsRect()).empty()) << "no star of the earlier show played";
}

TEST_F(EscapeResultWindow, ButtonsFollowTheAutomaticSpinTheAdvertSpinAndNext) {
    Prepare(1);
    Finish(100, 1);
    EXPECT_EQ(Buttons(), "") << "the buttons come with the second page";
    // The spin button appears with the second page, 4.85 seconds after the opening.
    Seconds(4.25 + 0.6);
    EXPECT_EQ(Buttons(), "spin");
    // By now 11.35 seconds have passed and the reels still stand; one second later they must be
    // turning without a press.
    Seconds(3 + 1 + 2.5);
    EXPECT_FALSE(Window()->rolling);
    Seconds(1);
    ASSERT_TRUE(Window()->rolling) << "the free spin starts by itself after the second page";
    Seconds(15);
    ASSERT_FALSE(Window()->rolling);
    // The draw is not chosen here, so both outcomes are handled. One that gives the free spin back
    // leaves hasRoll false, and the spin is then pressed by hand.
    if (!Window()->hasRoll) {
        EXPECT_EQ(Buttons(), "spin") << "three blanks bring the free spin back";
        ASSERT_TRUE(Press(SpinButton()));
        Seconds(15);
    }
    ASSERT_TRUE(Window()->hasRoll);
    EXPECT_EQ(Buttons(), "ad next");
    // An advert has to be available before the press, as the spin depends on watching one.
    Platform::Adverts::Instance().SetAvailable(true);
    ASSERT_TRUE(Press(AdButton()));
    Seconds(5);
    Seconds(15);
    // The single advert spin is used up. What it drew is open too: a draw that returns the free
    // spin clears hasRoll, so the lone Next button is expected only when hasRoll stands.
    EXPECT_EQ(Window()->adRollCount, 0);
    if (Window()->hasRoll) {
        EXPECT_EQ(Buttons(), "next");
    }
}

TEST_F(EscapeResultWindow, ThreeBlanksBringTheFreeSpinBackAndAdvertsRemovedShowNoAdvertSpin) {
    // With adverts removed, a used free spin must leave Next alone, where the other tests see "ad
    // next".
    AdComponentSystem::RemoveAllAds(*AdComponent::Instance);
    ASSERT_FALSE(AdComponentSystem::IsAdEnable());
    Prepare(1);
    Finish(100, 1);
    Seconds(5); // the second page
    UIEscapeJieSuan& w = *Window();
    // These two flags put the window in the state of a spin whose reels have just stopped, which
    // is where ClaimReward takes over.
    w.hasRoll = true;
    w.rolling = true;
    // Three blanks pay nothing but clear hasRoll, and that is what brings "spin" back.
    UIEscapeJieSuanSystem::ClaimReward(Ref<UIEscapeJieSuan>(w), TigerResult{0, 0, 0}).Coroutine();
    Seconds(2);
    EXPECT_FALSE(w.rolling);
    EXPECT_EQ(Buttons(), "spin");
    // Changing the flag alone does not touch the buttons; Refresh sets them from the flags.
    w.hasRoll = true;
    UIEscapeJieSuanSystem::Refresh(w);
    EXPECT_EQ(Buttons(), "next");
}

TEST_F(EscapeResultWindow, AClaimThatThrowsFreesTheButtonsAndNextWorks) {
    Prepare(1);
    Finish(100, 1);
    Seconds(5); // the second page
    UIEscapeJieSuan& w = *Window();
    w.hasRoll = true;
    w.rolling = true;
    // A symbol without its row throws inside the claim.
    UIEscapeJieSuanSystem::ClaimReward(Ref<UIEscapeJieSuan>(w), TigerResult{7, 7, 1}).Coroutine();
    // Checked with no time passing: the claim must clear rolling on its way out, or the buttons
    // would stay blocked for good.
    EXPECT_FALSE(w.rolling);
    EXPECT_TRUE(game.Log().Contains("the chase slot claim stopped"));
    // hasRoll is still true, so the failed claim counts as a used spin and does not hand the free
    // one back.
    EXPECT_EQ(Buttons(), "ad next");
    const int32_t gems = NumericHelper::GetGem(Current());
    ASSERT_TRUE(Press(NextButton()));
    Seconds(4);
    EXPECT_FALSE(Visible<UIEscapeJieSuan>());
    EXPECT_EQ(NumericHelper::GetGem(Current()), gems) << "Next pays nothing";
}

TEST_F(EscapeResultWindow, ASpinPaysWhenTheReelsStopAndNextTwiceReturnsOnceAndPaysNothing) {
    Prepare(1);
    Finish(1000, 1);
    UIEscapeJieSuan& w = *Window();
    // Read after the opening has paid, so the difference below is the claim's pay alone.
    const int32_t paid = NumericHelper::GetGem(Current());
    w.hasRoll = true;
    w.rolling = true;
    UIEscapeJieSuanSystem::ClaimReward(Ref<UIEscapeJieSuan>(w), TigerResult{1, 1, 1}).Coroutine();
    // The table holds a fraction, while race coins are whole; the cast drops the rest.
    const int32_t three = static_cast<int32_t>(TigerMachineHelper::GetDocTigerMachine(1)->TripleReward);
    EXPECT_EQ(NumericHelper::GetGem(Current()) - paid, three) << "paid as the reels stop, before the pause";
    EXPECT_TRUE(w.rolling) << "its flights run";
    // Either the press is refused or it leaves next unset; both count as waiting.
    EXPECT_FALSE(Press(NextButton()) && w.next) << "Next waits for the claim";
    Seconds(8);
    ASSERT_FALSE(w.rolling);
    const int32_t before = NumericHelper::GetGem(Current());
    const double money = NumericHelper::GetMoney(Current());
    ASSERT_TRUE(Press(NextButton()));
    // The second press may be refused by the button, so its result is ignored. The direct call
    // after it goes round the button and tests that Next itself runs once. All three come before
    // any time passes.
    Press(NextButton());
    UIEscapeJieSuanSystem::Next(Ref<UIEscapeJieSuan>(w)).Coroutine();
    Seconds(5);
    EXPECT_EQ(NumericHelper::GetGem(Current()), before);
    // Five seconds of idle income are all that is added.
    EXPECT_LE(NumericHelper::GetMoney(Current()), money + 6 * NumericHelper::GetPerSecondIncome(Current()));
    EXPECT_FALSE(Visible<UIEscapeJieSuan>());
    EXPECT_FALSE(level->isShow);
}

TEST_F(EscapeResultWindow, PaidOnceAcrossARestartAfterTheShowOrMidClaim) {
    struct Case {
        const char* name;
        bool midClaim;
    };
    for (const Case c : {Case{"after the show", false}, Case{"mid-claim", true}}) {
        SCOPED_TRACE(c.name);
        Prepare(1);
        Finish(3000, 1);
        UIEscapeJieSuan& w = *Window();
        if (c.midClaim) {
            w.hasRoll = true;
            w.rolling = true;
            // A pair of race coins pays at once, but its flights are still running two seconds
            // later, so the restart falls between the pay and the end of the claim.
            UIEscapeJieSuanSystem::ClaimReward(Ref<UIEscapeJieSuan>(w), TigerResult{1, 1, 0}).Coroutine();
            Seconds(2);
            ASSERT_TRUE(w.rolling);
        }
        // Taken after the pay and before the restart: a lower figure afterwards means lost pay, a
        // higher one means it was paid twice.
        const int32_t gems = NumericHelper::GetGem(Current());
        const double money = NumericHelper::GetMoney(Current());
        // The level belongs to the game that is about to be restarted, so the fixture lets go of
        // it first.
        level = nullptr;
        ASSERT_TRUE(Restart());
        Seconds(1);
        EXPECT_EQ(NumericHelper::GetGem(Current()), gems);
        // The second of idle income run since is all that is added.
        EXPECT_GE(NumericHelper::GetMoney(Current()), money);
        // One second is run and two are allowed, leaving a second of income as slack.
        EXPECT_LE(NumericHelper::GetMoney(Current()), money + 2 * NumericHelper::GetPerSecondIncome(Current()));
        EXPECT_FALSE(Visible<UIEscapeJieSuan>());
    }
}

TEST_F(EscapeResultWindow, TheChaseDrawsItsOwnColumnsNeverTheFirstSpinOnes) {
    GameStatsComponent& stats = *UnitHelper::GetMyGameStats(Current());
    // The flag has to be unset at the start. Once it was set, first-spin columns would no longer
    // be in play and the test would show nothing.
    ASSERT_FALSE(GameStatsComponentSystem::GetBool(stats, GameStatsType::HasSpinTiger));
    // A fixed seed gives the same draws on each run, so the shares below cannot fail by chance.
    RandomGenerator::SetSeed(7);
    // None weighs 40 of 95 for the free spin and 20 of 95 for the advert; SaiBi's first weight
    // would land three race coins every time.
    auto share = [](bool ad, int32_t symbol) {
        int n = 0;
        for (int i = 0; i < 1000; ++i) {
            const TigerResult drawn = UIEscapeJieSuanSystem::DrawResults(ad).value();
            for (int32_t s : drawn) n += s == symbol ? 1 : 0;
        }
        return n / 3000.0;
    };
    EXPECT_NEAR(share(false, 0), 40.0 / 95, 0.04);
    EXPECT_NEAR(share(true, 0), 20.0 / 95, 0.04);
    EXPECT_NEAR(share(false, 2), 10.0 / 95, 0.03);
    EXPECT_FALSE(GameStatsComponentSystem::GetBool(stats, GameStatsType::HasSpinTiger)) << "the race's first-spin flag is left alone";
}

} // namespace

namespace {

// Counts an entity with everything below it. Children and components are walked separately, since
// something left behind could hang on either side.
size_t Entities(Entity& e) {
    size_t n = 1;
    for (Entity* child : e.Children()) n += Entities(*child);
    for (Entity* component : e.Components()) n += Entities(*component);
    return n;
}

// The same count for the scene nodes of the window.
size_t Nodes(const Platform::Node& node) {
    size_t n = 1;
    for (const Platform::Node* child : node.Children()) n += Nodes(*child);
    return n;
}

// A showing through its pages and the automatic spin, then the way home.
class EscapeResultShowings : public EscapeResultFixture {
protected:
    // Ends by preparing the next level, so the counts taken between showings compare the same
    // state. The next call can go straight to Finish.
    void ShowAndReturn(int32_t place) {
        Finish(900, place);
        Seconds(20);
        UIEscapeJieSuan* w = Window();
        // The automatic spin may have drawn anything, including a further free spin. Setting the
        // flags makes Next available whatever came up.
        w->hasRoll = true;
        w->rolling = false;
        UIEscapeJieSuanSystem::Refresh(*w);
        ASSERT_TRUE(Press(NextButton()));
        Seconds(5);
        ASSERT_FALSE(Visible<UIEscapeJieSuan>());
        Prepare(1);
    }
};

TEST_F(EscapeResultShowings, ALaterShowingLeavesNothingNewBehind) {
    Prepare(1);
    // Two showings come before the first count, so things made once and kept are already there.
    // The third may then add nothing.
    ShowAndReturn(1);
    ShowAndReturn(2);
    const size_t entities = Entities(Client());
    const size_t nodes = Nodes(*Window()->GetComponent<UIEscapeJieSuanViewComponent>()->uiTransform);
    ShowAndReturn(3);
    EXPECT_EQ(Entities(Client()), entities);
    EXPECT_EQ(Nodes(*Window()->GetComponent<UIEscapeJieSuanViewComponent>()->uiTransform), nodes);
    EXPECT_EQ(Window()->rows.size(), 0u) << "the hide disposed the rows";
}

} // namespace

namespace {

class EscapeResultIncome : public EscapeResultFixture {};

// The money reward is fixed at the opening; a Money claim prices its seconds at the claim.
TEST_F(EscapeResultIncome, IncomeRaisedAfterOpeningLeavesTheMoneyRewardAndPricesALaterClaim) {
    Prepare(1);
    Finish(100, 1);
    UIEscapeJieSuan& w = *Window();
    // The window's own running total of money, which begins as the opening reward and grows with
    // Money claims.
    const double reward = w.money;
    EXPECT_DOUBLE_EQ(reward, incomeAtWin * MoneyMul());
    auto* worlds = WorldComponentSystem::Of(Current());
    ASSERT_NE(worlds, nullptr);
    IdleInComeComponent* income = WorldComponentSystem::GetInCome(*worlds);
    ASSERT_NE(income, nullptr);
    ASSERT_TRUE(IdleInComeComponentSystem::LevelUp(*income));
    const double raised = NumericHelper::GetPerSecondIncome(Current());
    // If the income had not risen, a claim priced at the old income could not be told from one
    // priced at the new.
    ASSERT_GT(raised, incomeAtWin);
    // Ten seconds stop short of the automatic spin, which starts after more than 11, so nothing
    // else has claimed by the time the reward is compared.
    Seconds(10);
    EXPECT_DOUBLE_EQ(w.money, reward) << "the reward stays as it was at the opening";
    w.hasRoll = true;
    w.rolling = true;
    const double before = NumericHelper::GetMoney(Current());
    // Two Money symbols pay the pair's number of seconds at the raised income, on top of a reward
    // still priced at the old one.
    UIEscapeJieSuanSystem::ClaimReward(Ref<UIEscapeJieSuan>(w), TigerResult{3, 3, 1}).Coroutine();
    const double pair = TigerMachineHelper::GetDocTigerMachine(3)->DoubleReward;
    EXPECT_NEAR(w.money, reward + raised * pair, 1e-6);
    // No time passes between the two readings, so no idle income mixes with the pay.
    EXPECT_NEAR(NumericHelper::GetMoney(Current()) - before, raised * pair, 1e-6) << "paid as the reels stop";
}

} // namespace

namespace {

class EscapeResultAdvert : public EscapeResultFixture {
protected:
    // Compares the end of the event name only, so whatever stands before the configured part does
    // not matter.
    int Tracked() {
        const auto& events = Platform::Analytics::Instance().Events();
        return static_cast<int>(std::count_if(events.begin(), events.end(), [](const Platform::Analytics::Event& e) {
            return e.name.ends_with(ItemHelper::LoadedTables().TbDesignEventConfig.TigerMachineAd2);
        }));
    }
    // Counts requests, not watched adverts: a skipped one is included.
    int Requested() {
        const auto& calls = Platform::Adverts::Instance().Calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const Platform::Adverts::Call& c) {
            return c.what == "ShowRewarded" && c.placement.ends_with(ItemHelper::LoadedTables().TbAdEventConfig.TigerMachineAd2Reward);
        }));
    }
};

// The advert spin asks for its own placement; only a watched advert spins and is tracked.
TEST_F(EscapeResultAdvert, OnlyAWatchedAdvertSpinsAndIsTracked) {
    struct Case {
        const char* name;
        Platform::AdOutcome outcome;
        bool spins;
    };
    for (const Case c : {Case{"skipped", Platform::AdOutcome::Skipped, false}, Case{"watched", Platform::AdOutcome::Watched, true}}) {
        SCOPED_TRACE(c.name);
        Prepare(1);
        Finish(100, 1);
        Seconds(5);
        UIEscapeJieSuan& w = *Window();
        // With the free spin marked as used, the advert spin is offered and the automatic spin
        // stays out of the way.
        w.hasRoll = true;
        UIEscapeJieSuanSystem::Refresh(w);
        ASSERT_EQ(Buttons(), "ad next");
        Platform::Analytics::Instance().Clear();
        Platform::Adverts::Instance().SetAvailable(true);
        Platform::Adverts::Instance().ScriptNext(c.outcome, 30);
        // The log of advert calls runs on from case to case, so the request is measured as a
        // difference. Analytics is cleared above and can be compared with 0 or 1 directly.
        const int requested = Requested();
        ASSERT_TRUE(Press(AdButton()));
        Seconds(1.5);
        EXPECT_EQ(Requested(), requested + 1) << [] {
            std::string all;
            for (const auto& call : Platform::Adverts::Instance().Calls()) all += call.what + " " + call.placement + "; ";
            return all;
        }();
        EXPECT_EQ(w.rolling, c.spins);
        EXPECT_EQ(Tracked(), c.spins ? 1 : 0);
        Seconds(15);
        // The count stands at -1 until an advert spin has been earned; a skipped advert must leave
        // it there, so the player can try again.
        EXPECT_EQ(w.adRollCount, c.spins ? 0 : -1);
        // Closes this case's window so that the next Finish opens a fresh one.
        UIComponentSystem::HideWindow(Windows(), &UIEscapeJieSuan::StaticType());
    }
}

} // namespace

namespace {

class EscapeResultFewNodes : public EscapeResultFixture {};

TEST_F(EscapeResultFewNodes, ACarBeyondTheRowNodesGetsNoRowAndTheShowGoesOn) {
    Prepare(1);
    Finish(100, 1);
    // The first show was needed only to create the window and its nodes; it is hidden before one
    // of them is taken away.
    UIComponentSystem::HideWindow(Windows(), &UIEscapeJieSuan::StaticType());
    Platform::Node& list = View().EG_PlyaersRect()->GetNode();
    ASSERT_EQ(list.ChildCount(), UIEscapeJieSuan::RowNodes);
    // Child 3 is the fourth row node, the one for place 4. The frame run next lets the removal
    // take effect before the nodes are counted.
    game.Host().Destroy(list.Child(3));
    game.RunFrames(1);
    ASSERT_EQ(list.ChildCount(), 3u);
    // The player finishes fourth, so the car left without a row is the player's own.
    Finish(100, 4);
    Seconds(1);
    EXPECT_EQ(Rows(), 3);
    EXPECT_TRUE(game.Log().Contains("the car in place 4 gets no row"));
    Seconds(4.5);
    EXPECT_TRUE(Shown(View().EG_JieSuan2Rect())) << "the second page follows all the same";
}

} // namespace

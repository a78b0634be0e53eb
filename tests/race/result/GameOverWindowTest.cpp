// The race result in the booted game: what it shows and pays for each way a race ends, its
// buttons through a spin, the advert spin and Next, and payments that stand whatever the
// flights and the bonus do.
#include "ResultFixture.h"

#include "blocks/values/GameStatsComponent.h"
#include "core/RandomGenerator.h"
#include "race/window/UISecondaryPlay.h"
#include "tables/L10NHelper.h"
#include "tables/Tables.h"
#include "ui/media/ParticleViewComponent.h"

#include <cmath>

using namespace Quarvel;
using namespace ResultTest;

namespace {

// Plays finished races into the booted game and follows the result window from its opening payment
// through the spin to Next. Finish ends a race and opens the window; after that, time passes only
// through Seconds or RunFrames, so each wait places a check in a known phase: before the automatic
// spin at 4 s, while the reels or flights run, or after them. The fields rolling, hasRoll and
// adRollCount decide which buttons show. Coins are compared with a count from before the race,
// since payments are made ahead of their animations.
class GameOverWindow : public ResultFixture {};

TEST_F(GameOverWindow, ShowsAndPaysTheOutcomeTheRaceReported) {
    struct Case {
        const char* name;
        RaceEnd end;
        const char* title;
        const char* gap;
        const char* timeBonus;
        const char* total;
        int32_t coins;
        const char* winnerTime;
        const char* loserTime;
    };
    // 3 perfect (300), 2 great (100), 1 hit (30); 20 a second of margin; 10 coins a win, 3 a loss.
    const Case cases[] = {
        {"win by 0.2 s", {true, 10.0f, 10.2f, 3, 2, 1}, "You win!", "0.200s", "20", "450", 10, "10.000s", "10.200s"},
        {"win by 2.0 s", {true, 10.5f, 12.5f, 3, 2, 1}, "You win!", "2.000s", "40", "470", 10, "10.500s", "12.500s"},
        {"tie", {true, 11.5f, 11.5f, 3, 2, 1}, "You win!", "0.000s", "0", "430", 10, "11.500s", "11.500s"},
        {"loss: gap shown, no bonus", {false, 12.0f, 10.5f, 3, 2, 1}, "You lose", "1.500s", "0", "430", 3, "10.500s", "12.000s"},
        {"loser still driving", {true, 10.0f, 10.5f, 0, 0, 0, true, 40}, "You win!", "0.500s", "20", "20", 10, "10.000s", "10.500s"},
        {"a win the late times contradict", {true, 12.0f, 11.0f, 0, 0, 0}, "You win!", "1.000s", "0", "0", 10, "12.000s", "11.000s"},
    };
    // One game serves all rows. Each pass hides the window at its end so that the next race opens
    // it anew, and the coin and money baselines have to be those of the current race.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Finish(c.end);
        ASSERT_TRUE(Visible<UIGameOver>());
        UIGameOverViewComponent& v = OverView();
        EXPECT_EQ(UIGameOverSystem::IsWin(*Over()), c.end.win);
        EXPECT_EQ(Text(v.E_ResultTextText()), c.title);
        EXPECT_EQ(Frequency(v.ES_FensShuJiSuanTime()), c.gap);
        // The time bonus is shown through a localized format, so the expected text is built with
        // the same lookup; the other scores are plain numbers.
        EXPECT_EQ(Score(v.ES_FensShuJiSuanTime()), L10NHelper::GetValueParam("字体格式/分数", {c.timeBonus}));
        EXPECT_EQ(Score(v.ES_FensShuJiSuanZongFen()), c.total);
        EXPECT_EQ(Frequency(v.ES_FensShuJiSuanPerfect()), "x" + std::to_string(c.end.perfect));
        EXPECT_EQ(Score(v.ES_FensShuJiSuanSaiBi()), std::to_string(c.coins));
        // The labels go by winner and loser, not by player and rival. In the loss row the player's
        // 12.0 s therefore stands on the loser's side and the rival's 10.5 s on the winner's.
        EXPECT_EQ(Text(v.E_WinnerTimeText()), c.winnerTime);
        EXPECT_EQ(Text(v.E_LoserTimeText()), c.loserTime);
        // The player stands on the winner's side of a win and the loser's of a loss.
        const std::string playerName = L10NHelper::GetValue(Player().DocData().Name);
        EXPECT_EQ(Text(c.end.win ? v.E_WinnerNameText() : v.E_LoserNameText()), playerName);
        EXPECT_EQ(Text(c.end.win ? v.E_LoserNameText() : v.E_WinnerNameText()), sub->enemyUnit->DocData().Name);
        // Paid as it opens.
        EXPECT_EQ(NumericHelper::GetGem(Current()) - gemsBefore, c.coins);
        EXPECT_NEAR(NumericHelper::GetMoney(Current()) - moneyBefore, Over()->money, 1e-6);
        UIComponentSystem::HideWindow(Windows(), &UIGameOver::StaticType());
    }
}

TEST_F(GameOverWindow, ALoserStillDrivingIsTimedTheSameWhenTheWindowOpensLater) {
    Finish({true, 10.0f, 10.5f, 0, 0, 0, true, 40});
    const int32_t early = Over()->score.timeBonus;
    UIComponentSystem::HideWindow(Windows(), &UIGameOver::StaticType());
    // Two seconds on at its speed.
    theirs->newPosX += 2 * theirs->currentSpeed;
    // Position and clock move on together by the same two seconds, as they would for a car that
    // keeps its speed, so the estimated finish has to stay where it was.
    theirs->raceFinishTime += 2;
    sub->isStart = true;
    // The race is marked as started again and then won directly, which opens the window a second
    // time for the same cars without driving the race anew.
    SubStageSystem::Win(*sub, true);
    game.RunFrames(2);
    EXPECT_EQ(Over()->score.timeBonus, early);
}

TEST_F(GameOverWindow, AContextWithoutAnOutcomeIsLoggedAndPaysNothing) {
    const int32_t gems = NumericHelper::GetGem(Current());
    // Emptying the log first ties the message to this one opening.
    game.Log().Clear();
    KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow(Ref<UIComponent>(Windows()), &UIGameOver::StaticType(), Ref<Entity>(sub));
    game.RunFrames(2);
    EXPECT_TRUE(game.Log().Contains("without a race's outcome"));
    EXPECT_EQ(NumericHelper::GetGem(Current()), gems);
    // Five seconds pass the 4 s mark at which a normal result would spin by itself.
    Seconds(5);
    EXPECT_FALSE(Over()->rolling);
    EXPECT_FALSE(Over()->hasRoll) << "no spin starts";
}

// An advert spin's symbols that pay (no free spin).
constexpr uint32_t PayingAdvertSpin = 10717;

TEST_F(GameOverWindow, ButtonsFollowWaitingRollingAndResult) {
    Finish({true, 10, 11});
    EXPECT_EQ(Buttons(), "spin");
    // The two waits, 3.9 s and then 0.2 s, enclose the 4 s mark from both sides.
    Seconds(3.9);
    EXPECT_FALSE(Over()->rolling);
    Seconds(0.2);
    ASSERT_TRUE(Over()->rolling) << "the free spin starts by itself at 4 s";
    // The check passes if the press is refused, and also if it is accepted but leaves next unset;
    // only a press that starts Next fails it.
    EXPECT_FALSE(Press(SpinButton()) && Over()->next) << "presses do nothing while it rolls";
    Seconds(15);
    ASSERT_FALSE(Over()->rolling);
    EXPECT_TRUE(Over()->hasRoll);
    EXPECT_EQ(Buttons(), "ad next");
    // The advert spin, then it is gone. Its symbols are seeded: a free spin it may win would hand
    // Spin back before Next.
    Platform::Adverts::Instance().SetAvailable(true);
    // The seed is set right before the press, because any other random draw in between would
    // change the symbols.
    RandomGenerator::SetSeed(PayingAdvertSpin);
    EXPECT_TRUE(Press(AdButton()));
    Seconds(1);
    EXPECT_TRUE(Over()->rolling);
    Seconds(15);
    // The advert spin is used up, and with the count at 0 its button has to stay away even though
    // an advert is available.
    EXPECT_EQ(Over()->adRollCount, 0);
    ASSERT_TRUE(Over()->hasRoll) << "the seeded advert spin pays";
    EXPECT_EQ(Buttons(), "next");
}

TEST_F(GameOverWindow, WithAdvertsRemovedTheAdvertSpinNeverShows) {
    // The adverts go before the race ends, so the window never opens with them enabled.
    AdComponentSystem::RemoveAllAds(*AdComponent::Instance);
    ASSERT_FALSE(AdComponentSystem::IsAdEnable());
    Finish({true, 10, 11});
    Seconds(20);
    ASSERT_TRUE(Over()->hasRoll);
    EXPECT_EQ(Buttons(), "next");
}

TEST_F(GameOverWindow, ASpinInTheFirstSecondsLeavesTheAutomaticOneNothing) {
    Finish({true, 10, 11});
    Seconds(1);
    ASSERT_TRUE(Press(SpinButton()));
    EXPECT_TRUE(Over()->rolling);
    // This wait also runs past the 4 s mark, so the automatic spin has had its chance by the time
    // the coins are counted.
    Seconds(15);
    ASSERT_TRUE(Over()->hasRoll);
    ASSERT_FALSE(Over()->rolling);
    const int32_t gems = NumericHelper::GetGem(Current());
    Seconds(10);
    EXPECT_FALSE(Over()->rolling) << "the 4 s spin did not start a second one";
    EXPECT_EQ(NumericHelper::GetGem(Current()), gems);
}

TEST_F(GameOverWindow, NextTwiceAddsTheScoreOnceAndOpensTheLeaderboard) {
    Finish({true, 10, 12, 1});
    Seconds(20);
    ASSERT_TRUE(Over()->hasRoll);
    const int32_t total = Over()->totalScore;
    const int32_t before = Player().score;
    ASSERT_TRUE(Press(NextButton()));
    Press(NextButton());
    // Two presses and a direct call try to add the score three times. The direct call does not go
    // through the button, so Next itself has to keep the sum to one.
    UIGameOverSystem::Next(Ref<UIGameOver>(*Over())).Coroutine();
    EXPECT_EQ(Player().score, before + total);
    Seconds(1.5);
    EXPECT_TRUE(Visible<UIRank>());
    EXPECT_FALSE(Visible<UIGameOver>());
    // Read again after the leaderboard has opened, in case a later part of Next added the score a
    // second time.
    EXPECT_EQ(Player().score, before + total);
}

TEST_F(GameOverWindow, PaidBeforeAnyFlightAndKeptByTheSave) {
    Finish({true, 10, 12});
    const int32_t coins = Over()->saiBi;
    EXPECT_EQ(NumericHelper::GetGem(Current()) - gemsBefore, coins);
    // The automatic spin starts at 4 s, and at 9.5 s its outcome is known while rolling is still
    // set. That is the stretch in which a payment tied to the end of the flights would not have
    // been made yet.
    Seconds(9.5); // the reels have stopped; the bonus's flights run
    ASSERT_TRUE(Over()->hasRoll);
    ASSERT_TRUE(Over()->rolling) << "its flights have not ended";
    EXPECT_EQ(Over()->saiBi, coins + 20) << "a save's first spin lands three race coins";
    const int32_t paid = NumericHelper::GetGem(Current());
    EXPECT_EQ(paid - gemsBefore, Over()->saiBi) << "the bonus is paid as the reels stop";
    const double money = NumericHelper::GetMoney(Current());
    // The restart comes in the middle of the flights. Coins and money must already be in the save
    // by then, as the animation never gets to finish.
    ASSERT_TRUE(game.Restart());
    game.RunUntilStarted();
    EXPECT_EQ(NumericHelper::GetGem(Current()), paid);
    // The tolerance grows with the amount, and the fixed part keeps it above 0 when there is no
    // money.
    EXPECT_NEAR(NumericHelper::GetMoney(Current()), money, std::fabs(money) * 1e-6 + 1e-6);
}

TEST_F(GameOverWindow, AThrowingFlightOrBonusLeavesTheButtonsWorkingAndNextReachesTheLeaderboard) {
    Finish({true, 10, 12});
    Seconds(0.5);
    // A bonus whose symbols have no row throws inside the spin.
    Over()->rolling = true;
    // Only half a second has passed, so no automatic spin is under way. The rolling flag was set
    // by hand, which shows that ClaimReward clears it on the way out of an exception too;
    // otherwise the buttons would stay dead.
    UIGameOverSystem::ClaimReward(Ref<UIGameOver>(*Over()), TigerResult{7, 7, 1}, false).Coroutine();
    EXPECT_FALSE(Over()->rolling);
    EXPECT_TRUE(game.Log().Contains("the slot bonus stopped"));
    // Every flight throws from here on.
    Client().RemoveComponent<ParticleViewComponent>();
    Over()->hasRoll = true;
    // ClaimReward is called outside a spin, so hasRoll is set by hand as a spin would leave it.
    // This time the symbols are valid and the failure comes from the removed particle view.
    UIGameOverSystem::ClaimReward(Ref<UIGameOver>(*Over()), TigerResult{1, 1, 0}, false).Coroutine();
    Seconds(5);
    EXPECT_FALSE(Over()->rolling);
    // The buttons follow the fields just changed by hand, so they are redrawn before Next is
    // pressed.
    UIGameOverSystem::Refresh(*Over());
    ASSERT_TRUE(Press(NextButton()));
    Seconds(1.5);
    EXPECT_TRUE(Visible<UIRank>());
}

TEST_F(GameOverWindow, TheFirstSpinOfASaveDrawsByFirstWeightLaterByWeightAdvertsByAdWeight) {
    Finish({true, 10, 11});
    UIGameOver& w = *Over();
    GameStatsComponent& stats = *UnitHelper::GetMyGameStats(Current());
    // The first-spin rule hangs on this saved flag, so the test is only valid if no spin has been
    // drawn yet.
    ASSERT_FALSE(GameStatsComponentSystem::GetBool(stats, GameStatsType::HasSpinTiger));
    // Only the race-coin symbol has a first weight.
    EXPECT_EQ(UIGameOverSystem::DrawResults(w, false), (TigerResult{1, 1, 1}));
    EXPECT_TRUE(GameStatsComponentSystem::GetBool(stats, GameStatsType::HasSpinTiger));
    // The blank symbol weighs 40 of 100 for a spin and 20 of 100 for an advert.
    RandomGenerator::SetSeed(7);
    auto blanks = [&](bool ad) {
        int n = 0;
        // A thousand draws of three symbols give 3000 samples. Their expected spread is below
        // 0.01, so a tolerance of 0.04 is wide for chance but still tells 0.4 from 0.2.
        for (int i = 0; i < 1000; ++i) {
            const std::optional<TigerResult> drawn = UIGameOverSystem::DrawResults(w, ad);
            for (int32_t s : drawn.value()) n += s == 0 ? 1 : 0;
        }
        return n / 3000.0;
    };
    EXPECT_NEAR(blanks(false), 0.4, 0.04);
    EXPECT_NEAR(blanks(true), 0.2, 0.04);
}

TEST_F(GameOverWindow, TheGearShiftWindowFadesOutUnderTheResultAndStaysOpen) {
    UIComponentSystem::ShowWindow<UISecondaryPlay>(Ref<UIComponent>(Windows())).Coroutine();
    game.RunFrames(1);
    UISecondaryPlay* play = UIComponentSystem::GetWindow<UISecondaryPlay>(Windows());
    ASSERT_NE(play, nullptr);
    // The panel is read again after the result has opened, which relies on the window staying
    // alive.
    Platform::AlphaGroup* panel = play->panelAlphaGroup.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->alpha, 1);
    Finish({});
    ASSERT_TRUE(Visible<UIGameOver>());
    // The half second beyond the fade's own length lets it end before the alpha is read.
    Seconds(UISecondaryPlaySystem::FadeSeconds + 0.5);
    EXPECT_NEAR(panel->alpha, 0, 1e-3);
    EXPECT_TRUE(Visible<UISecondaryPlay>()) << "faded, not hidden";
}

} // namespace

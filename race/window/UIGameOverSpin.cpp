// The result window's slot bonus: the spin, the bonus decided and paid when the reels stop, and
// its animations, which only show what was paid.
#include "race/window/UIGameOver.h"

#include "ads/ADSdkWrapper.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/GameStatsComponent.h"
#include "blocks/values/NumericHelper.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "race/window/SlotSpinSteps.h"
#include "tables/Tables.h"
#include "ui/UIUtil.h"
#include "ui/media/AudioPlayerViewComponent.h"

#include <utility>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

// What the shared spin steps need of the race result.
struct GameOverSpinParts {
    using Window = UIGameOver;
    using System = UIGameOverSystem;
    using Line = ESFensShuJiSuan;
    // May return null, either for a type without a line or for a widget the view lacks.
    static Line* LineOf(UIGameOver& self, TigerRewardType type) { return UIGameOverSystem::Line(self, type); }
    static Platform::Vec3 Target(Line& line) { return ESFensShuJiSuanSystem::ScorePosition(line); }
    // Money is counted in double and whole numbers in int32_t, so two functions carry the two
    // types to CountTo.
    static KivTask<> CountMoney(Ref<Line> line, double from, double to, float seconds) {
        return ESFensShuJiSuanSystem::CountTo(std::move(line), from, to, seconds);
    }
    static KivTask<> CountWhole(Ref<Line> line, int32_t from, int32_t to, float seconds) {
        return ESFensShuJiSuanSystem::CountTo(std::move(line), from, to, seconds);
    }
};

using Steps = SlotSpin::Steps<GameOverSpinParts>;

} // namespace

// Score maps to the grand total line, not to the Perfect, Great, Hit or Time lines, because a slot
// bonus raises the total and leaves the parts as the race earned them.
ESFensShuJiSuan* UIGameOverSystem::Line(UIGameOver& self, TigerRewardType type) {
    UIGameOverViewComponent* view = View(self);
    if (view == nullptr) return nullptr;
    switch (type) {
    case TigerRewardType::SaiBi: return view->ES_FensShuJiSuanSaiBi();
    case TigerRewardType::Score: return view->ES_FensShuJiSuanZongFen();
    case TigerRewardType::Money: return view->ES_FensShuJiSuanMoney();
    default: return nullptr;
    }
}

// hasRoll turns true only when the reels stop, so a spin still turning after the four seconds
// passes the test below and is turned away by the rolling check in Spin. If a quick spin has
// already ended with a free spin, hasRoll is false again and this call uses that free spin.
KivTask<> UIGameOverSystem::AutoSpin(Ref<UIGameOver> self, uint64_t showing) {
    co_await UIUtil::WaitUnscaled(UIGameOver::AutoSpinDelayMs);
    // A spin pressed in the first seconds, or a result already in, leaves nothing to start.
    if (!SlotSpin::Live(self, showing) || self->hasRoll || self->next) co_return;
    Spin(*self);
}

// The rolling check is repeated here because AutoSpin calls this directly, without passing through
// OnSpin.
void UIGameOverSystem::Spin(UIGameOver& self) {
    if (self.rolling) return;
    ExecuteSpin(Ref<UIGameOver>(self), false).Coroutine();
}

// Checked again here because the advert's reward callback arrives later than the press, and a spin
// may have begun in between.
void UIGameOverSystem::AdSpin(UIGameOver& self) {
    if (self.rolling) return;
    ExecuteSpin(Ref<UIGameOver>(self), true).Coroutine();
}

// This and the other one-line methods forward to SlotSpin::Steps, built with GameOverSpinParts.
// The order of a spin's steps is therefore changed in that template, while what is drawn and paid
// for this window is changed in this file.
KivTask<> UIGameOverSystem::ExecuteSpin(Ref<UIGameOver> self, bool isAdSpin) { return Steps::ExecuteSpin(std::move(self), isAdSpin); }

KivTask<> UIGameOverSystem::Rolling(Ref<UIGameOver> self) { return Steps::Rolling(std::move(self)); }

// Running tweens on the frame finish first; the Mul picks' random draws the offsets.
void UIGameOverSystem::StartShake(UIGameOver& self) { Steps::StartShake(self, self.random, true); }

std::optional<TigerResult> UIGameOverSystem::DrawResults(UIGameOver& self, bool isAdSpin) {
    GameStatsComponent* stats = UnitHelper::GetMyGameStats(self.data ? static_cast<const Entity&>(*self.data) : self);
    // Must be read before the flag is set below, otherwise no spin would count as the first.
    // Without stats the spin is treated as an ordinary one.
    const bool first = stats != nullptr && !GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasSpinTiger);
    std::optional<TigerResult> results = isAdSpin ? TigerMachineHelper::GetTigerAdResult(false) : TigerMachineHelper::GetTigerResult(first, false);
    // An advert spin sets the flag too, so a normal spin after it no longer counts as the first.
    if (stats != nullptr) GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasSpinTiger);
    return results;
}

void UIGameOverSystem::ExecuteSpinInternal(UIGameOver& self, bool isAdSpin) {
    if (AudioPlayerViewComponent* player = AudioPlayerViewComponent::Instance)
        AudioPlayerViewComponentSystem::PlayLoopSound(Ref<AudioPlayerViewComponent>(*player), T().TbAudioConfig.TigerMachineSound, false).Coroutine();
    const std::optional<TigerResult> results = DrawResults(self, isAdSpin);
    // StopRolling is needed on this path because no reel will ever stop to run the callback, and a
    // rolling flag left set would keep Next from responding.
    if (!self.slotMachine) {
        LogPrinter::Error("the race result has no slot machine; the spin ends unpaid");
        StopRolling(self);
        return;
    }
    Ref<UIGameOver> window(self);
    const uint64_t showing = self.showing;
    // The callback captures a Ref and the showing number because the window may be closed or
    // opened for another race while the reels turn; a late stop must not pay into that other race.
    self.slotMachine->RollWithLuckyMatch([window, showing, isAdSpin](const TigerResult& stopped) {
        if (!SlotSpin::Live(window, showing)) return;
        // The counters change before ClaimReward, as the bonus may be a free spin, for which
        // PayBonus sets hasRoll back to false. Set afterwards, hasRoll would cancel the free spin.
        if (isAdSpin) ++window->adRollCount;
        else window->hasRoll = true;
        ClaimReward(window, stopped, isAdSpin).Coroutine();
    }, results);
    if (isAdSpin) ADSdkWrapper::TrackCustomEvent(T().TbDesignEventConfig.TigerMachineAd1);
}

// The values in bonus.after are totals, not gains. With saiBi at 30 and a bonus that brings it to
// 60, gems is 30 and 30 is paid, since the first 30 were paid as the window opened. The
// differences must be taken before the fields are overwritten.
void UIGameOverSystem::PayBonus(UIGameOver& self, const TigerBonus& bonus) {
    // Widened to 64 bits so that the subtraction itself cannot overflow.
    const int64_t gems = static_cast<int64_t>(bonus.after.saiBi) - self.saiBi;
    const double money = bonus.after.money - self.money;
    self.saiBi = bonus.after.saiBi;
    self.totalScore = bonus.after.totalScore;
    self.money = bonus.after.money;
    if (bonus.freeSpin) self.hasRoll = false;
    EntityScene* scene = self.data ? EntitySceneHelper::DomainScene(*self.data) : nullptr;
    if (scene == nullptr) return;
    // A bonus that changes only the score or gives a free spin leaves both differences at 0, and
    // no currency is added.
    if (gems > 0) NumericHelper::AddCurrency(*scene, CurrencyInfo{CurrencyType::Gem, 0, static_cast<int32_t>(gems)});
    if (money > 0) NumericHelper::AddCurrency(*scene, CurrencyInfo{CurrencyType::Money, money, 0});
}

KivTask<> UIGameOverSystem::ClaimReward(Ref<UIGameOver> self, TigerResult results, bool) {
    // The lambda decides and pays in one go, without a suspension in between, so closing the
    // window during the animations cannot lose a bonus that has been decided.
    return Steps::Claim(std::move(self), [results](UIGameOver& window) {
        EntityScene* scene = window.data ? EntitySceneHelper::DomainScene(*window.data) : nullptr;
        // Without a scene the income counts as 0, and PayBonus then updates the totals but adds no
        // currency.
        const double income = scene != nullptr ? NumericHelper::GetPerSecondIncome(*scene) : 0;
        // Decide receives the present totals, so a bonus after an advert spin builds on what the
        // first spin has already raised.
        TigerBonus bonus = TigerBonusRules::Decide(TigerMachineHelper::GetTigerMachines(), results,
                                                   {window.saiBi, window.totalScore, window.money}, income, window.random);
        window.result = bonus.result;
        PayBonus(window, bonus);
        return bonus;
    }, "the slot bonus stopped");
}

KivTask<> UIGameOverSystem::ClaimSteps(Ref<UIGameOver> self, TigerBonus bonus) { return Steps::ClaimSteps(std::move(self), std::move(bonus)); }

KivTask<> UIGameOverSystem::ClaimReward(Ref<UIGameOver> self, TigerBonusStep step) { return Steps::ClaimReward(std::move(self), std::move(step)); }

KivTask<> UIGameOverSystem::MulClaimReward(Ref<UIGameOver> self, TigerBonusStep step) {
    return Steps::MulClaimReward(std::move(self), std::move(step));
}

KivTask<> UIGameOverSystem::FlyMerge(Ref<UIGameOver> self, bool duplicate, std::string image) {
    return Steps::FlyMerge(std::move(self), duplicate, std::move(image));
}

KivTask<> UIGameOverSystem::ScrollWithEase(Ref<UIGameOver> self, TigerRewardType type, double from, double target, float duration) {
    return Steps::ScrollWithEase(std::move(self), type, from, target, duration);
}

void UIGameOverSystem::StopRolling(UIGameOver& self) { Steps::StopRolling(self); }

} // namespace Quarvel

// The chase result's slot spin: the spin, the pay of stopped reels at once, and its animations,
// which only show what was paid.
#include "escape/window/UIEscapeJieSuan.h"

#include "ads/ADSdkWrapper.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "escape/EscapeTigerRules.h"
#include "platform/Random.h"
#include "race/window/SlotSpinSteps.h"
#include "tables/Tables.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/widget/UIClickFeedback.h"

#include <utility>

namespace Quarvel {

namespace {

// Asks for the loaded tables at each use instead of keeping a reference to them.
const Tables& T() { return ItemHelper::LoadedTables(); }

// Finds the score line that a reward type raises: coins go to the finish line, money to the reward
// line. The result is null for other types and when the view is missing, so callers must test it.
ESEscapeScoreItem* Line(UIEscapeJieSuan& self, TigerRewardType type) {
    UIEscapeJieSuanViewComponent* view = UIEscapeJieSuanSystem::View(self);
    if (view == nullptr) return nullptr;
    if (type == TigerRewardType::SaiBi) return view->ES_EscapeFinish();
    if (type == TigerRewardType::Money) return view->ES_EscapeReward();
    return nullptr;
}

// What the shared spin steps need of the chase result: its lines count coins and money.
struct EscapeJieSuanSpinParts {
    using Window = UIEscapeJieSuan;
    using System = UIEscapeJieSuanSystem;
    using Line = ESEscapeScoreItem;
    // Inside this struct Line means the widget type, so the lookup function of the same name has
    // to be called with its namespace.
    static Line* LineOf(UIEscapeJieSuan& self, TigerRewardType type) { return Quarvel::Line(self, type); }
    // The flight target is the coin position of the given line, for the money line as well.
    static Platform::Vec3 Target(Line& line) { return ESEscapeScoreItemSystem::SaiBiPosition(line); }
    static KivTask<> CountMoney(Ref<Line> line, double from, double to, float seconds) {
        return ESEscapeScoreItemSystem::MoneyCountTo(std::move(line), from, to, seconds);
    }
    static KivTask<> CountWhole(Ref<Line> line, int32_t from, int32_t to, float seconds) {
        return ESEscapeScoreItemSystem::SaiBiCountTo(std::move(line), from, to, seconds);
    }
};

using Steps = SlotSpin::Steps<EscapeJieSuanSpinParts>;

} // namespace

// Both tests come before the feedback, so a press that is ignored neither vibrates nor sounds.
void UIEscapeJieSuanSystem::OnSpin(UIEscapeJieSuan& self) {
    if (self.next || self.rolling) return;
    UIClickFeedback::VibrateAndSound();
    Spin(self);
}

// The press gets its feedback before the ad component is looked up; without that component no spin
// starts.
void UIEscapeJieSuanSystem::OnAdSpin(UIEscapeJieSuan& self) {
    if (self.next || self.rolling) return;
    UIClickFeedback::VibrateAndSound();
    AdViewComponent* ads = AdViewComponentSystem::Current();
    if (ads == nullptr) return;
    Ref<UIEscapeJieSuan> window(self);
    const uint64_t showing = self.showing;
    // The reward arrives long after the press, when the window may be gone, shown anew or on its
    // way out. That is why the callback holds a Ref and the old showing number and tests next
    // again; AdSpin then repeats the rolling test.
    AdViewComponentSystem::ShowRewarded(*ads, T().TbAdEventConfig.TigerMachineAd2Reward, [window, showing] {
        if (SlotSpin::Live(window, showing) && !window->next) AdSpin(*window);
    }, nullptr, true);
}

// Starts the spin and returns without waiting for it. The rolling test stands here too, so a
// caller other than the button can't start a second spin.
void UIEscapeJieSuanSystem::Spin(UIEscapeJieSuan& self) {
    if (self.rolling) return;
    ExecuteSpin(Ref<UIEscapeJieSuan>(self), false).Coroutine();
}

void UIEscapeJieSuanSystem::AdSpin(UIEscapeJieSuan& self) {
    if (self.rolling) return;
    ExecuteSpin(Ref<UIEscapeJieSuan>(self), true).Coroutine();
}

// The sequence itself lives in the shared spin steps; EscapeJieSuanSpinParts gives them this
// window's lines and counters.
KivTask<> UIEscapeJieSuanSystem::ExecuteSpin(Ref<UIEscapeJieSuan> self, bool isAdSpin) { return Steps::ExecuteSpin(std::move(self), isAdSpin); }

KivTask<> UIEscapeJieSuanSystem::Rolling(Ref<UIEscapeJieSuan> self) { return Steps::Rolling(std::move(self)); }

// The window keeps no random of its own: the showing and the spin seed the offsets, and tweens
// still running on the frame are dropped where they stand.
void UIEscapeJieSuanSystem::StartShake(UIEscapeJieSuan& self) {
    // The first showing before any ad spin gives 1 * 7919 + (-1 + 2) = 7920, and 7921 after one ad
    // spin; the second showing starts at 15839. The same showing and count repeat the same
    // offsets.
    Platform::Random random(static_cast<uint32_t>(self.showing * 7919u + static_cast<uint64_t>(self.adRollCount + 2)));
    Steps::StartShake(self, random, false);
}

// The draw can be empty and is passed to the reels as it is. The claim does not read it: it works
// from the result the reels report when they stop.
std::optional<TigerResult> UIEscapeJieSuanSystem::DrawResults(bool isAdSpin) {
    return isAdSpin ? TigerMachineHelper::GetTigerAdResult(true) : TigerMachineHelper::GetTigerResult(false, true);
}

void UIEscapeJieSuanSystem::ExecuteSpinInternal(UIEscapeJieSuan& self, bool isAdSpin) {
    if (AudioPlayerViewComponent* player = AudioPlayerViewComponent::Instance)
        AudioPlayerViewComponentSystem::PlayLoopSound(Ref<AudioPlayerViewComponent>(*player), T().TbAudioConfig.TigerMachineSound, false).Coroutine();
    const std::optional<TigerResult> results = DrawResults(isAdSpin);
    // Without a machine the stop callback would never come, so the spin is counted and ended here.
    if (!self.slotMachine) {
        LogPrinter::Error("the chase result has no slot machine; the spin ends unpaid");
        if (isAdSpin) ++self.adRollCount;
        else self.hasRoll = true;
        StopRolling(self);
        return;
    }
    Ref<UIEscapeJieSuan> window(self);
    const uint64_t showing = self.showing;
    self.slotMachine->RollWithLuckyMatch([window, showing, isAdSpin](const TigerResult& stopped) {
        if (!SlotSpin::Live(window, showing)) return;
        // Must come before the claim: a free spin in the bonus clears hasRoll, and setting it
        // afterwards would take that spin away again.
        if (isAdSpin) ++window->adRollCount;
        else window->hasRoll = true;
        ClaimReward(window, stopped).Coroutine();
    }, results);
    // Reported once the roll has been requested, so an ad spin that found no machine is not
    // tracked.
    if (isAdSpin) ADSdkWrapper::TrackCustomEvent(T().TbDesignEventConfig.TigerMachineAd2);
}

// The bonus carries new totals, not gains. With finishSaiBi at 200 and a new total of 500, 300
// gems are paid and 500 is kept as the base for the next spin. Both differences must be taken
// before the totals are overwritten, or they would come out as zero. The subtraction is done in 64
// bits so that it can't overflow.
void UIEscapeJieSuanSystem::PayBonus(UIEscapeJieSuan& self, const TigerBonus& bonus) {
    const int64_t gems = static_cast<int64_t>(bonus.after.saiBi) - self.finishSaiBi;
    const double money = bonus.after.money - self.money;
    self.finishSaiBi = bonus.after.saiBi;
    self.money = bonus.after.money;
    if (bonus.freeSpin) NoneClaimReward(self);
    EntityScene* scene = self.data ? EntitySceneHelper::DomainScene(*self.data) : nullptr;
    if (scene == nullptr) return;
    // An unchanged total adds nothing. Gems travel in the whole-number field of CurrencyInfo and
    // money in the double field, with the other left at 0.
    if (gems > 0) NumericHelper::AddCurrency(*scene, CurrencyInfo{CurrencyType::Gem, 0, static_cast<int32_t>(gems)});
    if (money > 0) NumericHelper::AddCurrency(*scene, CurrencyInfo{CurrencyType::Money, money, 0});
}

KivTask<> UIEscapeJieSuanSystem::ClaimReward(Ref<UIEscapeJieSuan> self, TigerResult results) {
    // The reels' result is captured by value, so the decision does not depend on the caller's
    // copy.
    return Steps::Claim(std::move(self), [results](UIEscapeJieSuan& window) {
        EntityScene* scene = window.data ? EntitySceneHelper::DomainScene(*window.data) : nullptr;
        const double income = scene != nullptr ? NumericHelper::GetPerSecondIncome(*scene) : 0;
        // The current totals go in, so a later spin builds on what earlier ones added. Without a
        // scene the income counts as 0.
        TigerBonus bonus = EscapeTigerRules::Decide(TigerMachineHelper::GetTigerMachines(), results, {window.finishSaiBi, 0, window.money}, income);
        window.result = bonus.result;
        PayBonus(window, bonus);
        // Already paid at this point; the shared steps get the bonus back in order to show it.
        return bonus;
    }, "the chase slot claim stopped");
}

KivTask<> UIEscapeJieSuanSystem::ClaimSteps(Ref<UIEscapeJieSuan> self, TigerBonus bonus) {
    return Steps::ClaimSteps(std::move(self), std::move(bonus));
}

KivTask<> UIEscapeJieSuanSystem::ClaimReward(Ref<UIEscapeJieSuan> self, TigerBonusStep step) {
    return Steps::ClaimReward(std::move(self), std::move(step));
}

KivTask<> UIEscapeJieSuanSystem::MulClaimReward(Ref<UIEscapeJieSuan> self, TigerBonusStep step) {
    return Steps::MulClaimReward(std::move(self), std::move(step));
}

KivTask<> UIEscapeJieSuanSystem::FlyMerge(Ref<UIEscapeJieSuan> self, bool duplicate, std::string image) {
    return Steps::FlyMerge(std::move(self), duplicate, std::move(image));
}

// The type selects the line to count on through the lookup above, which has one for coins and
// money only.
KivTask<> UIEscapeJieSuanSystem::ScrollWithEase(Ref<UIEscapeJieSuan> self, TigerRewardType type, double from, double target, float duration) {
    return Steps::ScrollWithEase(std::move(self), type, from, target, duration);
}

void UIEscapeJieSuanSystem::StopRolling(UIEscapeJieSuan& self) { Steps::StopRolling(self); }

} // namespace Quarvel

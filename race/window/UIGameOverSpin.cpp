// The result window's slot bonus: the spin, the bonus decided and paid when the reels stop, and
// its animations, which only show what was paid.
#include "race/window/UIGameOver.h"

#include "ads/ADSdkWrapper.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/GameStatsComponent.h"
#include "blocks/values/NumericHelper.h"
#include "cars/UnitHelper.h"
#include "cars/view/CarFeedback.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntitySceneHelper.h"
#include "core/KivQuit.h"
#include "core/LogPrinter.h"
#include "platform/Node.h"
#include "platform/Tweens.h"
#include "tables/NumberUnitConversion.h"
#include "tables/Tables.h"
#include "ui/UIUtil.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/media/ParticleHelper.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace Quarvel {

namespace {

const Tables& T() { return ItemHelper::LoadedTables(); }

constexpr float ShakeSeconds = 4;
constexpr float ShakeStrengthY = 4;
constexpr int ShakeVibrato = 30;
constexpr float CountSeconds = 1;

void SetShown(Platform::RectTransform* rect, bool shown) {
    if (rect != nullptr && rect->GetNode().ActiveSelf() != shown) rect->GetNode().SetActive(shown);
}

Platform::Vec3 PositionOf(const Platform::Handle<Platform::Node>& node) { return node ? node->Position() : Platform::Vec3{}; }

Platform::Vec3 PositionOf(Platform::RectTransform* rect) { return rect != nullptr ? rect->GetNode().Position() : Platform::Vec3{}; }

Ref<EntityScene> ClientOf(const UIGameOver& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    return client != nullptr ? Ref<EntityScene>(*client) : Ref<EntityScene>();
}

const char* FormatKey(TigerRewardType type) {
    switch (type) {
    case TigerRewardType::SaiBi: return "字体格式/赛币";
    case TigerRewardType::Score: return "字体格式/分数";
    case TigerRewardType::Money: return "字体格式/金币";
    default: return "";
    }
}

std::string AddText(const TigerBonusStep& step) {
    return step.type == TigerRewardType::Money ? NumberUnitConversion::ToUnit(step.add, 1000, 3)
                                               : std::to_string(static_cast<int64_t>(step.add));
}

bool Live(const Ref<UIGameOver>& self, uint64_t showing) { return !self->IsDisposed() && self->showing == showing; }

} // namespace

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

KivTask<> UIGameOverSystem::AutoSpin(Ref<UIGameOver> self, uint64_t showing) {
    co_await UIUtil::WaitUnscaled(UIGameOver::AutoSpinDelayMs);
    // A spin pressed in the first seconds, or a result already in, leaves nothing to start.
    if (!Live(self, showing) || self->hasRoll || self->next) co_return;
    Spin(*self);
}

void UIGameOverSystem::Spin(UIGameOver& self) {
    if (self.rolling) return;
    ExecuteSpin(Ref<UIGameOver>(self), false).Coroutine();
}

void UIGameOverSystem::AdSpin(UIGameOver& self) {
    if (self.rolling) return;
    ExecuteSpin(Ref<UIGameOver>(self), true).Coroutine();
}

KivTask<> UIGameOverSystem::ExecuteSpin(Ref<UIGameOver> self, bool isAdSpin) {
    if (self->rolling) co_return;
    const uint64_t showing = self->showing;
    try {
        KivTask<> rolled = Rolling(self);
        co_await std::move(rolled);
        if (!Live(self, showing)) co_return;
        StartShake(*self);
        ExecuteSpinInternal(*self, isAdSpin);
    } catch (...) {
        if (KivQuit::IsCancelled(std::current_exception())) throw;
        if (Live(self, showing)) StopRolling(*self);
        throw;
    }
}

KivTask<> UIGameOverSystem::Rolling(Ref<UIGameOver> self) {
    self->rolling = true;
    Refresh(*self);
    if (self->tigerAnim) self->tigerAnim->SetBool("Open", true);
    if (UIGameOverViewComponent* view = View(*self)) SetShown(view->EG_EffectRect(), false);
    co_await UIUtil::WaitUnscaled(UIGameOver::OpenDelayMs);
}

// Up and down only, fading out on an out-quart clock; it ends where it started.
void UIGameOverSystem::StartShake(UIGameOver& self) {
    UIGameOverViewComponent* view = View(self);
    Platform::RectTransform* frame = view != nullptr ? view->EG_LaoHuJiRect() : nullptr;
    if (frame == nullptr) return;
    Platform::Node* node = &frame->GetNode();
    Platform::Tweens::KillAll(node, true);
    const Platform::Vec3 origin = node->LocalPosition();
    auto offsets = std::make_shared<std::vector<float>>();
    for (int i = 0; i <= static_cast<int>(ShakeSeconds * ShakeVibrato); ++i) offsets->push_back(self.random.RangeFloatIncl(-1, 1));
    auto progress = std::make_shared<float>(0);
    Platform::Handle<Platform::Node> held(node);
    Platform::Tweens::To<float>([progress] { return *progress; },
                                [progress, offsets, held, origin](float t) {
                                    *progress = t;
                                    if (!held) return;
                                    const size_t at = std::min(offsets->size() - 1, static_cast<size_t>(t * (offsets->size() - 1)));
                                    const float y = ShakeStrengthY * (1 - t) * (*offsets)[at];
                                    held->SetLocalPosition({origin.x, origin.y + (t >= 1 ? 0 : y), origin.z});
                                },
                                1, ShakeSeconds)
        .SetEase(Platform::Ease::OutQuart)
        .SetLink(node);
}

std::optional<TigerResult> UIGameOverSystem::DrawResults(UIGameOver& self, bool isAdSpin) {
    GameStatsComponent* stats = UnitHelper::GetMyGameStats(self.data ? static_cast<const Entity&>(*self.data) : self);
    const bool first = stats != nullptr && !GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasSpinTiger);
    std::optional<TigerResult> results = isAdSpin ? TigerMachineHelper::GetTigerAdResult(false) : TigerMachineHelper::GetTigerResult(first, false);
    if (stats != nullptr) GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasSpinTiger);
    return results;
}

void UIGameOverSystem::ExecuteSpinInternal(UIGameOver& self, bool isAdSpin) {
    if (AudioPlayerViewComponent* player = AudioPlayerViewComponent::Instance)
        AudioPlayerViewComponentSystem::PlayLoopSound(Ref<AudioPlayerViewComponent>(*player), T().TbAudioConfig.TigerMachineSound, false).Coroutine();
    const std::optional<TigerResult> results = DrawResults(self, isAdSpin);
    if (!self.slotMachine) {
        LogPrinter::Error("the race result has no slot machine; the spin ends unpaid");
        StopRolling(self);
        return;
    }
    Ref<UIGameOver> window(self);
    const uint64_t showing = self.showing;
    self.slotMachine->RollWithLuckyMatch([window, showing, isAdSpin](const TigerResult& stopped) {
        if (!Live(window, showing)) return;
        if (isAdSpin) ++window->adRollCount;
        else window->hasRoll = true;
        ClaimReward(window, stopped, isAdSpin).Coroutine();
    }, results);
    if (isAdSpin) ADSdkWrapper::TrackCustomEvent(T().TbDesignEventConfig.TigerMachineAd1);
}

void UIGameOverSystem::PayBonus(UIGameOver& self, const TigerBonus& bonus) {
    const int64_t gems = static_cast<int64_t>(bonus.after.saiBi) - self.saiBi;
    const double money = bonus.after.money - self.money;
    self.saiBi = bonus.after.saiBi;
    self.totalScore = bonus.after.totalScore;
    self.money = bonus.after.money;
    if (bonus.freeSpin) self.hasRoll = false;
    EntityScene* scene = self.data ? EntitySceneHelper::DomainScene(*self.data) : nullptr;
    if (scene == nullptr) return;
    if (gems > 0) NumericHelper::AddCurrency(*scene, CurrencyInfo{CurrencyType::Gem, 0, static_cast<int32_t>(gems)});
    if (money > 0) NumericHelper::AddCurrency(*scene, CurrencyInfo{CurrencyType::Money, money, 0});
}

KivTask<> UIGameOverSystem::ClaimReward(Ref<UIGameOver> self, TigerResult results, bool) {
    const uint64_t showing = self->showing;
    try {
        EntityScene* scene = self->data ? EntitySceneHelper::DomainScene(*self->data) : nullptr;
        const double income = scene != nullptr ? NumericHelper::GetPerSecondIncome(*scene) : 0;
        TigerBonus bonus = TigerBonusRules::Decide(TigerMachineHelper::GetTigerMachines(), results,
                                                   {self->saiBi, self->totalScore, self->money}, income, self->random);
        self->result = bonus.result;
        PayBonus(*self, bonus);
        KivTask<> shown = ClaimSteps(self, std::move(bonus));
        co_await std::move(shown);
    } catch (...) {
        if (KivQuit::IsCancelled(std::current_exception())) throw;
        try {
            std::rethrow_exception(std::current_exception());
        } catch (const std::exception& e) {
            LogPrinter::Error(std::string("the slot bonus stopped: ") + e.what());
        } catch (...) {
            LogPrinter::Error("the slot bonus stopped");
        }
    }
    if (Live(self, showing)) StopRolling(*self);
}

KivTask<> UIGameOverSystem::ClaimSteps(Ref<UIGameOver> self, TigerBonus bonus) {
    if (!bonus.waits) co_return;
    co_await UIUtil::WaitUnscaled(TigerBonusRules::ClaimDelayMs);
    if (bonus.threeSameEffect)
        if (UIGameOverViewComponent* view = View(*self)) SetShown(view->EG_EffectRect(), true);
    for (const TigerBonusStep& step : bonus.steps) {
        if (self->IsDisposed()) co_return;
        if (step.kind == TigerBonusStepKind::SpinToThreeSame) {
            if (!self->slotMachine) continue;
            KivTask<> turned = self->slotMachine->SpinToThreeSame(self->result);
            co_await std::move(turned);
        } else if (step.kind == TigerBonusStepKind::Claim) {
            KivTask<> claimed = ClaimReward(self, step);
            co_await std::move(claimed);
        } else {
            KivTask<> multiplied = MulClaimReward(self, step);
            co_await std::move(multiplied);
        }
    }
}

KivTask<> UIGameOverSystem::ClaimReward(Ref<UIGameOver> self, TigerBonusStep step) {
    UIGameOverViewComponent* view = View(*self);
    ESFensShuJiSuan* line = Line(*self, step.type);
    Ref<EntityScene> client = ClientOf(*self);
    if (view == nullptr || line == nullptr || !client) co_return;
    if (ESTextWithShadow* text = view->ES_RewardText()) ESTextWithShadowSystem::SetTextL10N(*text, FormatKey(step.type), {AddText(step)});
    KivTask<> merged = FlyMerge(self, step.duplicate, step.image);
    co_await std::move(merged);
    KivTask<> flown = ParticleHelper::PlayFlyText(client, PositionOf(view->EG_FlyPosRect()), ESFensShuJiSuanSystem::ScorePosition(*line),
                                                  step.add, FormatKey(step.type), step.type == TigerRewardType::Money);
    co_await std::move(flown);
    KivTask<> counted = ScrollWithEase(self, step.type, step.target - step.add, step.target, CountSeconds);
    co_await std::move(counted);
}

KivTask<> UIGameOverSystem::MulClaimReward(Ref<UIGameOver> self, TigerBonusStep step) {
    ESFensShuJiSuan* line = Line(*self, step.type);
    Ref<EntityScene> client = ClientOf(*self);
    if (line == nullptr || !client || step.reel < 0 || static_cast<size_t>(step.reel) >= self->startPositions.size()) co_return;
    const Platform::Vec3 target = ESFensShuJiSuanSystem::ScorePosition(*line);
    KivTask<> flown = ParticleHelper::PlayFlyImage(client, PositionOf(self->startPositions[static_cast<size_t>(step.reel)]), target, step.image, true);
    co_await std::move(flown);
    ParticleHelper::PlayOnce(client, "LightEffect", target).Coroutine();
    KivTask<> counted = ScrollWithEase(self, step.type, step.target - step.add, step.target, CountSeconds);
    co_await std::move(counted);
}

KivTask<> UIGameOverSystem::FlyMerge(Ref<UIGameOver> self, bool duplicate, std::string image) {
    UIGameOverViewComponent* view = View(*self);
    Ref<EntityScene> client = ClientOf(*self);
    if (view == nullptr || !client || self->startPositions.size() < 3) co_return;
    const Platform::Vec3 end = PositionOf(view->EG_FlyPosRect());
    if (duplicate) {
        const auto& p1 = self->startPositions[static_cast<size_t>(self->result.index1)];
        const auto& p2 = self->startPositions[static_cast<size_t>(self->result.index2)];
        ParticleHelper::PlayFlyImage(client, PositionOf(p1), end, image, false).Coroutine();
        KivTask<> flown = ParticleHelper::PlayFlyImage(client, PositionOf(p2), end, image, false);
        co_await std::move(flown);
    } else {
        SetShown(view->EG_EffectRect(), true);
        ParticleHelper::PlayFlyImage(client, PositionOf(self->startPositions[0]), end, image, false).Coroutine();
        ParticleHelper::PlayFlyImage(client, PositionOf(self->startPositions[1]), end, image, false).Coroutine();
        KivTask<> flown = ParticleHelper::PlayFlyImage(client, PositionOf(self->startPositions[2]), end, image, false);
        co_await std::move(flown);
    }
    if (self->IsDisposed()) co_return;
    SetShown(view->EG_FlyPosRect(), true);
    CarFeedback::PlaySound(T().TbAudioConfig.GetMoneySound);
    co_await UIUtil::WaitUnscaled(UIGameOver::FlyShowMs);
    if (!self->IsDisposed()) SetShown(view->EG_FlyPosRect(), false);
}

KivTask<> UIGameOverSystem::ScrollWithEase(Ref<UIGameOver> self, TigerRewardType type, double from, double target, float duration) {
    CarFeedback::PlaySound(T().TbAudioConfig.GetMoneySound);
    ESFensShuJiSuan* line = Line(*self, type);
    if (line == nullptr) co_return;
    if (type == TigerRewardType::Money) {
        KivTask<> counted = ESFensShuJiSuanSystem::CountTo(Ref<ESFensShuJiSuan>(*line), from, target, duration);
        co_await std::move(counted);
    } else {
        KivTask<> counted = ESFensShuJiSuanSystem::CountTo(Ref<ESFensShuJiSuan>(*line), static_cast<int32_t>(from),
                                                           static_cast<int32_t>(target), duration);
        co_await std::move(counted);
    }
}

void UIGameOverSystem::StopRolling(UIGameOver& self) {
    self.rolling = false;
    Refresh(self);
    if (self.tigerAnim) self.tigerAnim->SetBool("Open", false);
    if (self.slotMachine) self.slotMachine->ResetBox();
    if (UIGameOverViewComponent* view = View(self)) SetShown(view->EG_EffectRect(), false);
}

} // namespace Quarvel

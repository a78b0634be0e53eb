// The chase result's slot spin: the spin, the pay of stopped reels at once, and its animations,
// which only show what was paid.
#include "escape/window/UIEscapeJieSuan.h"

#include "ads/ADSdkWrapper.h"
#include "ads/view/AdViewComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "cars/view/CarFeedback.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntitySceneHelper.h"
#include "core/KivQuit.h"
#include "core/LogPrinter.h"
#include "escape/EscapeTigerRules.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Tweens.h"
#include "tables/NumberUnitConversion.h"
#include "tables/Tables.h"
#include "ui/UIUtil.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/media/ParticleHelper.h"
#include "ui/widget/UIClickFeedback.h"

#include <algorithm>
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

Ref<EntityScene> ClientOf(const UIEscapeJieSuan& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    return client != nullptr ? Ref<EntityScene>(*client) : Ref<EntityScene>();
}

const char* FormatKey(TigerRewardType type) { return type == TigerRewardType::Money ? "字体格式/金币" : "字体格式/赛币"; }

std::string AddText(const TigerBonusStep& step) {
    return step.type == TigerRewardType::Money ? NumberUnitConversion::ToUnit(step.add, 1000, 3)
                                               : std::to_string(static_cast<int64_t>(step.add));
}

bool Live(const Ref<UIEscapeJieSuan>& self, uint64_t showing) { return !self->IsDisposed() && self->showing == showing; }

ESEscapeScoreItem* Line(UIEscapeJieSuan& self, TigerRewardType type) {
    UIEscapeJieSuanViewComponent* view = UIEscapeJieSuanSystem::View(self);
    if (view == nullptr) return nullptr;
    if (type == TigerRewardType::SaiBi) return view->ES_EscapeFinish();
    if (type == TigerRewardType::Money) return view->ES_EscapeReward();
    return nullptr;
}

} // namespace

void UIEscapeJieSuanSystem::OnSpin(UIEscapeJieSuan& self) {
    if (self.next || self.rolling) return;
    UIClickFeedback::VibrateAndSound();
    Spin(self);
}

void UIEscapeJieSuanSystem::OnAdSpin(UIEscapeJieSuan& self) {
    if (self.next || self.rolling) return;
    UIClickFeedback::VibrateAndSound();
    AdViewComponent* ads = AdViewComponentSystem::Current();
    if (ads == nullptr) return;
    Ref<UIEscapeJieSuan> window(self);
    const uint64_t showing = self.showing;
    AdViewComponentSystem::ShowRewarded(*ads, T().TbAdEventConfig.TigerMachineAd2Reward, [window, showing] {
        if (Live(window, showing) && !window->next) AdSpin(*window);
    }, nullptr, true);
}

void UIEscapeJieSuanSystem::Spin(UIEscapeJieSuan& self) {
    if (self.rolling) return;
    ExecuteSpin(Ref<UIEscapeJieSuan>(self), false).Coroutine();
}

void UIEscapeJieSuanSystem::AdSpin(UIEscapeJieSuan& self) {
    if (self.rolling) return;
    ExecuteSpin(Ref<UIEscapeJieSuan>(self), true).Coroutine();
}

KivTask<> UIEscapeJieSuanSystem::ExecuteSpin(Ref<UIEscapeJieSuan> self, bool isAdSpin) {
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

KivTask<> UIEscapeJieSuanSystem::Rolling(Ref<UIEscapeJieSuan> self) {
    self->rolling = true;
    Refresh(*self);
    if (self->tigerAnim) self->tigerAnim->SetBool("Open", true);
    if (UIEscapeJieSuanViewComponent* view = View(*self)) SetShown(view->EG_EffectRect(), false);
    co_await UIUtil::WaitUnscaled(UIEscapeJieSuan::OpenDelayMs);
}

// Up and down only, fading out on an out-quart clock; it ends where it started.
void UIEscapeJieSuanSystem::StartShake(UIEscapeJieSuan& self) {
    UIEscapeJieSuanViewComponent* view = View(self);
    Platform::RectTransform* frame = view != nullptr ? view->EG_LaoHuJiRect() : nullptr;
    if (frame == nullptr) return;
    Platform::Node* node = &frame->GetNode();
    Platform::Tweens::KillAll(node, false);
    const Platform::Vec3 origin = node->LocalPosition();
    auto offsets = std::make_shared<std::vector<float>>();
    Platform::Random random(static_cast<uint32_t>(self.showing * 7919u + static_cast<uint64_t>(self.adRollCount + 2)));
    for (int i = 0; i <= static_cast<int>(ShakeSeconds * ShakeVibrato); ++i) offsets->push_back(random.RangeFloatIncl(-1, 1));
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

std::optional<TigerResult> UIEscapeJieSuanSystem::DrawResults(bool isAdSpin) {
    return isAdSpin ? TigerMachineHelper::GetTigerAdResult(true) : TigerMachineHelper::GetTigerResult(false, true);
}

void UIEscapeJieSuanSystem::ExecuteSpinInternal(UIEscapeJieSuan& self, bool isAdSpin) {
    if (AudioPlayerViewComponent* player = AudioPlayerViewComponent::Instance)
        AudioPlayerViewComponentSystem::PlayLoopSound(Ref<AudioPlayerViewComponent>(*player), T().TbAudioConfig.TigerMachineSound, false).Coroutine();
    const std::optional<TigerResult> results = DrawResults(isAdSpin);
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
        if (!Live(window, showing)) return;
        if (isAdSpin) ++window->adRollCount;
        else window->hasRoll = true;
        ClaimReward(window, stopped).Coroutine();
    }, results);
    if (isAdSpin) ADSdkWrapper::TrackCustomEvent(T().TbDesignEventConfig.TigerMachineAd2);
}

void UIEscapeJieSuanSystem::PayBonus(UIEscapeJieSuan& self, const TigerBonus& bonus) {
    const int64_t gems = static_cast<int64_t>(bonus.after.saiBi) - self.finishSaiBi;
    const double money = bonus.after.money - self.money;
    self.finishSaiBi = bonus.after.saiBi;
    self.money = bonus.after.money;
    if (bonus.freeSpin) NoneClaimReward(self);
    EntityScene* scene = self.data ? EntitySceneHelper::DomainScene(*self.data) : nullptr;
    if (scene == nullptr) return;
    if (gems > 0) NumericHelper::AddCurrency(*scene, CurrencyInfo{CurrencyType::Gem, 0, static_cast<int32_t>(gems)});
    if (money > 0) NumericHelper::AddCurrency(*scene, CurrencyInfo{CurrencyType::Money, money, 0});
}

KivTask<> UIEscapeJieSuanSystem::ClaimReward(Ref<UIEscapeJieSuan> self, TigerResult results) {
    const uint64_t showing = self->showing;
    // Whatever the claim does, the spin ends here and the buttons come back.
    try {
        EntityScene* scene = self->data ? EntitySceneHelper::DomainScene(*self->data) : nullptr;
        const double income = scene != nullptr ? NumericHelper::GetPerSecondIncome(*scene) : 0;
        TigerBonus bonus = EscapeTigerRules::Decide(TigerMachineHelper::GetTigerMachines(), results, {self->finishSaiBi, 0, self->money}, income);
        self->result = bonus.result;
        PayBonus(*self, bonus);
        KivTask<> shown = ClaimSteps(self, std::move(bonus));
        co_await std::move(shown);
    } catch (...) {
        if (KivQuit::IsCancelled(std::current_exception())) throw;
        try {
            std::rethrow_exception(std::current_exception());
        } catch (const std::exception& e) {
            LogPrinter::Error(std::string("the chase slot claim stopped: ") + e.what());
        } catch (...) {
            LogPrinter::Error("the chase slot claim stopped");
        }
    }
    if (Live(self, showing)) StopRolling(*self);
}

KivTask<> UIEscapeJieSuanSystem::ClaimSteps(Ref<UIEscapeJieSuan> self, TigerBonus bonus) {
    if (!bonus.waits) co_return;
    co_await UIUtil::WaitUnscaled(TigerBonusRules::ClaimDelayMs);
    if (bonus.threeSameEffect)
        if (UIEscapeJieSuanViewComponent* view = View(*self)) SetShown(view->EG_EffectRect(), true);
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

KivTask<> UIEscapeJieSuanSystem::ClaimReward(Ref<UIEscapeJieSuan> self, TigerBonusStep step) {
    UIEscapeJieSuanViewComponent* view = View(*self);
    ESEscapeScoreItem* line = Line(*self, step.type);
    Ref<EntityScene> client = ClientOf(*self);
    if (view == nullptr || line == nullptr || !client) co_return;
    if (ESTextWithShadow* text = view->ES_RewardText()) ESTextWithShadowSystem::SetTextL10N(*text, FormatKey(step.type), {AddText(step)});
    KivTask<> merged = FlyMerge(self, step.duplicate, step.image);
    co_await std::move(merged);
    KivTask<> flown = ParticleHelper::PlayFlyText(client, PositionOf(view->EG_FlyPosRect()), ESEscapeScoreItemSystem::SaiBiPosition(*line),
                                                  step.add, FormatKey(step.type), step.type == TigerRewardType::Money);
    co_await std::move(flown);
    KivTask<> counted = ScrollWithEase(self, step.type, step.target - step.add, step.target, CountSeconds);
    co_await std::move(counted);
}

KivTask<> UIEscapeJieSuanSystem::MulClaimReward(Ref<UIEscapeJieSuan> self, TigerBonusStep step) {
    ESEscapeScoreItem* line = Line(*self, step.type);
    Ref<EntityScene> client = ClientOf(*self);
    if (line == nullptr || !client || step.reel < 0 || static_cast<size_t>(step.reel) >= self->startPositions.size()) co_return;
    const Platform::Vec3 target = ESEscapeScoreItemSystem::SaiBiPosition(*line);
    KivTask<> flown = ParticleHelper::PlayFlyImage(client, PositionOf(self->startPositions[static_cast<size_t>(step.reel)]), target, step.image, true);
    co_await std::move(flown);
    ParticleHelper::PlayOnce(client, "LightEffect", target).Coroutine();
    KivTask<> counted = ScrollWithEase(self, step.type, step.target - step.add, step.target, CountSeconds);
    co_await std::move(counted);
}

KivTask<> UIEscapeJieSuanSystem::FlyMerge(Ref<UIEscapeJieSuan> self, bool duplicate, std::string image) {
    UIEscapeJieSuanViewComponent* view = View(*self);
    Ref<EntityScene> client = ClientOf(*self);
    if (view == nullptr || !client || self->startPositions.size() < 3) co_return;
    const Platform::Vec3 end = PositionOf(view->EG_FlyPosRect());
    if (duplicate) {
        const auto& p1 = self->startPositions[static_cast<size_t>(std::clamp(self->result.index1, 0, 2))];
        const auto& p2 = self->startPositions[static_cast<size_t>(std::clamp(self->result.index2, 0, 2))];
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
    co_await UIUtil::WaitUnscaled(UIEscapeJieSuan::FlyShowMs);
    if (!self->IsDisposed()) SetShown(view->EG_FlyPosRect(), false);
}

KivTask<> UIEscapeJieSuanSystem::ScrollWithEase(Ref<UIEscapeJieSuan> self, TigerRewardType type, double from, double target, float duration) {
    CarFeedback::PlaySound(T().TbAudioConfig.GetMoneySound);
    ESEscapeScoreItem* line = Line(*self, type);
    if (line == nullptr) co_return;
    if (type == TigerRewardType::Money) {
        KivTask<> counted = ESEscapeScoreItemSystem::MoneyCountTo(Ref<ESEscapeScoreItem>(*line), from, target, duration);
        co_await std::move(counted);
    } else {
        KivTask<> counted = ESEscapeScoreItemSystem::SaiBiCountTo(Ref<ESEscapeScoreItem>(*line), static_cast<int32_t>(from),
                                                                  static_cast<int32_t>(target), duration);
        co_await std::move(counted);
    }
}

void UIEscapeJieSuanSystem::StopRolling(UIEscapeJieSuan& self) {
    self.rolling = false;
    Refresh(self);
    if (self.tigerAnim) self.tigerAnim->SetBool("Open", false);
    if (self.slotMachine) self.slotMachine->ResetBox();
    if (UIEscapeJieSuanViewComponent* view = View(self)) SetShown(view->EG_EffectRect(), false);
}

} // namespace Quarvel

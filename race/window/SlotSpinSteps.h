/*
 * Runs a result window's slot spin from the opening of the machine to the end of the payout
 * animations. ExecuteSpin opens and shakes the machine and hands over to the window's
 * ExecuteSpinInternal; Claim has the bonus decided and paid, plays its steps in order and ends the
 * spin through StopRolling. The rolling flag, set at the opening and cleared at the end, blocks a
 * second spin. Where the code checks showing or IsDisposed after a wait, it is because the window
 * may have closed meanwhile.
 */
#pragma once
// The slot spin of a result window: the roll, the claim of a decided bonus and its animations,
// which only show what was paid. Included by the spin sources of the result windows only.
// A window hands in its parts: Window, System (View, Refresh, StartShake, ExecuteSpinInternal,
// StopRolling), Line and the line's target and counters.
#include "blocks/items/ItemHelper.h"
#include "cars/view/CarFeedback.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/KivQuit.h"
#include "core/KivTask.h"
#include "core/LogPrinter.h"
#include "core/Ref.h"
#include "guides/TigerMachineHelper.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/Tweens.h"
#include "race/result/TigerBonusRules.h"
#include "tables/NumberUnitConversion.h"
#include "tables/Tables.h"
#include "ui/UIUtil.h"
#include "ui/media/ParticleHelper.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/widget/GetBtnBinding.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quarvel::SlotSpin {

constexpr float ShakeSeconds = 4;
constexpr float ShakeStrengthY = 4;
constexpr int ShakeVibrato = 30;
constexpr float CountSeconds = 1;

using GetBtnBinding::SetShown;

inline Platform::Vec3 PositionOf(const Platform::Handle<Platform::Node>& node) { return node ? node->Position() : Platform::Vec3{}; }

inline Platform::Vec3 PositionOf(Platform::RectTransform* rect) { return rect != nullptr ? rect->GetNode().Position() : Platform::Vec3{}; }

// Gives an empty Ref when there is no client scene, which the callers test before they play
// anything.
inline Ref<EntityScene> ClientOf(const Entity& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    return client != nullptr ? Ref<EntityScene>(*client) : Ref<EntityScene>();
}

// A window without a line of the kind never asks for its key.
inline const char* FormatKey(TigerRewardType type) {
    switch (type) {
    case TigerRewardType::SaiBi: return "字体格式/赛币";
    case TigerRewardType::Score: return "字体格式/分数";
    case TigerRewardType::Money: return "字体格式/金币";
    default: return "";
    }
}

// Money is shortened with a unit; other kinds lose their fraction, so 12.9 becomes 12.
inline std::string AddText(const TigerBonusStep& step) {
    return step.type == TigerRewardType::Money ? NumberUnitConversion::ToUnit(step.add, 1000, 3)
                                               : std::to_string(static_cast<int64_t>(step.add));
}

// A window object can outlive one showing, so not being disposed is not enough: the number taken
// before the wait must still match.
template <class Window>
bool Live(const Ref<Window>& self, uint64_t showing) {
    return !self->IsDisposed() && self->showing == showing;
}

template <class Parts>
class Steps {
public:
    using Window = typename Parts::Window;
    using System = typename Parts::System;
    using Line = typename Parts::Line;

    // If the window is gone or shown anew once the machine has opened, nothing further is started.
    // On success this method leaves the rolling flag set, as the spin is still under way.
    static KivTask<> ExecuteSpin(Ref<Window> self, bool isAdSpin) {
        if (self->rolling) co_return;
        const uint64_t showing = self->showing;
        try {
            KivTask<> rolled = Rolling(self);
            co_await std::move(rolled);
            if (!Live(self, showing)) co_return;
            System::StartShake(*self);
            System::ExecuteSpinInternal(*self, isAdSpin);
        } catch (...) {
            // Cancellation passes straight through without touching the window. Other failures
            // first call StopRolling, as a rolling flag left set would block the next spin, and
            // then go on to the caller.
            if (KivQuit::IsCancelled(std::current_exception())) throw;
            if (Live(self, showing)) System::StopRolling(*self);
            throw;
        }
    }

    static KivTask<> Rolling(Ref<Window> self) {
        // Set before the first wait, so a second ExecuteSpin returns at once, and before Refresh,
        // so that it runs with the new state.
        self->rolling = true;
        System::Refresh(*self);
        if (self->tigerAnim) self->tigerAnim->SetBool("Open", true);
        if (auto* view = System::View(*self)) SetShown(view->EG_EffectRect(), false);
        co_await UIUtil::WaitUnscaled(Window::OpenDelayMs);
    }

    // Up and down only, fading out on an out-quart clock; it ends where it started.
    static void StartShake(Window& self, Platform::Random& random, bool completeRunning) {
        auto* view = System::View(self);
        Platform::RectTransform* frame = view != nullptr ? view->EG_LaoHuJiRect() : nullptr;
        if (frame == nullptr) return;
        Platform::Node* node = &frame->GetNode();
        // Killed before origin is read, so an older shake cannot go on moving the node against the
        // new one.
        Platform::Tweens::KillAll(node, completeRunning);
        const Platform::Vec3 origin = node->LocalPosition();
        // Shared pointers keep the samples and the progress alive, as the tween's lambdas run
        // after this method has returned.
        auto offsets = std::make_shared<std::vector<float>>();
        // Both ends count, so 4 seconds at 30 a second give 121 samples.
        for (int i = 0; i <= static_cast<int>(ShakeSeconds * ShakeVibrato); ++i) offsets->push_back(random.RangeFloatIncl(-1, 1));
        auto progress = std::make_shared<float>(0);
        Platform::Handle<Platform::Node> held(node);
        Platform::Tweens::To<float>([progress] { return *progress; },
                                    [progress, offsets, held, origin](float t) {
                                        *progress = t;
                                        if (!held) return;
                                        // At t = 0.5 this picks sample 60 of 0 to 120, and the
                                        // swing is at most 4 * 0.5 = 2 units. The min keeps the
                                        // index in range should t pass 1.
                                        const size_t at = std::min(offsets->size() - 1, static_cast<size_t>(t * (offsets->size() - 1)));
                                        const float y = ShakeStrengthY * (1 - t) * (*offsets)[at];
                                        held->SetLocalPosition({origin.x, origin.y + (t >= 1 ? 0 : y), origin.z});
                                    },
                                    1, ShakeSeconds)
            .SetEase(Platform::Ease::OutQuart)
            .SetLink(node);
    }

    // Decides and pays stopped reels (decideAndPay), then shows them; whatever the claim does,
    // the spin ends here and the buttons come back. failure names the claim in the log.
    static KivTask<> Claim(Ref<Window> self, std::function<TigerBonus(Window&)> decideAndPay, std::string failure) {
        const uint64_t showing = self->showing;
        try {
            // Runs before any wait, so the decision and the payment are done before the window can
            // close or an animation can fail.
            TigerBonus bonus = decideAndPay(*self);
            KivTask<> shown = ClaimSteps(self, std::move(bonus));
            co_await std::move(shown);
        } catch (...) {
            if (KivQuit::IsCancelled(std::current_exception())) throw;
            try {
                // Thrown again just to reach its message. The error is logged and goes no further,
                // unlike in ExecuteSpin, so the StopRolling below is still reached.
                std::rethrow_exception(std::current_exception());
            } catch (const std::exception& e) {
                LogPrinter::Error(failure + ": " + e.what());
            } catch (...) {
                LogPrinter::Error(failure);
            }
        }
        // A later showing may have a spin of its own running, which this one must not end.
        if (Live(self, showing)) System::StopRolling(*self);
    }

    static KivTask<> ClaimSteps(Ref<Window> self, TigerBonus bonus) {
        // A bonus with nothing to show ends the spin without the delay.
        if (!bonus.waits) co_return;
        co_await UIUtil::WaitUnscaled(TigerBonusRules::ClaimDelayMs);
        if (bonus.threeSameEffect)
            if (auto* view = System::View(*self)) SetShown(view->EG_EffectRect(), true);
        for (const TigerBonusStep& step : bonus.steps) {
            if (self->IsDisposed()) co_return;
            if (step.kind == TigerBonusStepKind::SpinToThreeSame) {
                // Without a machine just this step is dropped; the claims after it still play.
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

    // Sets the amount's text, merges the reel images, flies the amount to the line and then counts
    // the line up, each part after the one before. It gives up before any animation if the view,
    // the line or the client scene is missing.
    static KivTask<> ClaimReward(Ref<Window> self, TigerBonusStep step) {
        auto* view = System::View(*self);
        Line* line = Parts::LineOf(*self, step.type);
        Ref<EntityScene> client = ClientOf(*self);
        if (view == nullptr || line == nullptr || !client) co_return;
        if (ESTextWithShadow* text = view->ES_RewardText()) ESTextWithShadowSystem::SetTextL10N(*text, FormatKey(step.type), {AddText(step)});
        KivTask<> merged = FlyMerge(self, step.duplicate, step.image);
        co_await std::move(merged);
        KivTask<> flown = ParticleHelper::PlayFlyText(client, PositionOf(view->EG_FlyPosRect()), Parts::Target(*line), step.add,
                                                      FormatKey(step.type), step.type == TigerRewardType::Money);
        co_await std::move(flown);
        // target is the total after the reward: with a target of 1500 and an add of 500 the line
        // counts from 1000 to 1500.
        KivTask<> counted = ScrollWithEase(self, step.type, step.target - step.add, step.target, CountSeconds);
        co_await std::move(counted);
    }

    // The image flies from one reel straight to the line, without the merge and the flying text. A
    // reel of -1 or past startPositions skips the whole step, counting included.
    static KivTask<> MulClaimReward(Ref<Window> self, TigerBonusStep step) {
        Line* line = Parts::LineOf(*self, step.type);
        Ref<EntityScene> client = ClientOf(*self);
        if (line == nullptr || !client || step.reel < 0 || static_cast<size_t>(step.reel) >= self->startPositions.size()) co_return;
        const Platform::Vec3 target = Parts::Target(*line);
        KivTask<> flown =
            ParticleHelper::PlayFlyImage(client, PositionOf(self->startPositions[static_cast<size_t>(step.reel)]), target, step.image, true);
        co_await std::move(flown);
        // Not awaited, so the light effect and the counting run together.
        ParticleHelper::PlayOnce(client, "LightEffect", target).Coroutine();
        KivTask<> counted = ScrollWithEase(self, step.type, step.target - step.add, step.target, CountSeconds);
        co_await std::move(counted);
    }

    // With fewer than three start positions it returns without a flight or a pause, and
    // ClaimReward goes on to the flying text.
    static KivTask<> FlyMerge(Ref<Window> self, bool duplicate, std::string image) {
        auto* view = System::View(*self);
        Ref<EntityScene> client = ClientOf(*self);
        if (view == nullptr || !client || self->startPositions.size() < 3) co_return;
        const Platform::Vec3 end = PositionOf(view->EG_FlyPosRect());
        if (duplicate) {
            // Clamping keeps both indexes inside the three positions checked above: -1 becomes 0
            // and 3 becomes 2.
            const auto& p1 = self->startPositions[static_cast<size_t>(std::clamp(self->result.index1, 0, 2))];
            const auto& p2 = self->startPositions[static_cast<size_t>(std::clamp(self->result.index2, 0, 2))];
            ParticleHelper::PlayFlyImage(client, PositionOf(p1), end, image, false).Coroutine();
            // The first flight is started without waiting and just this one is awaited, so the two
            // are under way together.
            KivTask<> flown = ParticleHelper::PlayFlyImage(client, PositionOf(p2), end, image, false);
            co_await std::move(flown);
        } else {
            SetShown(view->EG_EffectRect(), true);
            ParticleHelper::PlayFlyImage(client, PositionOf(self->startPositions[0]), end, image, false).Coroutine();
            ParticleHelper::PlayFlyImage(client, PositionOf(self->startPositions[1]), end, image, false).Coroutine();
            KivTask<> flown = ParticleHelper::PlayFlyImage(client, PositionOf(self->startPositions[2]), end, image, false);
            co_await std::move(flown);
        }
        // The window may have been disposed during the flight, and view belongs to it.
        if (self->IsDisposed()) co_return;
        SetShown(view->EG_FlyPosRect(), true);
        CarFeedback::PlaySound(ItemHelper::LoadedTables().TbAudioConfig.GetMoneySound);
        co_await UIUtil::WaitUnscaled(Window::FlyShowMs);
        if (!self->IsDisposed()) SetShown(view->EG_FlyPosRect(), false);
    }

    // Plays the sound and returns when the counting ends. Money is counted with its fraction
    // passed on, while other kinds are cut to int32 first, so 99.7 becomes 99.
    static KivTask<> ScrollWithEase(Ref<Window> self, TigerRewardType type, double from, double target, float duration) {
        CarFeedback::PlaySound(ItemHelper::LoadedTables().TbAudioConfig.GetMoneySound);
        Line* line = Parts::LineOf(*self, type);
        if (line == nullptr) co_return;
        if (type == TigerRewardType::Money) {
            KivTask<> counted = Parts::CountMoney(Ref<Line>(*line), from, target, duration);
            co_await std::move(counted);
        } else {
            KivTask<> counted = Parts::CountWhole(Ref<Line>(*line), static_cast<int32_t>(from), static_cast<int32_t>(target), duration);
            co_await std::move(counted);
        }
    }

    static void StopRolling(Window& self) {
        // Cleared before Refresh, the mirror of Rolling, so the refresh already sees the spin as
        // ended.
        self.rolling = false;
        System::Refresh(self);
        if (self.tigerAnim) self.tigerAnim->SetBool("Open", false);
        if (self.slotMachine) self.slotMachine->ResetBox();
        if (auto* view = System::View(self)) SetShown(view->EG_EffectRect(), false);
    }
};

} // namespace Quarvel::SlotSpin

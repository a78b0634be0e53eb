/*
 * Writes and animates the numbers of one result counter. Race coins and money share the E_SaiBi
 * label and therefore one tween slot, while the score has its own label and slot and can count
 * alongside them. Each count replaces the tween in its slot and then waits out the duration
 * separately, so the returned task does not depend on the tween finishing.
 */
#include "escape/window/ESEscapeScoreItem.h"

#include "core/NumberFormat.h"
#include "platform/Node.h"
#include "platform/Tweens.h"
#include "tables/NumberUnitConversion.h"
#include "ui/RichTextHelper.h"
#include "ui/UIUtil.h"

#include <cmath>
#include <memory>
#include <string>
#include <type_traits>

namespace Quarvel {

namespace {

constexpr const char* SaiBiKey = "字体格式/赛币";
constexpr const char* MoneyKey = "字体格式/金币";

// The cast drops any fraction of a millisecond: 1.5 s gives 1500, 0.0625 s gives 62.
int64_t Milliseconds(float seconds) { return static_cast<int64_t>(seconds * 1000.0f); }

void SetAmount(ESEscapeScoreItem& self, const char* key, double value) {
    auto* view = ESEscapeScoreItemSystem::View(self);
    if (view == nullptr) return;
    // The plus sign is added whatever the value, so a count starting at zero carries it from the
    // first step.
    std::string amount = "+";
    amount += NumberUnitConversion::ToUnit(value, 1000, 3);
    RichTextHelper::SetTextL10N(view->E_SaiBiText(), key, {amount});
}

// Counts on the E_SaiBi label, writing each step through `show`.
template <class V>
Platform::Tween Count(ESEscapeScoreItem& self, V from, V to, float duration, void (*show)(ESEscapeScoreItem&, double)) {
    auto* view = ESEscapeScoreItemSystem::View(self);
    Platform::TextLabel* label = view != nullptr ? view->E_SaiBiText() : nullptr;
    if (label == nullptr) return {};
    Ref<ESEscapeScoreItem> held(self);
    // The getter and setter both outlive this call, so they share the running value on the heap; a
    // local variable would be gone by the first step.
    auto value = std::make_shared<double>(static_cast<double>(from));
    return Platform::Tweens::To<double>([value] { return *value; },
                                        [value, held, show](double v) {
                                            *value = v;
                                            // The tween runs in double even for whole amounts.
                                            // Race coins at 3.7 are passed on as 3, money at 3.7
                                            // stays 3.7.
                                            const double shown = std::is_integral_v<V> ? std::trunc(v) : v;
                                            if (!held->IsDisposed()) show(*held, shown);
                                        },
                                        static_cast<double>(to), duration)
        .SetEase(Platform::Ease::OutQuad)
        .SetLink(label);
}

} // namespace

void ESEscapeScoreItemSystem::SetScoreText(ESEscapeScoreItem& self, double value) {
    auto* view = View(self);
    if (auto* label = view != nullptr ? view->E_ScoreText() : nullptr) label->SetText(NumberFormat::ToText(value));
}

void ESEscapeScoreItemSystem::SetSaiBiText(ESEscapeScoreItem& self, double value) { SetAmount(self, SaiBiKey, value); }

void ESEscapeScoreItemSystem::SetMoneyText(ESEscapeScoreItem& self, double value) { SetAmount(self, MoneyKey, value); }

KivTask<> ESEscapeScoreItemSystem::SaiBiCountTo(Ref<ESEscapeScoreItem> self, int32_t from, int32_t to, float duration) {
    // Without the kill, the old count would go on writing the same label between the steps of the
    // new one.
    self->tween.Kill();
    self->tween = Count<int32_t>(*self, from, to, duration, &SetSaiBiText);
    co_await UIUtil::WaitUnscaled(Milliseconds(duration));
}

KivTask<> ESEscapeScoreItemSystem::MoneyCountTo(Ref<ESEscapeScoreItem> self, double from, double to, float duration) {
    // This is the slot SaiBiCountTo uses too, so starting either count ends the other.
    self->tween.Kill();
    self->tween = Count<double>(*self, from, to, duration, &SetMoneyText);
    co_await UIUtil::WaitUnscaled(Milliseconds(duration));
}

KivTask<> ESEscapeScoreItemSystem::ScoreCountTo(Ref<ESEscapeScoreItem> self, int32_t from, int32_t to, float duration) {
    auto* view = View(*self);
    if (auto* label = view != nullptr ? view->E_ScoreText() : nullptr) {
        self->scoreTween.Kill();
        self->scoreTween = Platform::Tweens::DoCounter(label, from, to, duration).SetLink(label);
    }
    // Outside the check on the label, so a caller chaining counts keeps its timing even when there
    // is nothing to animate.
    co_await UIUtil::WaitUnscaled(Milliseconds(duration));
}

Platform::Vec3 ESEscapeScoreItemSystem::SaiBiPosition(ESEscapeScoreItem& self) {
    auto* view = View(self);
    auto* label = view != nullptr ? view->E_SaiBiText() : nullptr;
    // A missing label gives the zero vector, which a caller cannot tell from a label at the
    // origin.
    return label != nullptr ? label->GetNode().Position() : Platform::Vec3{};
}

} // namespace Quarvel

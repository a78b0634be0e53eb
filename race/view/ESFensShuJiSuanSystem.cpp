/*
 * Writes the texts of one result line, either at once or as a running count. Both SetIconText
 * forms go through SetLine, which shows the caption; SetText hides it and SetMoney leaves it as it
 * is. Both CountTo forms keep their tween in the entity, so that a later count can kill it, and
 * they complete by waiting out the duration, not by asking the tween.
 */
#include "race/view/ESFensShuJiSuan.h"

#include "core/NumberFormat.h"
#include "platform/Node.h"
#include "platform/Tweens.h"
#include "race/result/GameOverScore.h"
#include "tables/NumberUnitConversion.h"
#include "ui/RichTextHelper.h"
#include "ui/UIUtil.h"

#include <memory>

namespace Quarvel {

namespace {

constexpr const char* ScoreKey = "字体格式/分数";

void ShowCaption(ESFensShuJiSuanViewComponent& view, bool show) {
    if (auto* name = view.E_NameText()) name->GetNode().SetActive(show);
    if (auto* frequency = view.E_FrequencyText()) frequency->GetNode().SetActive(show);
}

void SetLine(ESFensShuJiSuan& self, const std::string& frequency, double score) {
    auto* view = ESFensShuJiSuanSystem::View(self);
    if (view == nullptr) return;
    ShowCaption(*view, true);
    if (auto* label = view->E_FrequencyText()) label->SetText(frequency);
    RichTextHelper::SetTextL10N(view->E_ScoreText(), ScoreKey, {NumberFormat::ToText(score)});
}

// The cast drops any part of a millisecond: 0.25 gives 250 and 0.0004 gives 0.
int64_t Milliseconds(float seconds) { return static_cast<int64_t>(seconds * 1000.0f); }

} // namespace

void ESFensShuJiSuanSystem::SetIconText(ESFensShuJiSuan& self, int32_t count, double score) {
    std::string frequency = "x";
    frequency += std::to_string(count); // appended: g++ 12 warns falsely on "x" + a temporary
    SetLine(self, frequency, score);
}

void ESFensShuJiSuanSystem::SetIconText(ESFensShuJiSuan& self, float seconds, double score) {
    SetLine(self, GameOverScoreRules::FormatTime(seconds), score);
}

void ESFensShuJiSuanSystem::SetText(ESFensShuJiSuan& self, double value) {
    auto* view = View(self);
    if (view == nullptr) return;
    ShowCaption(*view, false);
    if (auto* label = view->E_ScoreText()) label->SetText(NumberFormat::ToText(value));
}

void ESFensShuJiSuanSystem::SetMoney(ESFensShuJiSuan& self, double money) {
    auto* view = View(self);
    if (auto* label = view != nullptr ? view->E_ScoreText() : nullptr) label->SetText(NumberUnitConversion::ToUnit(money, 1000, 3));
}

KivTask<> ESFensShuJiSuanSystem::CountTo(Ref<ESFensShuJiSuan> self, int32_t from, int32_t to, float duration) {
    auto* view = View(*self);
    if (auto* label = view != nullptr ? view->E_ScoreText() : nullptr) {
        self->tween.Kill();
        self->tween = Platform::Tweens::DoCounter(label, from, to, duration).SetLink(label);
    }
    // Outside the label test, so the caller waits equally long when there is nothing to animate.
    co_await UIUtil::WaitUnscaled(Milliseconds(duration));
}

KivTask<> ESFensShuJiSuanSystem::CountTo(Ref<ESFensShuJiSuan> self, double from, double to, float duration) {
    // Killed before the label is looked up, so an old count stops even when no label can show the
    // new one.
    self->tween.Kill();
    auto* view = View(*self);
    if (auto* label = view != nullptr ? view->E_ScoreText() : nullptr) {
        Platform::Handle<Platform::TextLabel> held(label);
        // On the heap and shared, because the getter and setter are called after this block has
        // ended. The label is held by Handle for the same reason and tested before each write.
        auto value = std::make_shared<double>(from);
        self->tween = Platform::Tweens::To<double>([value] { return *value; },
                                                   [value, held](double v) {
                                                       *value = v;
                                                       if (held) held->SetText(NumberUnitConversion::ToUnit(v, 1000, 3));
                                                   },
                                                   to, duration)
                          .SetEase(Platform::Ease::OutQuad)
                          .SetLink(label);
    }
    co_await UIUtil::WaitUnscaled(Milliseconds(duration));
}

// Without a view or label the result is a default Vec3, so callers can't tell that case from a
// label at that position.
Platform::Vec3 ESFensShuJiSuanSystem::ScorePosition(ESFensShuJiSuan& self) {
    auto* view = View(self);
    auto* label = view != nullptr ? view->E_ScoreText() : nullptr;
    return label != nullptr ? label->GetNode().Position() : Platform::Vec3{};
}

} // namespace Quarvel

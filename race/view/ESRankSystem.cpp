/*
 * Writes a leaderboard row's labels and plays the change after a race. Refresh writes the current
 * values, SetOldValue puts back the place and score from before the race, and PlayChange animates
 * to the current ones; it reveals the gain text that Refresh wrote, so Refresh has to come first.
 * The texts pass through the row's one buffer, so each is handed to its labels before the next is
 * built.
 */
#include "race/view/ESRank.h"

#include "core/StringFormat.h"
#include "platform/Node.h"
#include "platform/Tweens.h"
#include "tables/L10NHelper.h"
#include "tables/rows/RaceRows.h"
#include "ui/UIUtil.h"

#include <span>

namespace Quarvel {

namespace {

constexpr const char* ScoreKey = "字体格式/分数";

void SetAlpha(Platform::TextLabel* label, float alpha) {
    if (label != nullptr) label->color.a = alpha;
}

void SetShown(Platform::Node* node, bool shown) {
    if (node != nullptr && node->ActiveSelf() != shown) node->SetActive(shown);
}

void SetNumber(ESRank& self, Platform::TextLabel* text, Platform::TextLabel* shadow, int64_t value) {
    self.text.clear();
    self.text.append(std::to_string(value));
    ESRankSystem::SetText(text, shadow, self.text);
}

} // namespace

void ESRankSystem::SetText(Platform::TextLabel* text, Platform::TextLabel* shadow, const std::string& value) {
    if (text != nullptr) text->SetText(value);
    if (shadow != nullptr) shadow->SetText(value);
}

KivTask<> ESRankSystem::ShowWindowAsync(ESRank& self, Entity*) {
    Refresh(self);
    return ESWidgetHelper::Done();
}

void ESRankSystem::SetScore(ESRank& self, int64_t score) {
    ESRankViewComponent* view = View(self);
    if (view == nullptr) return;
    const FormatArg arg(score);
    L10NHelper::GetValueParamInto(self.text, ScoreKey, std::span<const FormatArg>(&arg, 1));
    SetText(view->ES_ScoreText(), view->ES_ScoreShadow(), self.text);
}

void ESRankSystem::Refresh(ESRank& self) {
    ESRankViewComponent* view = View(self);
    if (view == nullptr || !self.data) return;
    const Rank& rank = *self.data;
    const bool player = RankSystem::IsPlayer(rank);
    SetNumber(self, view->ES_PaiMingText(), view->ES_PaiMingShadow(), rank.rank);
    L10NHelper::GetValueParamInto(self.text, rank.DocData().Name, {});
    SetText(view->ES_NameText(), view->ES_NameShadow(), self.text);
    SetScore(self, rank.score);
    if (auto* bg = view->E_PlayerBgImage()) SetShown(&bg->GetNode(), player);
    if (auto* mark = view->E_PlayerImage()) SetShown(&mark->GetNode(), player);
    // The gain is shown for the player alone and only when above 0, but its text is written either
    // way.
    SetShown(view->ES_PlayerAdd(), player && rank.curAddScore > 0);
    self.text.clear();
    self.text.push_back('+');
    self.text.append(std::to_string(rank.curAddScore));
    SetText(view->ES_PlayerAddText(), view->ES_PlayerAddShadow(), self.text);
}

void ESRankSystem::SetOldValue(ESRank& self) {
    ESRankViewComponent* view = View(self);
    if (view == nullptr || !self.data) return;
    SetNumber(self, view->ES_PaiMingText(), view->ES_PaiMingShadow(), self.data->oldRank);
    // A score of 1200 with a gain of 200 gives 1000. The cast comes before the subtraction, so it
    // is done in 64 bits.
    SetScore(self, static_cast<int64_t>(self.data->score) - self.data->curAddScore);
    SetShown(view->ES_PlayerAdd(), false);
}

// From the start, the gain rises over 0 to 1 s, the score counts from 0.5 to 1.5 s, the gain is
// put away at 1 s and the new place is written at 1.5 s.
KivTask<> ESRankSystem::PlayChange(Ref<ESRank> self) {
    ESRankViewComponent* view = View(*self);
    Platform::Node* node = view != nullptr ? view->ES_PlayerAdd() : nullptr;
    if (node == nullptr || !self->data) co_return;
    // The view, node and labels belong to this life of the row, so after each wait the id must be
    // unchanged before they are touched.
    const int64_t instance = self->InstanceId();
    const Platform::Vec3 origin = node->Position();
    SetShown(node, true);
    self->rise.Kill();
    self->rise = Platform::Tweens::DoMove(node, {origin.x, origin.y + ESRank::RiseHeight, origin.z}, ESRank::RiseSeconds).SetLink(node);
    // The 0.5 s delay and 0.5 s fade end together with the rise.
    for (Platform::TextLabel* label : {view->ES_PlayerAddText(), view->ES_PlayerAddShadow()})
        if (label != nullptr) Platform::Tweens::DoFade(label, 0, 0.5f).SetDelay(0.5f).SetLink(label);
    co_await UIUtil::WaitUnscaled(ESRank::StepMs);
    if (self->InstanceId() != instance) co_return;
    const int32_t to = self->data->score;
    // Set before the tween is made, because its getter reads shownScore as the start of the count.
    self->shownScore = static_cast<int64_t>(to) - self->data->curAddScore;
    // The count ends with the row (its destroy kills it), so the closures hold the row plainly
    // and stay small enough to allocate nothing.
    ESRank* row = self.get();
    self->count.Kill();
    self->count = Platform::Tweens::To<int64_t>([row] { return row->shownScore; },
                                                [row](int64_t v) {
                                                    row->shownScore = v;
                                                    SetScore(*row, v);
                                                },
                                                to, 1)
                      .SetEase(Platform::Ease::OutQuad)
                      .OnComplete([row, to] { SetScore(*row, to); })
                      .SetLink(node);
    co_await UIUtil::WaitUnscaled(ESRank::StepMs);
    if (self->InstanceId() != instance) co_return;
    // The rise is stopped before the position is restored, or it could move the node again.
    // Position and alpha go back so that the next run starts from an opaque label at its origin.
    self->rise.Kill();
    node->SetPosition(origin);
    SetAlpha(view->ES_PlayerAddText(), 1);
    SetAlpha(view->ES_PlayerAddShadow(), 1);
    SetShown(node, false);
    co_await UIUtil::WaitUnscaled(ESRank::StepMs);
    if (self->InstanceId() != instance) co_return;
    SetNumber(*self, view->ES_PaiMingText(), view->ES_PaiMingShadow(), self->data->rank);
}

void ESRankSystem::ESRankDestroySystem::Destroy(ESRank& self) {
    // The tweens go first: the count's closures hold a plain pointer to this row.
    self.rise.Kill();
    self.count.Kill();
    // Podium rows have no sceneObject and skip this, as does a row whose pool is already disposed.
    if (self.sceneObject && self.pool && !self.pool->IsDisposed()) SceneObjectPoolContainerSystem::Recycle(*self.pool, self.sceneObject.Get());
    self.sceneObject = {};
    self.pool = {};
    self.data = {};
}

} // namespace Quarvel

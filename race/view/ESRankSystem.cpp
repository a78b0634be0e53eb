#include "race/view/ESRank.h"

#include "platform/Node.h"
#include "platform/Tweens.h"
#include "tables/L10NHelper.h"
#include "tables/rows/RaceRows.h"
#include "ui/UIUtil.h"
#include "ui/assets/SceneObjectPoolContainer.h"

#include <memory>
#include <string>

namespace Quarvel {

namespace {

constexpr const char* ScoreKey = "字体格式/分数";

void SetAlpha(Platform::TextLabel* label, float alpha) {
    if (label != nullptr) label->color.a = alpha;
}

} // namespace

KivTask<> ESRankSystem::ShowWindowAsync(ESRank& self, Entity*) {
    Refresh(self);
    return ESWidgetHelper::Done();
}

void ESRankSystem::SetScore(ESRank& self, int64_t score) {
    ESRankViewComponent* view = View(self);
    if (ESTextWithShadow* text = view != nullptr ? view->ES_Score() : nullptr) ESTextWithShadowSystem::SetTextL10N(*text, ScoreKey, {score});
}

void ESRankSystem::Refresh(ESRank& self) {
    ESRankViewComponent* view = View(self);
    if (view == nullptr || !self.data) return;
    const Rank& rank = *self.data;
    const bool player = RankSystem::IsPlayer(rank);
    if (ESTextWithShadow* place = view->ES_PaiMing()) ESTextWithShadowSystem::SetText(*place, std::to_string(rank.rank));
    if (ESTextWithShadow* name = view->ES_Name()) ESTextWithShadowSystem::SetText(*name, L10NHelper::GetValue(rank.DocData().Name));
    SetScore(self, rank.score);
    if (auto* bg = view->E_PlayerBgImage()) bg->GetNode().SetActive(player);
    if (auto* mark = view->E_PlayerImage()) mark->GetNode().SetActive(player);
    if (ESTextWithShadow* add = view->ES_PlayerAdd()) {
        ESTextWithShadowSystem::SetActive(*add, player && rank.curAddScore > 0);
        std::string gain = "+";
        gain += std::to_string(rank.curAddScore); // appended: g++ 12 warns falsely on "+" + a temporary
        ESTextWithShadowSystem::SetText(*add, gain);
    }
}

void ESRankSystem::SetOldValue(ESRank& self) {
    ESRankViewComponent* view = View(self);
    if (view == nullptr || !self.data) return;
    if (ESTextWithShadow* place = view->ES_PaiMing()) ESTextWithShadowSystem::SetText(*place, std::to_string(self.data->oldRank));
    SetScore(self, static_cast<int64_t>(self.data->score) - self.data->curAddScore);
    if (ESTextWithShadow* add = view->ES_PlayerAdd()) ESTextWithShadowSystem::SetActive(*add, false);
}

KivTask<> ESRankSystem::PlayChange(Ref<ESRank> self) {
    ESRankViewComponent* view = View(*self);
    ESTextWithShadow* add = view != nullptr ? view->ES_PlayerAdd() : nullptr;
    ESTextWithShadowViewComponent* addView = add != nullptr ? ESTextWithShadowSystem::View(*add) : nullptr;
    if (addView == nullptr || !addView->uiTransform || !self->data) co_return;
    const int64_t instance = self->InstanceId();
    Platform::Node* node = addView->uiTransform.Get();
    const Platform::Vec3 origin = node->Position();
    ESTextWithShadowSystem::SetActive(*add, true);
    self->rise.Kill();
    self->rise = Platform::Tweens::DoMove(node, {origin.x, origin.y + ESRank::RiseHeight, origin.z}, ESRank::RiseSeconds).SetLink(node);
    for (Platform::TextLabel* label : {addView->E_TextText(), addView->E_OutlineShadowText()})
        if (label != nullptr) Platform::Tweens::DoFade(label, 0, 0.5f).SetDelay(0.5f).SetLink(label);
    co_await UIUtil::WaitUnscaled(ESRank::StepMs);
    if (self->InstanceId() != instance) co_return;
    const int32_t to = self->data->score;
    auto shown = std::make_shared<int64_t>(static_cast<int64_t>(to) - self->data->curAddScore);
    Ref<ESRank> row = self;
    self->count.Kill();
    self->count = Platform::Tweens::To<int64_t>([shown] { return *shown; },
                                                [shown, row](int64_t v) {
                                                    *shown = v;
                                                    if (!row->IsDisposed()) SetScore(*row, v);
                                                },
                                                to, 1)
                      .SetEase(Platform::Ease::OutQuad)
                      .OnComplete([row, to] {
                          if (!row->IsDisposed()) SetScore(*row, to);
                      })
                      .SetLink(node);
    co_await UIUtil::WaitUnscaled(ESRank::StepMs);
    if (self->InstanceId() != instance) co_return;
    self->rise.Kill();
    node->SetPosition(origin);
    SetAlpha(addView->E_TextText(), 1);
    SetAlpha(addView->E_OutlineShadowText(), 1);
    ESTextWithShadowSystem::SetActive(*add, false);
    co_await UIUtil::WaitUnscaled(ESRank::StepMs);
    if (self->InstanceId() != instance) co_return;
    if (ESTextWithShadow* place = view->ES_PaiMing()) ESTextWithShadowSystem::SetText(*place, std::to_string(self->data->rank));
}

void ESRankSystem::ESRankDestroySystem::Destroy(ESRank& self) {
    self.rise.Kill();
    self.count.Kill();
    if (self.sceneObject && self.pool && !self.pool->IsDisposed()) SceneObjectPoolContainerSystem::Recycle(*self.pool, self.sceneObject.Get());
    self.sceneObject = {};
    self.pool = {};
    self.data = {};
}

} // namespace Quarvel

/*
 * Fills a rank ladder tile from the step bound to it. ShowWindowAsync binds the step, writes its
 * icon and reward count and plays the reveal, while Refresh only turns the step's flags into shown
 * and hidden panels, so it does nothing until a step is bound. The icon loads on its own and is
 * checked against the tile again when it arrives.
 */
#include "race/view/ESRankItem.h"

#include "core/ClientSceneManagerComponent.h"
#include "platform/Node.h"
#include "platform/TweenAnimation.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"

#include <string>
#include <utility>

namespace Quarvel {

namespace {

void SetShown(Platform::Component* element, bool shown) {
    if (element != nullptr && element->GetNode().ActiveSelf() != shown) element->GetNode().SetActive(shown);
}

} // namespace

KivTask<> ESRankItemSystem::SetIcon(Ref<ESRankItem> self, Platform::Image* icon, std::string path) {
    EntityScene* scene = ClientSceneManagerComponentSystem::ClientScene(*self);
    if (scene == nullptr) co_return;
    Platform::Handle<Platform::Image> handle(icon);
    // Taken before the load, since the tile or the image may be gone by the time the sprite
    // arrives; either one drops the sprite.
    const int64_t instanceId = self->InstanceId();
    Platform::Sprite* sprite = co_await AssetManagementHelper::LoadAssetAsync<Platform::Sprite>(Ref<EntityScene>(*scene), self->Id, path, false);
    if (Platform::Image* image = handle.Get(); image != nullptr && self->InstanceId() == instanceId) image->sprite = sprite;
}

KivTask<> ESRankItemSystem::ShowWindowAsync(Ref<ESRankItem> self, Entity* context) {
    auto* step = dynamic_cast<RaceRank*>(context);
    if (step == nullptr) co_return;
    self->data = Ref<RaceRank>(*step);
    const Ref<RaceRank> hold(*step);
    const DocRaceRank& row = step->DocData();
    ESRankItemViewComponent* view = View(*self);
    if (view == nullptr) co_return;
    // The tile does not wait for its icon: an icon that cannot load costs only the icon.
    if (!row.IconTemplatePath.empty()) SetIcon(self, view->E_IconImage(), row.IconTemplatePath).Coroutine();
    if (!row.Rewards.empty())
        if (Platform::TextLabel* text = view->E_RewardTextText()) text->SetText(std::to_string(row.Rewards.front().Count));
    // playAnim sits on the step, not the tile, so another tile showing the same step does not
    // replay the reveal. A step not yet started leaves the flag unset and can still reveal later.
    if (!hold->playAnim && hold->isStarted) {
        Platform::Node* root = view->uiTransform.Get();
        if (auto* reveal = root != nullptr ? root->GetComponent<Platform::TweenAnimation>() : nullptr) reveal->DoRestart();
        hold->playAnim = true;
    }
}

void ESRankItemSystem::Refresh(ESRankItem& self) {
    ESRankItemViewComponent* view = View(self);
    if (!self.data || view == nullptr) return;
    const RaceRank& step = *self.data;
    // A step without rewards has nothing to collect: its grid is hidden and it shows as claimed,
    // whatever hasRewarded says.
    const bool rewards = !step.DocData().Rewards.empty();
    SetShown(view->E_Grid(), rewards);
    SetShown(view->EG_Miss(), !step.isCompleted);
    SetShown(view->EG_Collect(), step.isStarted && !step.hasRewarded && rewards);
    SetShown(view->EG_Claimed(), step.hasRewarded || !rewards);
    SetShown(view->E_DuiGouImage(), step.hasRewarded);
}

} // namespace Quarvel

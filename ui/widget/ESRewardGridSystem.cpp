/*
 * Fills a reward cell in sequence: the root is shown, the icon is awaited, then the amount is
 * written. Both coroutines note the cell's instance id before they suspend and compare it
 * afterwards, because the cell may be gone by the time the load ends.
 */
#include "ui/widget/ESRewardGrid.h"

#include "core/EntitySceneHelper.h"
#include "ui/assets/AssetManagementHelper.h"

#include <stdexcept>

namespace Quarvel {

KivTask<> ESRewardGridSystem::Refresh(Ref<ESRewardGrid> self, DocReward reward) {
    const int64_t instanceId = self->InstanceId();
    ESWidgetHelper::SetRootActive(View(*self), true);
    co_await SetImage(self, reward.Image);
    // Skips the amount if the cell's id changed while the icon loaded.
    if (self->InstanceId() == instanceId) SetText(*self, reward.Count);
}

KivTask<> ESRewardGridSystem::SetImage(Ref<ESRewardGrid> self, std::string path) {
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*self, "ESRewardGridSystem.SetImage"));
    const int64_t instanceId = self->InstanceId();
    Platform::Sprite* sprite = co_await AssetManagementHelper::LoadAssetAsync<Platform::Sprite>(scene, self->Id, path, false);
    // Thrown before the id check, so a missing sprite faults the task even for a disposed cell.
    if (sprite == nullptr) throw std::runtime_error("no sprite at " + path);
    // A cell disposed during the load keeps nothing.
    if (self->InstanceId() != instanceId) co_return;
    auto* view = View(*self);
    if (view != nullptr && view->E_RewardIconImage() != nullptr) view->E_RewardIconImage()->sprite = sprite;
    self->iconPath = std::move(path);
}

void ESRewardGridSystem::SetText(ESRewardGrid& self, double amount) {
    auto* view = View(self);
    if (view != nullptr && view->ESTextWithShadow() != nullptr)
        ESTextWithShadowSystem::SetText(*view->ESTextWithShadow(), ESWidgetHelper::CostAmount(amount));
}

} // namespace Quarvel

/*
 * Fetches an object from the scene's pool, puts a view on it, arranges its return and fills it
 * with the reward. The fetch suspends, so the cell is checked again before anything is attached to
 * it.
 */
#include "ui/widget/RewardGridFactory.h"

#include "core/EntitySceneHelper.h"
#include "platform/Node.h"
#include "ui/widget/ESRewardGrid.h"
#include "ui/assets/SceneObjectLoadComponent.h"
#include "ui/assets/SceneObjectPoolContainer.h"

#include <stdexcept>

namespace Quarvel {

KivTask<> RewardGridFactory::NewRewardGrid(Ref<ESRewardGrid> cell, std::string path, Platform::Node* parent, DocReward reward) {
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(*cell, "RewardGridFactory.NewRewardGrid");
    Ref<SceneObjectPoolContainer> pool(scene.GetComponent<SceneObjectPoolContainer>());
    if (!pool) throw std::logic_error("RewardGridFactory: the scene " + scene.Name + " has no SceneObjectPoolContainer");
    // The id is taken before the wait: a cell destroyed meanwhile no longer matches it, whereas
    // the reference alone would not show the change.
    const int64_t instanceId = cell->InstanceId();
    Platform::Node* object = co_await SceneObjectPoolContainerSystem::FetchAsync(pool, path, parent, false);
    if (cell->InstanceId() != instanceId) {
        // The cell went while its object was made: nobody holds the object, so it goes back.
        if (!pool->IsDisposed()) SceneObjectPoolContainerSystem::Recycle(*pool, object);
        co_return;
    }
    auto* view = cell->AddComponent<ESRewardGridViewComponent>(object);
    // The unload component hangs on the view, not on the cell, which ties the object's return to
    // the view's lifetime.
    auto* unload = view->AddComponent<SceneObjectUnloadComponent>();
    SceneObjectUnloadComponentSystem::Load(*unload, static_cast<int>(SceneObjectLoadMode::CatalogPool), path, object);
    co_await ESRewardGridSystem::Refresh(cell, std::move(reward));
}

} // namespace Quarvel

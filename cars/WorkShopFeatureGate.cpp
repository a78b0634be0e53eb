/*
 * Hands a feature sweep's value to the workshops of one scene, which Activate then works on.
 */
#include "cars/WorkShopFeatureGate.h"

#include "cars/WorkShopComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityScene.h"
#include "core/EntitySceneHelper.h"

namespace Quarvel {

void WorkShopFeatureGate::Check(const FeatureSweep& sweep, int32_t value) {
    // The workshops of the player's scene, else of the client's current scene.
    EntityScene* scene = sweep.unit != nullptr ? EntitySceneHelper::DomainScene(*sweep.unit) : nullptr;
    WorkShopComponent* shops = scene != nullptr ? WorkShopComponentSystem::Of(*scene) : nullptr;
    // Also taken when the unit's own scene exists but has no WorkShopComponent. If neither scene
    // has one, the value is dropped.
    if (shops == nullptr)
        if (EntityScene* current = CurrentScenesComponentSystem::CurrentScene(sweep.clientScene))
            shops = WorkShopComponentSystem::Of(*current);
    if (shops != nullptr) WorkShopComponentSystem::Activate(*shops, value);
}

} // namespace Quarvel

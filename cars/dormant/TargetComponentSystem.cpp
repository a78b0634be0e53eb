/*
 * Resolves the current target afresh from the front id at each call; the list holds ids, not
 * units, so an entry may outlive its unit.
 */
#include "cars/dormant/TargetComponent.h"

#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"

#include <algorithm>

namespace Quarvel {

Unit* TargetComponentSystem::Target(const TargetComponent& self) {
    if (self.targetList.empty()) return nullptr;
    const EntityScene* scene = EntitySceneHelper::DomainScene(self);
    return scene == nullptr ? nullptr : UnitHelper::Get(*scene, self.targetList.front());
}

bool TargetComponentSystem::HasTarget(const TargetComponent& self) {
    // Only the front counts: with {5, 9} and unit 5 dead the result is false, even if 9 lives,
    // until 5 is removed.
    const Unit* target = Target(self);
    return target != nullptr && !target->IsDisposed() && !UnitHelper::IsUnitDead(target);
}

bool TargetComponentSystem::ContainsUnit(const TargetComponent& self, int64_t unitId) {
    return std::find(self.targetList.begin(), self.targetList.end(), unitId) != self.targetList.end();
}

void TargetComponentSystem::RemoveUnit(TargetComponent& self, int64_t unitId) {
    // Removing the front moves the target on: {4, 7, 4} without 4 becomes {7, 4}, and ContainsUnit
    // still finds 4.
    auto it = std::find(self.targetList.begin(), self.targetList.end(), unitId);
    if (it != self.targetList.end()) self.targetList.erase(it);
}

} // namespace Quarvel

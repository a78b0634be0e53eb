#pragma once
// The ordered target list of a unit; the first id is the current target.
#include "cars/Unit.h"
#include "core/Entity.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

class TargetComponent final : public Entity {
    KIV_ENTITY(TargetComponent)
    KIV_COMPONENT_OF(Unit)

public:
    bool canBeDetected = true;
    std::vector<int64_t> targetList;
};

class TargetComponentSystem {
public:
    static std::vector<int64_t>& TargetList(TargetComponent& self) { return self.targetList; }
    // The unit of the first id in the component's scene; null for an empty list or a unit gone.
    static Unit* Target(const TargetComponent& self);
    // The target is there, not disposed and alive.
    static bool HasTarget(const TargetComponent& self);
    static void Clear(TargetComponent& self) { self.targetList.clear(); }
    static bool ContainsUnit(const TargetComponent& self, int64_t unitId);
    // Removes the first occurrence.
    static void RemoveUnit(TargetComponent& self, int64_t unitId);
};

} // namespace Quarvel

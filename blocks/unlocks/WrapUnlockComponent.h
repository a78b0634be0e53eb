#pragma once
#include "core/Entity.h"
#include "core/PackHelper.h"

namespace Quarvel {

// The saved unlock flag of an owner (a board cell, a garage spot, a world, ...). Locked at
// creation; nothing locks an owner again.
class WrapUnlockComponent final : public Entity, public ISerializeToEntity {
    KIV_ENTITY(WrapUnlockComponent)

public:
    bool isUnlock = false;

    KIV_SAVED(1003, &WrapUnlockComponent::componentsDB, &WrapUnlockComponent::isUnlock,
              &WrapUnlockComponent::childrenDB, &WrapUnlockComponent::Id)
};

class WrapUnlockComponentSystem {
public:
    static bool CanUnlock(const WrapUnlockComponent& self) { return !self.isUnlock; }
    static void Unlock(WrapUnlockComponent& self, bool value) { self.isUnlock = value; }
};

} // namespace Quarvel

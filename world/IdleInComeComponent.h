#pragma once
#include "core/Entity.h"

namespace Quarvel {

// The idle income of a world. Stand-in until the idle world is built: its level multiplier is
// the value set on it, 1 at first.
class IdleInComeComponent final : public Entity {
    KIV_ENTITY(IdleInComeComponent)

public:
    float levelUpCount = 0;
    float inComeLevelMul = 1;
};

class IdleInComeComponentSystem {
public:
    static float GetInComeLevelMul(const IdleInComeComponent& self) { return self.inComeLevelMul; }
};

} // namespace Quarvel

#pragma once
#include "core/Entity.h"

namespace Quarvel {

// The tap speed-up of a world. Stand-in until the idle world is built: its multiplier is the
// value set on it, 0 at first (a factor of 1).
class IdleTapComponent final : public Entity {
    KIV_ENTITY(IdleTapComponent)

public:
    float speedMul = 0;
};

class IdleTapComponentSystem {
public:
    static float GetSpeedMul(const IdleTapComponent& self) { return self.speedMul; }
};

} // namespace Quarvel

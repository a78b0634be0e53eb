#pragma once
// The race state of the current scene and the perfect start. Stand-in until the race is built:
// their gates stay closed and no race is loaded.
#include "core/Entity.h"

#include <cstdint>

namespace Quarvel {

class RaceComponent final : public Entity {
    KIV_ENTITY(RaceComponent)

public:
    int32_t currentStageConfigId = 0;
};

class PerfectStartComponent final : public Entity {
    KIV_ENTITY(PerfectStartComponent)

public:
    bool isUnlock = false;
};

class RaceComponentSystem {
public:
    static bool Activate(RaceComponent& self, int32_t equipLevel);
    static void LoadRace(RaceComponent& self);
};

class PerfectStartComponentSystem {
public:
    static bool Activate(PerfectStartComponent& self, int32_t equipLevel);
};

} // namespace Quarvel

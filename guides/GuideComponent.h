#pragma once
// The dialog guide of the current scene, the rating prompt and the turntable. Stand-ins until
// the guides are built: no dialog step is current and the gates stay closed.
#include "core/Entity.h"

#include <cstdint>

namespace Quarvel {

class GuideComponent final : public Entity {
    KIV_ENTITY(GuideComponent)

public:
    int32_t curId = 0;
};

class RateComponent final : public Entity {
    KIV_ENTITY(RateComponent)
};

class TurntableComponent final : public Entity {
    KIV_ENTITY(TurntableComponent)

public:
    bool hasUnlock = false;
    int32_t dailyTimes = 0;
};

// Published when the turntable unlocks.
struct TurntableUnlockEvent {};

class GuideComponentSystem {
public:
    static void Action(GuideComponent& self);
    // The dialog guide's test after a beginner step's trigger; nothing until it is built.
    static void Check(GuideComponent& self);
    // Starts the dialog guide at line `id`; nothing until it is built.
    static void Start(GuideComponent& self, int32_t id);
};

class RateComponentSystem {
public:
    static bool Activate(RateComponent& self, int32_t equipLevel);
};

class TurntableComponentSystem {
public:
    static void Activate(TurntableComponent& self, int32_t equipLevel);
};

} // namespace Quarvel

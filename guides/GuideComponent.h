#pragma once
// The dialog guide of the current scene. A stand-in until the dialog guide is built: no dialog
// step is current. (The rating prompt and the turntable have headers of their own.)
#include "core/Entity.h"
#include "guides/RateComponent.h"
#include "guides/TurntableComponent.h"
#include "guides/TurntableComponentEvents.h"

#include <cstdint>

namespace Quarvel {

class GuideComponent final : public Entity {
    KIV_ENTITY(GuideComponent)

public:
    int32_t curId = 0;
};

class GuideComponentSystem {
public:
    static void Action(GuideComponent& self);
    // The dialog guide's test after a beginner step's trigger; nothing until it is built.
    static void Check(GuideComponent& self);
    // Starts the dialog guide at line `id`; nothing until it is built.
    static void Start(GuideComponent& self, int32_t id);
};

} // namespace Quarvel

#pragma once
// The flying gifts of the current scene. Stand-in until the gifts are built: their gate never
// opens, so no gift flies.
#include "core/Entity.h"
#include "core/Ref.h"
#include "platform/Math.h"

#include <cstdint>

namespace Quarvel {

class FlyingObject final : public Entity {
    KIV_ENTITY(FlyingObject)

public:
    int32_t configId = 0;
};

class FlyingObjectComponent final : public Entity {
    KIV_ENTITY(FlyingObjectComponent)

public:
    bool isActive = false;
};

// A gift's box is to be placed on the board.
struct FlyingObjectBoxEvent {
    Ref<FlyingObject> data;
    Platform::Vec3 pos;
};

class FlyingObjectComponentSystem {
public:
    static bool IsActivate(const FlyingObjectComponent& self) { return self.isActive; }
    // Stand-in: the gate stays closed.
    static bool Activate(FlyingObjectComponent& self, int32_t equipLevel);
};

} // namespace Quarvel

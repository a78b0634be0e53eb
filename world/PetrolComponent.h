#pragma once
#include "core/Entity.h"

#include <cstdint>

namespace Quarvel {

// The player's petrol. Stand-in until the petrol is built: a count without limit or refill;
// nothing adds it to the player yet.
class PetrolComponent final : public Entity {
    KIV_ENTITY(PetrolComponent)

public:
    bool isActive = false;
    int32_t count = 0;
};

class PetrolComponentSystem {
public:
    // Adds `count` (held within 0 and the largest int).
    static void AddPetrol(PetrolComponent& self, int32_t count);
    // Spends `count` when the player holds that much; false, and nothing spent, otherwise.
    static bool Use(PetrolComponent& self, int32_t count);
};

} // namespace Quarvel

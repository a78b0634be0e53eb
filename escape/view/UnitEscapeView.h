#pragma once
#include "core/Entity.h"
#include "escape/BaseCar.h"

#include <memory>

namespace Quarvel {

// The chase view of the player's car unit.
class UnitEscapeView final : public Entity {
    KIV_ENTITY(UnitEscapeView)

public:
    std::unique_ptr<BaseCar> car; // may be absent
};

} // namespace Quarvel

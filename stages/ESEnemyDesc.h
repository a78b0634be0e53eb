#pragma once
#include "core/Entity.h"

namespace Quarvel {

// The enemy icons of a stage card's progress; it has no logic of its own.
class ESEnemyDesc final : public Entity {
    KIV_ENTITY(ESEnemyDesc)
};

} // namespace Quarvel

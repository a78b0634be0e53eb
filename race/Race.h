#pragma once
#include "core/Entity.h"

#include <cstdint>

namespace Quarvel {

// One race of the race series (stand-in: its row id and completion only).
class Race final : public Entity {
    KIV_ENTITY(Race)

public:
    int32_t configId = 0;
    bool isComplete = false;
};

} // namespace Quarvel

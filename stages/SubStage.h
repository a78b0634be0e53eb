#pragma once
#include "core/Entity.h"

#include <cstdint>

namespace Quarvel {

// One race of a stage (stand-in: its row id and completion only).
class SubStage final : public Entity {
    KIV_ENTITY(SubStage)

public:
    int32_t configId = 0;
    bool isComplete = false;
};

} // namespace Quarvel

#pragma once
#include "core/Entity.h"

#include <cstdint>

namespace Quarvel {

// One chapter of the map (stand-in: its row id only).
class Chapter final : public Entity {
    KIV_ENTITY(Chapter)

public:
    int32_t configId = 0;
};

} // namespace Quarvel

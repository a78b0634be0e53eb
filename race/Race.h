#pragma once
#include "cars/Unit.h"
#include "core/Entity.h"
#include "core/Ref.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

// One race of the race series (stand-in: its row id, completion and the cars it races).
class Race final : public Entity {
    KIV_ENTITY(Race)

public:
    int32_t configId = 0;
    bool isComplete = false;
    Ref<Unit> enemyUnit;                  // the rival, or none
    std::vector<Ref<Unit>> obstaclesUnitList;
};

} // namespace Quarvel

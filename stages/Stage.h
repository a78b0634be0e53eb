#pragma once
// One stage of a chapter. Stand-in until the stages are built: its row id and its petrol cost.
#include "core/Entity.h"

#include <cstdint>

namespace Quarvel {

struct DocStage;

class Stage final : public Entity {
    KIV_ENTITY(Stage)

public:
    int32_t configId = 0;
    bool isComplete = false;

    // Its TbStage row; throws the table's not-found error for an id without one.
    const DocStage& DocData() const;
};

class StageSystem {
public:
    // The petrol a race of the stage costs: TbStageConfig.StagePhysical at 1 for Pro, 2 for
    // Elite, 3 for Inferno; 0 for every other type.
    static int32_t GetCost(const Stage& self);
    // Spends the cost from the player's petrol; false, with nothing spent, when it cannot be paid.
    static bool Cost(Stage& self);
};

} // namespace Quarvel

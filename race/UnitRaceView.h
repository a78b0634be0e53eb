#pragma once
// The race views of a car unit. Stand-in until the race is built: a view holds the controllers
// it is given (none at first) and has no scene object.
#include "core/Entity.h"
#include "race/RaceCarController.h"
#include "race/TrackCarController.h"

#include <memory>

namespace Platform {
class Node;
}

namespace Quarvel {

class UnitRaceView final : public Entity {
    KIV_ENTITY(UnitRaceView)

public:
    std::unique_ptr<RaceCarController> carController;    // may be absent
    std::unique_ptr<TrackCarController> trackCarController; // may be absent
};

// The car view of the stage scene.
class UnitStageView final : public Entity {
    KIV_ENTITY(UnitStageView)

public:
    Platform::Node* templateTransform = nullptr;
};

class UnitRaceViewHelper {
public:
    // Stand-in: no race view has an object to show or hide yet.
    static void SetUnitRaceViewActive(Entity& unit, bool flag);
};

} // namespace Quarvel

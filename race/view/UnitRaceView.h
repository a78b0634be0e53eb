#pragma once
// The race views of a car unit. Stand-in until the race is built: a view holds the controllers
// and the object it is given (none at first).
#include "core/Entity.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "race/RaceCarController.h"
#include "race/TrackCarController.h"

#include <memory>

namespace Quarvel {

class UnitRaceView final : public Entity {
    KIV_ENTITY(UnitRaceView)

public:
    std::unique_ptr<RaceCarController> carController;    // may be absent
    std::unique_ptr<TrackCarController> trackCarController; // may be absent
    Platform::Handle<Platform::Node> templateTransform;      // may be absent
};

// The car view of the stage scene.
class UnitStageView final : public Entity {
    KIV_ENTITY(UnitStageView)

public:
    Platform::Node* templateTransform = nullptr;
};

class UnitRaceViewHelper {
public:
    // Shows or hides the object of the unit's race view, when it has one.
    static void SetUnitRaceViewActive(Entity& unit, bool flag);
};

} // namespace Quarvel

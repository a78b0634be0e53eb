#pragma once
// The race views of a car unit. Stand-in until the race is built: a view holds the controllers
// and the object it is given (none at first).
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "race/RaceCarController.h"
#include "race/TrackCarController.h"

#include <memory>
#include <string>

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
    Platform::Node* templateTransform = nullptr;          // none until loaded
    TrackCarController* trackCarController = nullptr;    // set by the drag race; lives on the template
};

class UnitStageViewSystem {
public:
    // Each acts on the template when there is one.
    static void SetActive(UnitStageView& self, bool flag);
    static void SetPosition(UnitStageView& self, Platform::Vec3 position);
    static void SetRotation(UnitStageView& self, Platform::Vec3 eulerDegrees);
    static void SetCarController(UnitStageView& self, TrackCarController* controller) { self.trackCarController = controller; }
    // The clip's length in seconds; 0 without a skeletal view.
    static float PlayAnim(UnitStageView& self, const std::string& name, float timeScale, bool loop);
};

class Unit;

class UnitRaceViewHelper {
public:
    // Stand-in until the maps land: gives the unit a race view holding its race template under
    // `parent`; a unit that has one keeps it.
    static KivTask<> CreateView(Ref<Unit> unit, Platform::Node* parent);
    // Shows or hides the object of the unit's race view, when it has one.
    static void SetUnitRaceViewActive(Entity& unit, bool flag);
};

} // namespace Quarvel

#pragma once
// The race views of a unit: the stage view in the drag race and the race view in the series race.
// Each owns one pooled object (the unit's race template), the car behaviour found on it, and the
// token of its animation chain; a car's view is also skinned from its equipment.
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "race/series/RaceCarController.h"
#include "race/drag/TrackCarController.h"

#include <memory>
#include <string>

namespace Quarvel {

class Unit;

class UnitRaceView final : public Entity, public IDestroy {
    KIV_ENTITY(UnitRaceView)

public:
    Platform::Handle<Platform::Node> templateTransform;      // none until loaded
    Platform::Handle<RaceCarController> carController;       // the series race's, on the template; set by its manager
    std::unique_ptr<TrackCarController> trackCarController;  // may be absent
    std::shared_ptr<KivCancellationToken> animCancellationToken;
    Platform::Handle<Platform::Node> fetched; // the pooled object Load took, returned on destroy
};

// The car view of the stage scene.
class UnitStageView final : public Entity, public IDestroy {
    KIV_ENTITY(UnitStageView)

public:
    Platform::Node* templateTransform = nullptr;          // none until loaded
    RaceCarController* carController = nullptr;          // the series race's; the drag race sets none
    TrackCarController* trackCarController = nullptr;    // set by the drag race; lives on the template
    std::shared_ptr<KivCancellationToken> animCancellationToken;
    Platform::Handle<Platform::Node> fetched; // the pooled object Load took, returned on destroy
};

class UnitStageViewSystem {
public:
    // Fetches the unit row's stage template from the scene's pool under the parent; the exhaust
    // fire loads under its "Car" meanwhile.
    static KivTask<> Load(Ref<UnitStageView> self, Platform::Node* parent);
    // Each acts on the template when there is one.
    static void SetActive(UnitStageView& self, bool flag);
    static void SetPosition(UnitStageView& self, Platform::Vec3 position);
    static void SetRotation(UnitStageView& self, Platform::Vec3 eulerDegrees);
    static void SetCar(UnitStageView& self, RaceCarController* controller) { self.carController = controller; }
    static void SetCarController(UnitStageView& self, TrackCarController* controller) { self.trackCarController = controller; }
    // The clip's length in seconds; 0 without a skeletal view.
    static float PlayAnim(UnitStageView& self, const std::string& name, float timeScale, bool loop);
    static void Cancel(UnitStageView& self);
    static bool IsCancel(const UnitStageView& self);

    class UnitStageViewDestroySystem final : public DestroySystem<UnitStageView> {
    protected:
        void Destroy(UnitStageView& self) override;
    };
};

class RaceCarViewSystem {
public:
    static KivTask<> Load(Ref<UnitRaceView> self, Platform::Node* parent);
    static void SetActive(UnitRaceView& self, bool flag);
    static void SetPosition(UnitRaceView& self, Platform::Vec3 position);
    static void SetRotation(UnitRaceView& self, Platform::Vec3 eulerDegrees);
    static void SetCar(UnitRaceView& self, RaceCarController* controller) { self.carController = controller; }
    static float PlayAnim(UnitRaceView& self, const std::string& name, float timeScale, bool loop);
    static void Cancel(UnitRaceView& self);
    static bool IsCancel(const UnitRaceView& self);

    class UnitRaceViewDestroySystem final : public DestroySystem<UnitRaceView> {
    protected:
        void Destroy(UnitRaceView& self) override;
    };
};

class Unit;

class UnitRaceViewHelper {
public:
    // Each gives the unit a loaded view of its kind under the parent; a unit that has one keeps
    // it. A car's view is skinned from its equipment; a unit of another type than Player or Car
    // (Obstacle too, for the chase) throws std::out_of_range after the view was loaded.
    static KivTask<> CreateStageView(Ref<Unit> unit, Platform::Node* parent);
    static KivTask<> CreateView(Ref<Unit> unit, Platform::Node* parent);
    static KivTask<> CreateEscapeView(Ref<Unit> unit, Platform::Node* parent);
    // Show or hide the view's object, when the unit has one.
    static void SetUnitStageViewActive(Entity& unit, bool flag);
    static void SetUnitRaceViewActive(Entity& unit, bool flag);
    static void SetUnitEscapeViewActive(Entity* unit, bool flag);
};

} // namespace Quarvel

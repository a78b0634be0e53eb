#pragma once
// The car of the spline race: a drift bonus and a speed-up boost on the velocity cap, impulses for
// pads and obstacles, the distance it has driven, respawn at the checkpoint it last passed, and
// the link to its car unit. Boost, jump and loop zones leave it alone; checkpoints still count.
#include "cars/Unit.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/Math.h"
#include "race/CarController.h"
#include "race/SpeedUpCarController.h"

#include <vector>

namespace Platform {
class SplineProjector;
}

namespace Quarvel {

class SceneObjectEntityIdComponent;

class RaceCarController final : public CarController, public SpeedUpCarController {
    PLATFORM_COMPONENT(RaceCarController, CarController)

public:
    float MaximumVelocitySpeedUpItemMul = 0;
    float MaximumVelocityDriftMulDrift = 1;
    float currentVelocityDriftMulDrift = 0;
    float AccelerationMul = 0;
    SceneObjectEntityIdComponent* sceneObjectEntityIdComponent = nullptr;
    Platform::SplineProjector* splineProjector = nullptr;
    float distance = 0;
    // Each run of the car's AI start step asks for one more waypoint reset after every respawn.
    int aiRespawnResets = 0;
    int respawnCount = 0; // respawns so far

    void Awake() override;
    void Start() override {}
    void OnTriggerStay(Platform::Collider&) override {}
    void OnTriggerExit(Platform::Collider&) override {}
    void Update() override;
    void LateUpdate() override;

    void InitController();
    void SetUnit(Unit* unit);
    Unit* GetUnit() const;
    void Respawn() override;
    void Accelerate(float gas) override;
    // The cap's factor for the steering held now (above the drift threshold), also kept in
    // currentVelocityDriftMulDrift.
    float GetDriftVelocityMul();
    void SpeedUpByForce(float value);
    // Nothing while on a speed boost.
    void SpeedDownByForce(float value);
    // Raises the cap and the acceleration by `value` for `duration` seconds while it plays.
    KivTask<> UseSpeedUpItem(float value, float duration);
    // The fraction of the spline reached; -1 without one.
    double GetRaceProgress() const;

private:
    // The drift threshold of its effects (0.8 without them).
    float DriftThreshold() const;
    Platform::Vec3 startPosition_{};
    Platform::Quat startRotation_{};
    Ref<Unit> unit_;
};

} // namespace Quarvel

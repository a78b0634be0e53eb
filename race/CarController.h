#pragma once
// A physics car on the participant base: every frame it reads its velocity and the ground below
// (a ray against the "Ground" layer); every fixed step it accelerates, brakes, reverses and
// steers from the pedal and steering it holds. The pedal of a step is worked out for that step
// (reverse at half, off road divided) and the input stays as it was given. The drag race replaces
// both steps.
#include "platform/Math.h"
#include "race/BaseController.h"

namespace Platform {
class Node;
}

namespace Quarvel {

class CarController : public BaseController {
    PLATFORM_COMPONENT(CarController, BaseController)

public:
    enum class Gears { Forward = 0, Reverse = 1 };

    float MaximumVelocity = 20;
    float Acceleration = 100;
    float BrakeForce = 10;
    float OffroadFactor = 2;
    Platform::Vec3 CenterOfMass{0, -1, 0};
    float CarGroundDistance = 0.1f;
    Gears CurrentGear = Gears::Forward;
    static constexpr float SmallValue = 0.01f;
    static constexpr float MinimalGasPedalValue = 20;
    float DistanceToTheGroundRaycastLength = 50;
    Platform::Vec3 Gravity{0, -30, 0};
    float DistanceToTheGround = 0;
    Platform::Node* GroundSceneObject = nullptr;

    // The ground below is tagged "OffRoad".
    bool IsOffRoad() const;
    // |Speed| over MaximumVelocity, at most 1; 0 without a cap.
    float NormalizedSpeed() const;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    virtual void UpdateGroundSituation();
    // One step's push along the car's forward direction for a pedal of `gas` (-1 .. 1).
    virtual void Accelerate(float gas);
    virtual void Brake();
    virtual void Steer();

protected:
    // Velocity += forward * the pedal's acceleration (at least the floor) * the step.
    void Push(float gas, float acceleration);
    Platform::Vec3 currentVelocity_{};
};

} // namespace Quarvel

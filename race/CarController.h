#pragma once
// A physics car on the participant base. Its driving comes with the spline race layer; the drag
// race replaces it entirely.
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

protected:
    Platform::Vec3 currentVelocity_{};
};

} // namespace Quarvel

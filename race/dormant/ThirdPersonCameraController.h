#pragma once
// A chase camera behind a car: keeps a distance and height behind it and looks a little to the
// side the car steers to. A race manager may list it; nothing names it.
#include "platform/Math.h"
#include "race/RaceCameraController.h"

namespace Quarvel {

class BaseController;

class ThirdPersonCameraController : public RaceCameraController {
    PLATFORM_COMPONENT(ThirdPersonCameraController, RaceCameraController)

public:
    ThirdPersonCameraController() { IsSinglePlayerCamera = true; }

    float Distance = 5.5f;
    float Height = 2.5f;
    float DampingPosition = 0.02f; // kept with the set-up; the move uses the step's own rate
    float DampingSteering = 0.5f;
    float SteeringOffset = 5;
    float TargetLookUpOffset = 2;
    Platform::Vec3 offset{};
    Platform::Node* _target = nullptr;
    BaseController* _baseController = nullptr;
    Platform::Vec3 currentLateralOffset{};
    Platform::Vec3 _targetPosition{};
    Platform::Vec3 _targetLateralTranslation{};

    void RefreshTargets() override;
    void CameraUpdate() override;
};

} // namespace Quarvel

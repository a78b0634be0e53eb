#pragma once
// Hands the race's first human to the virtual-camera rig: the live virtual camera follows that
// participant's follow point. A race manager may list it; nothing names it.
#include "race/RaceCameraController.h"

namespace Platform {
class VirtualCameraDriver;
}

namespace Quarvel {

class VirtualCameraController : public RaceCameraController {
    PLATFORM_COMPONENT(VirtualCameraController, RaceCameraController)

public:
    Platform::Node* _target = nullptr;
    Platform::Node* _car = nullptr; // kept with the set-up; unused
    Platform::VirtualCameraDriver* brain = nullptr;

    void Awake() override;
    void RefreshTargets() override;
    void CameraUpdate() override;
};

} // namespace Quarvel

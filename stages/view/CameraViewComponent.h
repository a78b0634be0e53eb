#pragma once
// The cameras of the root scene: the main camera below its rig (the rig's mover and zoom), the
// race cameras under their root, and the camera of the user interface. Taken from the entry
// object when the component wakes; any may be absent (null), and a null UI camera is the overlay.
#include "core/Entity.h"
#include "core/Systems.h"

#include <cstdint>

namespace Platform {
class Camera;
class Node;
} // namespace Platform

namespace Quarvel {

class CameraControl;
class CameraMove;
struct CameraMoveData;

class CameraViewComponent final : public Entity, public IAwake<> {
    KIV_ENTITY(CameraViewComponent)

public:
    CameraMove* mainCameraRootCameraMove = nullptr;
    CameraControl* mainCameraRootControl = nullptr;
    Platform::Node* raceCameraRoot = nullptr;
    Platform::Camera* mainCamera = nullptr;
    Platform::Camera* uiCamera = nullptr;

    // The rig mover's data in use, or null.
    CameraMoveData* CameraCameraInstanceMoveData() const;
};

class CameraViewComponentSystem {
public:
    // Race camera `index` on, every other one off.
    static void SetRaceCameraActive(CameraViewComponent& self, int32_t index);
    // The main camera's object and the race camera root, each switched only when it differs.
    static void SetMainCameraActive(CameraViewComponent& self, bool mainOn);

    class CameraViewComponentAwakeSystem final : public AwakeSystem<CameraViewComponent> {
    protected:
        void Awake(CameraViewComponent& self) override;
    };
};

} // namespace Quarvel

#pragma once
// The cameras of the root scene: the world camera (also that of world-space canvases) and the
// camera of the user interface. Either may be absent (null); a null UI camera is the overlay.
#include "core/Entity.h"

namespace Platform {
class Camera;
}

namespace Quarvel {

class CameraViewComponent final : public Entity {
    KIV_ENTITY(CameraViewComponent)

public:
    Platform::Camera* mainCamera = nullptr;
    Platform::Camera* uiCamera = nullptr;
};

} // namespace Quarvel

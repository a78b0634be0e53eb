#pragma once
// Sits on a camera and, while enabled, puts it at the live virtual camera's pose every late frame
// (after the game's late update, so that what the game moved in the frame is followed at once).
// Disabled, the camera keeps whatever pose its node is given.
#include "platform/Component.h"

namespace Platform {

class VirtualCameraDriver final : public Behaviour {
    PLATFORM_COMPONENT(VirtualCameraDriver, Behaviour)
public:
    VirtualCameraDriver() { executionOrder = kGameExecutionOrder + 1; }

    void LateUpdate() override;
    // Poses the camera now; false without a camera on the node or a live virtual camera.
    bool Drive();
};

} // namespace Platform

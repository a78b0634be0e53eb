/*
 * Copies the live virtual camera's pose onto the node that holds both this driver and the camera,
 * passing the camera along because confining depends on its view size.
 */
#include "platform/VirtualCameraDriver.h"

#include "platform/Camera.h"
#include "platform/Node.h"
#include "platform/VirtualCamera.h"

namespace Platform {

void VirtualCameraDriver::LateUpdate() { Drive(); }

bool VirtualCameraDriver::Drive() {
    const Camera* camera = GetComponent<Camera>();
    const VirtualCamera* live = VirtualCamera::Live();
    if (camera == nullptr || live == nullptr) return false;
    const VirtualCamera::Pose pose = live->PoseFor(*camera);
    GetNode().SetPosition(pose.position);
    GetNode().SetRotation(pose.rotation);
    return true;
}

} // namespace Platform

/*
 * Points the live virtual camera at the first human after each target refresh and leaves the
 * camera's motion to the rig.
 */
#include "race/dormant/VirtualCameraController.h"

#include "platform/Node.h"
#include "platform/VirtualCamera.h"
#include "platform/VirtualCameraDriver.h"
#include "race/BaseController.h"

namespace Quarvel {

void VirtualCameraController::Awake() {
    RaceCameraController::Awake();
    brain = GetNode().GetComponent<Platform::VirtualCameraDriver>();
}

void VirtualCameraController::RefreshTargets() {
    RaceCameraController::RefreshTargets();
    _target = nullptr;
}

void VirtualCameraController::CameraUpdate() {
    // A set _target means the hand-over is done. While no human or no live camera exists, _target
    // stays null and the next update tries again.
    if (_target != nullptr || humanTargets.empty()) return;
    Platform::VirtualCamera* live = Platform::VirtualCamera::Live();
    if (live == nullptr) return;
    _target = humanTargets.front();
    auto* car = _target == nullptr ? nullptr : _target->GetComponent<BaseController>();
    Platform::Node* follow = car != nullptr && car->CameraFollowTarget != nullptr ? car->CameraFollowTarget : _target;
    live->follow = follow;
}

} // namespace Quarvel

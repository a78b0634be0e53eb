/*
 * Moves the camera toward a point behind and above one car and turns it to a look point that
 * slides sideways with the steering. The target and its controller are cached until RefreshTargets
 * clears them, and the next CameraUpdate picks again, a human before a bot.
 */
#include "race/dormant/ThirdPersonCameraController.h"

#include "platform/Host.h"
#include "platform/Node.h"
#include "race/BaseController.h"

#include <algorithm>

namespace Quarvel {

void ThirdPersonCameraController::RefreshTargets() {
    RaceCameraController::RefreshTargets();
    _target = nullptr;
    _baseController = nullptr;
}

void ThirdPersonCameraController::CameraUpdate() {
    if (_target == nullptr) {
        _target = !humanTargets.empty() ? humanTargets.front() : !botTargets.empty() ? botTargets.front() : nullptr;
        _baseController = _target == nullptr ? nullptr : _target->GetComponent<BaseController>();
    }
    if (_target == nullptr) return;
    const Platform::Vec3 at = _target->Position();
    // The target's local offset point shifts both the place and the look.
    const Platform::Vec3 shift = _target->TransformPoint(offset) - at;
    _targetPosition = at - _target->Forward() * Distance + _target->Up() * Height + shift;
    Platform::Node& node = GetNode();
    const float moveShare = std::clamp(static_cast<float>(Platform::Host::FixedDeltaTime()) * 0.1f, 0.f, 1.f);
    // The move comes before the rotation, which is worked out from the node's new position. At a
    // fixed step of 0.02 s the share is 0.002 per update.
    node.SetPosition(Platform::Vec3::Lerp(node.Position(), _targetPosition, moveShare));

    const float steering = _baseController != nullptr ? _baseController->CurrentSteeringAmount() : 0.f;
    // A steering amount of 1 aims 5 units to the car's right at the default SteeringOffset.
    _targetLateralTranslation = _target->Right() * (steering * SteeringOffset);
    const float steerShare = std::clamp(FrameTime() * DampingSteering, 0.f, 1.f);
    currentLateralOffset = Platform::Vec3::Lerp(currentLateralOffset, _targetLateralTranslation, steerShare);

    const Platform::Vec3 look = at + currentLateralOffset + _target->Up() * TargetLookUpOffset + shift;
    const Platform::Vec3 forward = look - node.Position();
    // A zero vector has no direction, so the old rotation stays.
    if (forward.SqrMagnitude() > 0) node.SetRotation(Platform::Quat::LookRotation(forward));
}

} // namespace Quarvel

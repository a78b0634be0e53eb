/*
 * Moves the race camera on each CameraUpdate while a target is set: the position is rebuilt from
 * the target's x and the offset, then shake and field of view are applied. Clearing the target
 * halts all of that and leaves the camera to the glide Final started.
 */
#include "race/view/TrackCameraController.h"

#include "platform/Camera.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Tweens.h"

#include <algorithm>
#include <cmath>

namespace Quarvel {

void TrackCameraController::SetTarget(Platform::Node* target) {
    if (target != nullptr) {
        // A new race ends the last glide and restores the view it had.
        Platform::Tweens::KillAll(NodePtr());
        if (_camera != nullptr) _camera->fieldOfView = fov;
    }
    _target = target;
}

void TrackCameraController::Final(Platform::Vec3 targetPosition, float duration) {
    const Platform::Vec3 end = Platform::Vec3{targetPosition.x, 0, 0} + offset;
    Platform::Tweens::DoMove(NodePtr(), end, duration).SetEase(Platform::Ease::OutQuad);
    if (_camera != nullptr) _camera->fieldOfView = finalFov;
    // A null target leaves tweens alone, so this stops the following without ending the glide just
    // started.
    SetTarget(nullptr);
}

void TrackCameraController::TriggerGearShiftCameraEffect() {
    _shiftTimer = shiftDuration;
    _targetFov = fov + shiftFovBoost;
    _shakeDuration = shakeDuration;
}

void TrackCameraController::RefreshTargets() {
    RaceCameraController::RefreshTargets();
    _target = nullptr;
}

void TrackCameraController::CameraUpdate() {
    if (_target == nullptr) return;
    const float dt = FrameTime();
    Platform::Node& node = GetNode();
    _targetPosition = Platform::Vec3{_target->LocalPosition().x, 0, 0} + offset;
    // Set afresh on each update, so the shake's random offsets do not add up.
    node.SetLocalPosition(_targetPosition);
    if (_shakeDuration > 0) {
        node.SetPosition(node.Position() + shakeRandom.InsideUnitSphere() * shakeMagnitude);
        _shakeDuration -= dt;
    }
    ZoomUpdateFov(dt);
}

void TrackCameraController::ZoomUpdateFov(float dt) {
    if (_shiftTimer > 0) {
        // The boost shrinks with the timer: with the defaults, 0.5 s left gives 60 + 15 * 0.5 / 1
        // = 67.5 degrees.
        _targetFov = kRestFov + shiftFovBoost * _shiftTimer / shiftDuration;
        _shiftTimer -= dt;
    }
    if (_camera == nullptr) return;
    fov = _camera->fieldOfView;
    const float step = shiftFovSpeed * dt;
    const float gap = _targetFov - fov;
    // Moves at most one step, 1 degree for a 0.02 s frame at 50 degrees per second. A gap no
    // larger than that lands exactly on the target, so the view does not swing past it.
    _camera->fieldOfView = std::abs(gap) <= step ? _targetFov : fov + std::copysign(step, gap);
}

} // namespace Quarvel

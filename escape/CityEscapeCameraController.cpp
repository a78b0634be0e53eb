/*
 * Keeps the chase camera at the target's x plus a fixed offset while easing its field of view,
 * until Final hands the movement to a tween.
 */
#include "escape/CityEscapeCameraController.h"

#include "escape/BaseCar.h"
#include "platform/Camera.h"
#include "platform/Node.h"
#include "platform/Tweens.h"

#include <cmath>

namespace Quarvel {

void CityEscapeCameraController::SetTarget(Platform::Node* target) {
    _target = target;
    canMove = true;
}

void CityEscapeCameraController::Final(Platform::Vec3 position, float duration) {
    Platform::Tweens::DoMove(&GetNode(), Platform::Vec3{position.x, 0, 0} + offset, duration).SetEase(Platform::Ease::OutQuad);
    // Dropping the target stops Follow from overwriting the tween's position every frame.
    _target.Reset();
    canMove = true;
}

void CityEscapeCameraController::LateUpdate() {
    if (!ChasePaused()) Follow();
}

void CityEscapeCameraController::Follow() {
    if (!canMove || !_target) return;
    if (!cam) cam = GetNode().GetComponent<Platform::Camera>();
    _targetPosition = Platform::Vec3{_target->LocalPosition().x, 0, 0} + offset;
    GetNode().SetLocalPosition(_targetPosition);
    if (Platform::Camera* camera = cam.Get()) {
        const float d = targetFov - camera->fieldOfView;
        // Steps by at most targetFovSpeed per call and lands exactly on the target: at 59.95 with
        // a step of 0.1 it becomes 60 instead of swinging past it.
        camera->fieldOfView = std::fabs(d) <= targetFovSpeed ? targetFov : camera->fieldOfView + (d > 0 ? targetFovSpeed : -targetFovSpeed);
    }
}

} // namespace Quarvel

/*
 * Eases the rig toward a target position and rotation, and lets finger 0 drag the target position
 * within a box. Drags and plain setters change targets only, and Ease moves the node on each
 * Update. Awake has to come first, since it sets the node and the data that Ease and dragging
 * require; the finger listeners are added on the first Update.
 */
#include "stages/view/CameraMove.h"

#include "core/Global.h"
#include "platform/Host.h"
#include "platform/Node.h"

#include <algorithm>
#include <cmath>

namespace Quarvel {

namespace {

bool IsNaN(Platform::Vec3 v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

Platform::Vec3 Direction(Platform::Vec3 v) { return v.Length() < CameraMove::kMinDirection ? Platform::Vec3{} : v.Normalized(); }

float FrameTime() {
    Platform::Host* host = Platform::Host::Instance();
    return host == nullptr ? 0.0f : static_cast<float>(host->DeltaTime());
}

} // namespace

void CameraMove::Awake() {
    _trans = NodePtr();
    _originInstanceData = originCameraMoveData;
    // Init works on the copy, so the configured data keeps its relative ranges and the shift is
    // applied once per copy. With the defaults, z from -10 to 10 around a start of -10 becomes -20
    // to 0.
    _originInstanceData.Init();
    SetData(&_originInstanceData);
}

void CameraMove::Start() {
    started_ = true;
    Global* global = Global::Instance();
    auto* input = global == nullptr ? nullptr : Platform::ComponentCast<InputControl>(global->inputControl);
    if (input == nullptr) return;
    input_ = input;
    downId_ = input->OnFingerDown.AddListener([this](const Platform::Finger& finger) { TouchOnFingerDown(finger); });
    moveId_ = input->OnFingerMove.AddListener([this](const Platform::Finger& finger) { TouchOnFingerMove(finger); });
}

void CameraMove::OnDestroy() {
    if (InputControl* input = input_.Get()) {
        input->OnFingerDown.RemoveListener(downId_);
        input->OnFingerMove.RemoveListener(moveId_);
    }
    input_ = nullptr;
}

void CameraMove::Update() {
    if (!started_) Start();
    Ease(FrameTime());
}

void CameraMove::Ease(float dt) {
    if (!CanMove || IsNaN(_targetPos) || _trans == nullptr || _instanceData == nullptr) return;
    const Platform::Vec3 position = _trans->Position();
    // Close enough counts as arrived, and the whole step is then skipped, rotation included.
    if ((position - _targetPos).SqrMagnitude() < Platform::Vec2::kVectorEqualSqr) return;
    // Covers a share of the remaining distance, so the rig slows as it nears: speed 4 and 0.02 s
    // give 0.08, or 8 percent. The upper bound of 1 keeps a long frame from overshooting.
    const float t = std::clamp(dt * _instanceData->speed, 0.0f, 1.0f);
    _trans->SetPosition(position + (_targetPos - position) * t);
    _trans->SetRotation(Platform::Quat::Nlerp(_trans->Rotation(), Platform::Quat::Euler(_targetRot), dt * _instanceData->speed));
}

void CameraMove::SetData(CameraMoveData* data) {
    // The pointer is kept, not a copy, so the data must outlive its use here, and a SetRange
    // through InstanceData changes the caller's object.
    _instanceData = data;
    if (data == nullptr) return;
    _targetPos = data->startPosition;
    _targetRot = data->startRotation;
    if (_trans != nullptr) {
        _trans->SetPosition(data->startPosition);
        _trans->SetEulerAngles(data->startRotation);
    }
}

void CameraMove::SetPositionImmediate(Platform::Vec3 position) {
    // The target moves along with the node; otherwise the next Ease would pull the rig back toward
    // the old target.
    _targetPos = position;
    if (_trans != nullptr) _trans->SetPosition(position);
}

void CameraMove::SetRotationImmediate(Platform::Vec3 rotation) {
    _targetRot = rotation;
    if (_trans != nullptr) _trans->SetEulerAngles(rotation);
}

void CameraMove::ResetY() {
    // Uses the target's x and z, so besides dropping to height 0 the rig also finishes any easing
    // still under way.
    if (_trans != nullptr) _trans->SetPosition(Platform::Vec3{_targetPos.x, 0, _targetPos.z});
    _targetPos.y = 0;
}

void CameraMove::SetCameraBox(Platform::BoxCollider2D* shape) {
    // A box turns on the virtual camera driver and the orthographic view; null turns both off and
    // leaves a perspective camera.
    if (auto* driver = virtualCameraDriver.Get()) driver->SetEnabled(shape != nullptr);
    if (auto* confiner = virtualCameraConfiner.Get()) confiner->boundingShape2D = shape;
    if (auto* cam = camera.Get()) {
        cam->orthographic = shape != nullptr;
        cam->GetNode().SetLocalPosition(Platform::Vec3{});
    }
}

void CameraMove::Move() {
    // Bounds the target rather than the rig, so a rig outside the box eases back in instead of
    // snapping.
    if (_instanceData != nullptr) _targetPos = Clamp(_targetPos, _instanceData->offsetMinRange, _instanceData->offsetMaxRange);
}

Platform::Vec3 CameraMove::Clamp(Platform::Vec3 value, Platform::Vec3 min, Platform::Vec3 max) {
    // Tests the lower bound first and accepts bounds in any order, whereas std::clamp requires lo
    // not to exceed hi.
    auto axis = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    return {axis(value.x, min.x, max.x), axis(value.y, min.y, max.y), axis(value.z, min.z, max.z)};
}

bool CameraMove::CanDrag(const Platform::Finger& finger) const {
    return _trans != nullptr && CanMove && CanTouchMove && finger.index == 0 && _instanceData != nullptr;
}

void CameraMove::TouchOnFingerDown(const Platform::Finger& finger) {
    if (!CanDrag(finger)) return;
    _pointDownPos = finger.screenPosition;
    // The drag starts from where the rig is, not from its target, so easing left over from before
    // is dropped once the finger moves.
    _currentPos = _trans->Position();
}

void CameraMove::TouchOnFingerMove(const Platform::Finger& finger) {
    if (!CanDrag(finger)) return;
    // Neither an infinite offset nor 0/0 (a screen of no size) may reach the target.
    const float a = (finger.screenPosition.x - _pointDownPos.x) / Platform::Screen::Width() * _instanceData->offsetDelta;
    if (!std::isfinite(a)) return;
    const float b = (finger.screenPosition.y - _pointDownPos.y) / Platform::Screen::Height() * _instanceData->offsetDelta;
    if (!std::isfinite(b)) return;
    // Measured from the finger-down point each time, so moves do not add up. With the defaults, a
    // drag right by a quarter of the screen gives a = 2.5 and puts the target's x 2.5 below its
    // start.
    _targetPos = _currentPos + Direction(_instanceData->xDirection) * a + Direction(_instanceData->yDirection) * b;
    Move();
}

} // namespace Quarvel

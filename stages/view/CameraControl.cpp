/*
 * Turns two-finger pinches into a target field of view or orthographic size, and steps the camera
 * toward that target each frame. The finger listeners move only the target and Update writes the
 * camera, so a pinch made while canMove is false takes effect once it is set. Listening begins
 * with the first Update, and OnDestroy ends it.
 */
#include "stages/view/CameraControl.h"

#include "core/Global.h"
#include "platform/Host.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Quarvel {

namespace {

size_t ActiveFingerCount() { return InputControl::GetActiveFingers().size(); }

// Moves cur toward target by at most step.
float StepToward(float cur, float target, float step) {
    // The last step lands exactly on the target instead of swinging around it: with a step of
    // 0.05, 9.98 toward 10 gives 10, while 9 gives 9.05.
    if (std::abs(target - cur) <= step) return target;
    return target - cur >= 0 ? cur + step : cur - step;
}

} // namespace

void CameraControl::Start() {
    // Set before ZoomInit, which can throw, so that a bad mode does not throw again on every later
    // Update.
    started_ = true;
    ZoomInit();
    Global* global = Global::Instance();
    auto* input = global == nullptr ? nullptr : Platform::ComponentCast<InputControl>(global->inputControl);
    if (input == nullptr) return;
    input_ = input;
    downId_ = input->OnFingerDown.AddListener([this](const Platform::Finger& finger) { OnFingerDown(finger); });
    moveId_ = input->OnFingerMove.AddListener([this](const Platform::Finger& finger) { OnFingerMove(finger); });
}

// The rig may go before the input does: its listeners must not outlive it.
void CameraControl::OnDestroy() {
    if (InputControl* input = input_.Get()) {
        input->OnFingerDown.RemoveListener(downId_);
        input->OnFingerMove.RemoveListener(moveId_);
    }
    input_ = nullptr;
}

void CameraControl::Update() {
    // Comes before the canMove test, so fingers are followed even while the zoom is held.
    if (!started_) Start();
    if (!canMove) return;
    Platform::Host* host = Platform::Host::Instance();
    ZoomUpdate(host == nullptr ? 0.0f : static_cast<float>(host->DeltaTime()));
}

void CameraControl::ZoomInit() {
    orthoSize = std::clamp(orthoSize, minOrthoSize, maxOrthoSize);
    switch (zoomMode) {
    case ZoomMode::OrthoSize: TargetOrthoSize = orthoSize; return;
    case ZoomMode::Position: return;
    case ZoomMode::Fov: targetFov = fov; return;
    }
    throw std::out_of_range("CameraControl: zoom mode " + std::to_string(static_cast<int>(zoomMode)) + " is not Fov, Position or OrthoSize");
}

void CameraControl::OnFingerDown(const Platform::Finger&) {
    // Takes a new baseline when the second finger lands. Without it the first move would be
    // measured from the end of the previous pinch, and the zoom would jump.
    if (ActiveFingerCount() >= 2) _lastPinchDistance = GetFingerDistance();
}

void CameraControl::OnFingerMove(const Platform::Finger&) {
    if (ActiveFingerCount() >= 2) PinchZoom();
}

void CameraControl::PinchZoom() {
    const float d = GetFingerDistance();
    // Fingers closing give a positive delta, which widens the view. From 300 to 280 the delta is
    // 20 * 0.1 = 2, and the orthographic target grows by 2 * 0.05 = 0.1.
    const float delta = (_lastPinchDistance - d) * pinchDistanceMul;
    _lastPinchDistance = d;
    Zoom(delta);
}

float CameraControl::GetFingerDistance() const {
    const std::vector<Platform::Finger> fingers = InputControl::GetActiveFingers();
    if (fingers.size() < 2) return 0;
    const Platform::Vec2 d = fingers[0].screenPosition - fingers[1].screenPosition;
    return d.Length();
}

void CameraControl::Zoom(float zoomDelta) {
    // A NaN has to stop here: std::clamp would let it through, and the target would stay NaN from
    // then on.
    if (zoomDelta == 0 || std::isnan(zoomDelta)) return;
    if (zoomMode == ZoomMode::OrthoSize) ZoomOrthoSize(zoomDelta);
    else if (zoomMode == ZoomMode::Fov) ZoomFov(zoomDelta);
}

void CameraControl::ZoomFov(float zoomDelta) { targetFov = std::clamp(targetFov + targetFovSpeed * zoomDelta, minFov, maxFov); }

void CameraControl::ZoomOrthoSize(float zoomDelta) {
    TargetOrthoSize = std::clamp(TargetOrthoSize + targetOrthoSizeSpeed * zoomDelta, minOrthoSize, maxOrthoSize);
}

void CameraControl::ZoomUpdate(float deltaTime) {
    if (zoomMode == ZoomMode::OrthoSize) ZoomUpdateOrthoSize(deltaTime);
    else if (zoomMode == ZoomMode::Fov) ZoomUpdateFov(deltaTime);
}

void CameraControl::ZoomUpdateFov(float deltaTime) {
    Platform::Camera* camera = cam.Get();
    if (camera == nullptr) return;
    // Starts from the camera's present value, so a value set from outside is continued from, not
    // overwritten. The field keeps the value from before this step.
    fov = camera->fieldOfView;
    camera->fieldOfView = StepToward(fov, targetFov, fovZoomSpeed * deltaTime);
}

void CameraControl::ZoomUpdateOrthoSize(float deltaTime) {
    Platform::Camera* camera = cam.Get();
    if (camera == nullptr) return;
    orthoSize = camera->orthographicSize;
    // The speed is in units per second: at 3, a frame of 0.02 s moves the size by at most 0.06.
    camera->orthographicSize = StepToward(orthoSize, TargetOrthoSize, orthoZoomSpeed * deltaTime);
}

} // namespace Quarvel

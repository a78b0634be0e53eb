/*
 * Runs CameraUpdate from exactly one of the three engine callbacks, chosen by UpdateMode, so a
 * camera kind overrides CameraUpdate and takes its time step from FrameTime.
 */
#include "race/RaceCameraController.h"

#include "platform/Camera.h"
#include "platform/Host.h"
#include "platform/Node.h"

namespace Quarvel {

void RaceCameraController::Awake() {
    _camera = GetNode().GetComponent<Platform::Camera>();
    GameHasStarted = false;
}

float RaceCameraController::FrameTime() {
    const Platform::Host* host = Platform::Host::Instance();
    if (host == nullptr) return 0;
    // Asks the host instead of UpdateMode, so the step matches the callback that is actually
    // running.
    return static_cast<float>(host->InFixedStep() ? Platform::Host::FixedDeltaTime() : host->DeltaTime());
}

void RaceCameraController::Update() {
    if (UpdateMode == UpdateType::Update) CameraUpdate();
}

void RaceCameraController::LateUpdate() {
    if (UpdateMode == UpdateType::LateUpdate) CameraUpdate();
}

void RaceCameraController::FixedUpdate() {
    if (UpdateMode == UpdateType::FixedUpdate) CameraUpdate();
}

} // namespace Quarvel

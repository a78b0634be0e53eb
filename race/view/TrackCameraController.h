#pragma once
// The drag race's camera: follows the player's car along the track (its x only), widens the view
// for a moment and shakes on every gear shift, and glides to the finish line at the end.
#include "platform/Math.h"
#include "platform/Random.h"
#include "race/RaceCameraController.h"

namespace Quarvel {

class TrackCameraController : public RaceCameraController {
    PLATFORM_COMPONENT(TrackCameraController, RaceCameraController)

public:
    static constexpr float kRestFov = 60;

    TrackCameraController() { IsSinglePlayerCamera = true; }

    Platform::Vec3 offset{};
    float fov = kRestFov;
    float _targetFov = kRestFov;
    float finalFov = 70;
    Platform::Node* _target = nullptr;
    Platform::Vec3 _targetPosition{};
    float shiftDuration = 1;
    float _shiftTimer = 0;
    float shiftFovBoost = 15;
    float shiftFovSpeed = 50; // degrees per second
    float shakeDuration = 0.3f;
    float shakeMagnitude = 0.05f;
    float _shakeDuration = 0;
    // The shake's own generator: a seed replays it.
    Platform::Random shakeRandom{0};

    void SetTarget(Platform::Node* target);
    Platform::Node* GetTarget() const { return _target; }
    // Glides to the finish line (x of targetPosition) and stops following.
    void Final(Platform::Vec3 targetPosition, float duration);
    void TriggerGearShiftCameraEffect();
    void Shake() { _shakeDuration = shakeDuration; }

    void RefreshTargets() override;
    void CameraUpdate() override;

private:
    void ZoomUpdateFov(float dt);
};

} // namespace Quarvel

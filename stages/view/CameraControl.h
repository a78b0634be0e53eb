#pragma once
// The camera rig's zoom: a two-finger pinch moves a target size (or field of view) within its
// bounds, and the camera eases toward it while canMove is set.
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/PointerRouter.h"
#include "ui/InputControl.h"

namespace Quarvel {

class CameraControl final : public Platform::Behaviour {
    PLATFORM_COMPONENT(CameraControl, Platform::Behaviour)

public:
    enum class ZoomMode { Fov = 0, Position = 1, OrthoSize = 2 };

    Platform::Handle<Platform::Camera> cam;
    ZoomMode zoomMode = ZoomMode::OrthoSize;
    bool canMove = false;
    float fov = 60;
    float targetFov = 0;
    float targetFovSpeed = 0.1f;
    float minFov = 30;
    float maxFov = 90;
    float fovZoomSpeed = 10;
    float orthoSize = 10;
    float TargetOrthoSize = 0;
    float targetOrthoSizeSpeed = 0.05f;
    float minOrthoSize = 5;
    float maxOrthoSize = 20;
    float orthoZoomSpeed = 3;
    float _lastPinchDistance = 0;
    float pinchDistanceMul = 0.1f;

    void Update() override;
    void OnDestroy() override;

    // Throws std::out_of_range for a mode outside the three.
    void ZoomInit();
    void OnFingerDown(const Platform::Finger& finger);
    void OnFingerMove(const Platform::Finger& finger);
    void PinchZoom();
    float GetFingerDistance() const;
    void Zoom(float zoomDelta);
    void ZoomFov(float zoomDelta);
    void ZoomOrthoSize(float zoomDelta);
    void ZoomPosition(float) {}
    void ZoomUpdate(float deltaTime);

private:
    void Start();
    void ZoomUpdateFov(float deltaTime);
    void ZoomUpdateOrthoSize(float deltaTime);

    bool started_ = false;
    Platform::Handle<InputControl> input_;
    int downId_ = 0;
    int moveId_ = 0;
};

} // namespace Quarvel

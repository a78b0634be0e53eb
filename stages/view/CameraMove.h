#pragma once
// The camera rig's mover: eases the rig toward a target pose, lets the first finger drag the
// target inside a box, and switches the camera to an orthographic view held in a 2D box.
#include "platform/BoxCollider2D.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/PointerRouter.h"
#include "platform/VirtualCameraConfiner2D.h"
#include "platform/VirtualCameraDriver.h"
#include "ui/InputControl.h"

namespace Quarvel {

// The rig's start pose, speeds, drag directions and the allowed box of its target.
struct CameraMoveData {
    Platform::Vec3 startPosition{0, 0, -10};
    Platform::Vec3 startRotation{0, 0, 0};
    float speed = 4;
    float offsetDelta = 10;
    Platform::Vec3 xDirection{-1, 0, 0};
    Platform::Vec3 yDirection{0, 0, -1};
    Platform::Vec3 offsetMinRange{-10, 0, -10};
    Platform::Vec3 offsetMaxRange{10, 0, 10};

    // The ranges are relative to the start until this makes them absolute.
    void Init() {
        offsetMinRange += startPosition;
        offsetMaxRange += startPosition;
    }
    void SetRange(Platform::Vec3 startPos, Platform::Vec3 minRange, Platform::Vec3 maxRange) {
        offsetMinRange = minRange + startPos;
        offsetMaxRange = maxRange + startPos;
    }
};

class CameraMove final : public Platform::Behaviour {
    PLATFORM_COMPONENT(CameraMove, Platform::Behaviour)

public:
    // Directions shorter than this do not drag.
    static constexpr float kMinDirection = 1e-5f;

    Platform::Node* _trans = nullptr;
    Platform::Vec2 _pointDownPos{};
    Platform::Vec3 _targetPos{};
    Platform::Vec3 _targetRot{};
    Platform::Vec3 _currentPos{};
    CameraMoveData* _instanceData = nullptr;
    CameraMoveData _originInstanceData;
    CameraMoveData originCameraMoveData;
    bool CanMove = true;
    bool CanTouchMove = true;
    Platform::Handle<Platform::VirtualCameraConfiner2D> virtualCameraConfiner;
    Platform::Handle<Platform::VirtualCameraDriver> virtualCameraDriver;
    Platform::Handle<Platform::Camera> camera;

    float Speed() const { return _instanceData == nullptr ? 0 : _instanceData->speed; }
    float OffsetDelta() const { return _instanceData == nullptr ? 0 : _instanceData->offsetDelta; }
    CameraMoveData* InstanceData() const { return _instanceData; }
    Platform::Vec3 TargetPos() const { return _targetPos; }
    void SetTargetPos(Platform::Vec3 position) { _targetPos = position; }
    Platform::Vec3 TargetRot() const { return _targetRot; }
    void SetTargetRot(Platform::Vec3 rotation) { _targetRot = rotation; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetData(CameraMoveData* data);
    void SetOriginData() { SetData(&_originInstanceData); }
    void SetPositionImmediate(Platform::Vec3 position);
    void SetRotationImmediate(Platform::Vec3 rotation);
    void ResetY();
    void SetCameraBox(Platform::BoxCollider2D* shape);
    void Move();
    static Platform::Vec3 Clamp(Platform::Vec3 value, Platform::Vec3 min, Platform::Vec3 max);
    void TouchOnFingerDown(const Platform::Finger& finger);
    void TouchOnFingerMove(const Platform::Finger& finger);
    void InitEvent(InputControl*) {}
    // One frame of easing over dt seconds.
    void Ease(float dt);

private:
    void Start();
    bool CanDrag(const Platform::Finger& finger) const;

    bool started_ = false;
    Platform::Handle<InputControl> input_;
    int downId_ = 0;
    int moveId_ = 0;
};

} // namespace Quarvel

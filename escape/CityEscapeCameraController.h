#pragma once
// The chase camera (race camera 3): follows the player car along x after every frame and makes
// the final glide at the finish.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace Platform {
class Camera;
}

namespace Quarvel {

class CityEscapeCameraController final : public Platform::Behaviour {
    PLATFORM_COMPONENT(CityEscapeCameraController, Platform::Behaviour)

public:
    Platform::Handle<Platform::Node> _target;
    Platform::Vec3 _targetPosition{};
    Platform::Vec3 offset{0, 6, -12};
    Platform::Handle<Platform::Camera> cam;
    float targetFov = 60;
    float targetFovSpeed = 0.1f;
    bool canMove = true;

    void SetTarget(Platform::Node* target);
    void Final(Platform::Vec3 position, float duration);
    void LateUpdate() override;
    // The follow on its own, as the frame runs it.
    void Follow();
};

} // namespace Quarvel

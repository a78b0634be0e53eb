#pragma once
// The virtual-camera rig: a virtual camera describes where a camera should be, a driver on the
// real camera (VirtualCameraDriver.h) puts the camera there each late frame, and a confiner beside
// the virtual camera keeps the view inside a 2D box (VirtualCameraConfiner2D.h).
//
// Of the enabled virtual cameras the live one has the highest priority (the one enabled last
// among equals). Its pose: the followed node's position plus `offset` (its own position without
// one), its own rotation, then its confiner's correction.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace Platform {

class Camera;
class Node;

class VirtualCamera final : public Behaviour {
    PLATFORM_COMPONENT(VirtualCamera, Behaviour)
public:
    Handle<Node> follow;
    Vec3 offset{};
    int priority = 10;

    void OnEnable() override;
    void OnDisable() override;

    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    // Where `camera` goes while this one is live.
    Pose PoseFor(const Camera& camera) const;

    // The live virtual camera, or nullptr.
    static VirtualCamera* Live();
};

} // namespace Platform

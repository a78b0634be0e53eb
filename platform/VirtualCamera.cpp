/*
 * Keeps the enabled virtual cameras in the order they were enabled, picks the live one from that
 * list and works out its pose. The list holds raw pointers that OnDisable removes.
 */
#include "platform/VirtualCamera.h"

#include "platform/Camera.h"
#include "platform/Node.h"
#include "platform/VirtualCameraConfiner2D.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {
std::vector<VirtualCamera*>& EnabledVirtualCameras() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}
} // namespace

void VirtualCamera::OnEnable() { EnabledVirtualCameras().push_back(this); }

void VirtualCamera::OnDisable() {
    auto& cameras = EnabledVirtualCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* live = nullptr;
    // The >= lets a later entry win a tie: priorities 10, 20, 20 give the third camera.
    for (VirtualCamera* c : EnabledVirtualCameras())
        if (live == nullptr || c->priority >= live->priority) live = c;
    return live;
}

VirtualCamera::Pose VirtualCamera::PoseFor(const Camera& camera) const {
    const Node& node = GetNode();
    const Node* target = follow.Get();
    Pose pose{target != nullptr ? target->Position() + offset : node.Position(), node.Rotation()};
    // Confining comes last so that the correction covers the offset too.
    if (const auto* confiner = node.GetComponent<VirtualCameraConfiner2D>()) pose.position = confiner->Confine(pose.position, camera);
    return pose;
}

} // namespace Platform

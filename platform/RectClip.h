#pragma once
// A rectangle that clips what lies below it: the node's children are drawn and hit only inside
// its rectangle (a reel's window over its strip). As a raycast filter it refuses every touch
// outside the rectangle on its node and below; front ends clip their drawing by it.
#include "platform/Graphics.h"

namespace Platform {

class RectClip : public Behaviour, public RaycastFilter {
    PLATFORM_COMPONENT(RectClip, Behaviour)
public:
    void OnAttached() override;
    bool IsRaycastLocationValid(Vec2 screen, const Camera* camera) const override;
};

} // namespace Platform

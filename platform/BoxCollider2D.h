#pragma once
// A 2D box in the world's x-y plane: a shape for the camera confiner (there is no 2D physics).
// Its world bounds are the axis-aligned box around its transformed corners.
#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {

class BoxCollider2D final : public Behaviour {
    PLATFORM_COMPONENT(BoxCollider2D, Behaviour)
public:
    Vec2 offset{};
    Vec2 size{1, 1};

    Rect WorldBounds() const;
};

} // namespace Platform

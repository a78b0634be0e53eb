#pragma once
// A hole of an inverse mask (InverseMask.h): while enabled and active it cuts its rectangle out of
// the dim graphic above it.
#include "platform/Graphics.h"

namespace Platform {

class MaskHole : public Behaviour {
    PLATFORM_COMPONENT(MaskHole, Behaviour)
public:
    void OnAttached() override;
    // The hole covers the screen point (its rectangle through the canvas camera).
    bool Contains(Vec2 screen) const;
};

} // namespace Platform

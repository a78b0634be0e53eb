#pragma once
// The inverse mask: a dim graphic with holes cut out of it.
//
// InverseMask sits on the dim graphic; every enabled, active MaskHole below it cuts the hole's
// rectangle out of the dim area. A HoleRaycastFilter, placed on the dim graphic, is bound to one
// hole: it reports a touch as missing the graphic (so the touch reaches what lies beneath)
// exactly when the filter is enabled and active, its hole is enabled and active, and the touch
// lies inside the hole's rectangle. A filter bound to nothing, or to a hidden hole, lets no touch
// through. Holes that no filter is bound to are visible cut-outs that still catch touches.
#include "platform/Graphics.h"

#include <vector>

namespace Platform {

class MaskHole : public Behaviour {
    PLATFORM_COMPONENT(MaskHole, Behaviour)
public:
    void OnAttached() override;
    // The hole covers the screen point (its rectangle through the canvas camera).
    bool Contains(Vec2 screen) const;
};

class InverseMask : public Behaviour {
    PLATFORM_COMPONENT(InverseMask, Behaviour)
public:
    std::vector<MaskHole*> ActiveHoles() const;
    // True where the dim area shows: inside the mask's rectangle and outside every active hole.
    bool IsDimmedAt(Vec2 screen) const;
};

class HoleRaycastFilter : public Behaviour, public RaycastFilter {
    PLATFORM_COMPONENT(HoleRaycastFilter, Behaviour)
public:
    Handle<MaskHole> hole;
    void Bind(MaskHole* target) { hole = target; }
    bool IsRaycastLocationValid(Vec2 screen, const Camera* camera) const override;
};

} // namespace Platform

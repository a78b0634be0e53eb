#pragma once
// The inverse mask: a dim graphic with holes cut out of it.
//
// InverseMask sits on the dim graphic; every enabled, active MaskHole below it cuts the hole's
// rectangle out of the dim area. A HoleRaycastFilter, placed on the dim graphic, is bound to one
// hole and lets touches through inside it only (HoleRaycastFilter.h). Holes that no filter is
// bound to are visible cut-outs that still catch touches.
#include "platform/Graphics.h"
#include "platform/HoleRaycastFilter.h"
#include "platform/MaskHole.h"

#include <vector>

namespace Platform {

class InverseMask : public Behaviour {
    PLATFORM_COMPONENT(InverseMask, Behaviour)
public:
    std::vector<MaskHole*> ActiveHoles() const;
    // True where the dim area shows: inside the mask's rectangle and outside every active hole.
    bool IsDimmedAt(Vec2 screen) const;
};

} // namespace Platform

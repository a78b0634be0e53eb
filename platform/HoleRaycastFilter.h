#pragma once
// A raycast filter on a dim graphic, bound to one hole (MaskHole.h): it reports a touch as missing
// the graphic, so that it reaches what lies beneath, exactly when the filter is enabled and active,
// its hole is enabled and active, and the touch lies inside the hole. A filter bound to nothing,
// or to a hidden hole, lets no touch through.
#include "platform/Graphics.h"
#include "platform/MaskHole.h"

namespace Platform {

class HoleRaycastFilter : public Behaviour, public RaycastFilter {
    PLATFORM_COMPONENT(HoleRaycastFilter, Behaviour)
public:
    Handle<MaskHole> hole;
    void Bind(MaskHole* target) { hole = target; }
    bool IsRaycastLocationValid(Vec2 screen, const Camera* camera) const override;
};

} // namespace Platform

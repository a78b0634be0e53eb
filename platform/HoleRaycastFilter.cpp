/*
 * Lets a touch miss the dim graphic only inside a bound hole that is showing.
 */
#include "platform/HoleRaycastFilter.h"

namespace Platform {

bool HoleRaycastFilter::IsRaycastLocationValid(Vec2 screen, const Camera*) const {
    const MaskHole* target = hole.Get();
    if (!IsActiveAndEnabled() || target == nullptr || !target->IsActiveAndEnabled()) return true;
    return !target->Contains(screen);
}

} // namespace Platform

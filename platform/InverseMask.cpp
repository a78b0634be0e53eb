#include "platform/InverseMask.h"

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"

namespace Platform {

void MaskHole::OnAttached() { GetNode().GetOrAddComponent<RectTransform>(); }

bool MaskHole::Contains(Vec2 screen) const {
    return RectUtility::RectangleContainsScreenPoint(GetNode(), screen, EventCameraOf(GetNode()));
}

std::vector<MaskHole*> InverseMask::ActiveHoles() const {
    std::vector<MaskHole*> out;
    for (MaskHole* hole : GetNode().GetComponentsInChildren<MaskHole>())
        if (hole->IsActiveAndEnabled()) out.push_back(hole);
    return out;
}

bool InverseMask::IsDimmedAt(Vec2 screen) const {
    if (!IsActiveAndEnabled()) return false;
    if (!RectUtility::RectangleContainsScreenPoint(GetNode(), screen, EventCameraOf(GetNode()))) return false;
    for (MaskHole* hole : ActiveHoles())
        if (hole->Contains(screen)) return false;
    return true;
}

bool HoleRaycastFilter::IsRaycastLocationValid(Vec2 screen, const Camera*) const {
    const MaskHole* target = hole.Get();
    if (!IsActiveAndEnabled() || target == nullptr || !target->IsActiveAndEnabled()) return true;
    return !target->Contains(screen);
}

} // namespace Platform

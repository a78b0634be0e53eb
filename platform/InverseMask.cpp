/*
 * Decides whether a screen point lies on the dim area: the mask's own rectangle is tested first,
 * then each active hole below it.
 */
#include "platform/InverseMask.h"

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"

namespace Platform {

std::vector<MaskHole*> InverseMask::ActiveHoles() const {
    std::vector<MaskHole*> out;
    for (MaskHole* hole : GetNode().GetComponentsInChildren<MaskHole>())
        if (hole->IsActiveAndEnabled()) out.push_back(hole);
    return out;
}

bool InverseMask::IsDimmedAt(Vec2 screen) const {
    // A mask that is off dims nothing, so neither its rectangle nor its holes matter.
    if (!IsActiveAndEnabled()) return false;
    if (!RectUtility::RectangleContainsScreenPoint(GetNode(), screen, EventCameraOf(GetNode()))) return false;
    for (MaskHole* hole : ActiveHoles())
        if (hole->Contains(screen)) return false;
    return true;
}

} // namespace Platform

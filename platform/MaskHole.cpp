/*
 * Hit test for a rectangular hole: attaching makes sure the node has a RectTransform, and Contains
 * tests a screen point against that rectangle through the node's event camera.
 */
#include "platform/MaskHole.h"

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"

namespace Platform {

void MaskHole::OnAttached() { GetNode().GetOrAddComponent<RectTransform>(); }

bool MaskHole::Contains(Vec2 screen) const {
    return RectUtility::RectangleContainsScreenPoint(GetNode(), screen, EventCameraOf(GetNode()));
}

} // namespace Platform

/*
 * Accepts touches only inside the node's rectangle, which attaching ensures exists; while disabled
 * or inactive it refuses nothing.
 */
#include "platform/RectClip.h"

#include "platform/Camera.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"

namespace Platform {

void RectClip::OnAttached() { GetNode().GetOrAddComponent<RectTransform>(); }

bool RectClip::IsRaycastLocationValid(Vec2 screen, const Camera* camera) const {
    if (!IsActiveAndEnabled()) return true;
    return RectUtility::RectangleContainsScreenPoint(GetNode(), screen, camera);
}

} // namespace Platform

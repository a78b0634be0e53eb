/*
 * Clamps a camera position to a box on x and y separately, using half the view's size as the
 * margin.
 */
#include "platform/VirtualCameraConfiner2D.h"

#include "platform/BoxCollider2D.h"
#include "platform/Camera.h"

namespace Platform {

namespace {
// The centre of a view `half` wide either side, held inside [lo, hi].
float ConfineAxis(float centre, float half, float lo, float hi) {
    // For a box from 0 to 10 and a half view of 6 the limits would cross (6 and 4), so the middle,
    // 5, is used.
    if (2 * half > hi - lo) return (lo + hi) * 0.5f;
    return ClampLowFirst(centre, lo + half, hi - half);
}
} // namespace

Vec3 VirtualCameraConfiner2D::Confine(Vec3 position, const Camera& camera) const {
    const BoxCollider2D* shape = boundingShape2D.Get();
    if (!IsActiveAndEnabled() || shape == nullptr || !shape->Enabled()) return position;
    const Rect box = shape->WorldBounds();
    // Zero half sizes make the clamp act on the position itself.
    const float halfHeight = camera.orthographic ? camera.orthographicSize : 0;
    const float halfWidth = halfHeight * camera.Aspect();
    return {ConfineAxis(position.x, halfWidth, box.xMin(), box.xMax()), ConfineAxis(position.y, halfHeight, box.yMin(), box.yMax()),
            position.z};
}

} // namespace Platform

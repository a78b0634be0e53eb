/*
 * Takes the smallest and largest world x and y of the four transformed corners, so the bounds also
 * enclose a rotated box.
 */
#include "platform/BoxCollider2D.h"

#include "platform/Node.h"

#include <algorithm>

namespace Platform {

Rect BoxCollider2D::WorldBounds() const {
    const Node& node = GetNode();
    const Vec2 half = size * 0.5f;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the x side and bit 1 the y side: i = 2 gives -half.x, +half.y.
        const Vec2 corner{offset.x + (i & 1 ? half.x : -half.x), offset.y + (i & 2 ? half.y : -half.y)};
        const Vec3 w = node.TransformPoint(corner);
        xMin = i == 0 ? w.x : std::min(xMin, w.x);
        xMax = i == 0 ? w.x : std::max(xMax, w.x);
        yMin = i == 0 ? w.y : std::min(yMin, w.y);
        yMax = i == 0 ? w.y : std::max(yMax, w.y);
    }
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}

} // namespace Platform

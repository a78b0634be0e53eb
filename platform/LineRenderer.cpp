/*
 * Stores a line's points behind bounds-checked int indices and converts a point from node space to
 * world space when asked.
 */
#include "platform/LineRenderer.h"

#include "platform/Node.h"

namespace Platform {

// Shrinking drops points from the end; the remaining ones keep their positions.
void LineRenderer::SetPositionCount(int count) { positions.resize(count > 0 ? static_cast<size_t>(count) : 0); }

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index >= 0 && index < PositionCount()) positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? positions[static_cast<size_t>(index)] : Vec3{};
}

Vec3 LineRenderer::WorldPoint(int index) const {
    const Vec3 p = GetPosition(index);
    return useWorldSpace ? p : GetNode().TransformPoint(p);
}

} // namespace Platform

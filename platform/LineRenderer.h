#pragma once
// A polyline through a list of points, in world space or in its node's space, with a width that
// runs from startWidth at the first point to endWidth at the last. Headless it only holds them;
// the window draws it.
#include "platform/Component.h"
#include "platform/Math.h"

#include <vector>

namespace Platform {

class LineRenderer final : public Behaviour {
    PLATFORM_COMPONENT(LineRenderer, Behaviour)
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color color = Color::White();

    int PositionCount() const { return static_cast<int>(positions.size()); }
    // New points are (0, 0, 0); a negative count is taken as 0.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (set) or give (0, 0, 0) (get).
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;
    // Point `index` in world space.
    Vec3 WorldPoint(int index) const;
};

} // namespace Platform

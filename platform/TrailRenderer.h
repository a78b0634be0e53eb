#pragma once
// A trail left behind a moving node: while `emitting`, each late frame adds the node's world
// position once it has moved minVertexDistance from the last point; a point lives `time` seconds
// of frames and then goes. Points stay where they were laid when the node moves on, is detached
// or stops emitting; Clear drops them all. The window draws them as a polyline.
#include "platform/Component.h"
#include "platform/Math.h"

#include <vector>

namespace Platform {

class TrailRenderer final : public Behaviour {
    PLATFORM_COMPONENT(TrailRenderer, Behaviour)
public:
    float time = 5;
    bool emitting = true;
    float minVertexDistance = 0.1f;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color color = Color::White();

    struct Point {
        Vec3 position;
        double born; // the host's time when laid
    };
    const std::vector<Point>& Points() const { return points_; }
    int PositionCount() const { return static_cast<int>(points_.size()); }
    void Clear() { points_.clear(); }

    void LateUpdate() override;

private:
    std::vector<Point> points_;
};

} // namespace Platform

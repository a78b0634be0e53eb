#pragma once
// A spline through points: Catmull-Rom between them, open (ends at the first and last point) or
// closed (the last point runs back to the first). Without points of its own it takes its child
// nodes' local positions, in order, when first used. Evaluate takes a fraction of the arc length, so
// equal steps of it are equal distances along the track. Points are in the node's space.
#include "platform/Component.h"
#include "platform/Math.h"

#include <vector>

namespace Platform {

class Spline final : public Component {
    PLATFORM_COMPONENT(Spline, Component)
public:
    static constexpr int kSamplesPerSegment = 16;

    std::vector<Vec3> points;
    bool closed = false;

    // Call after changing points or closed (templates and Evaluate do it once by themselves).
    void Rebuild();
    // The world point at `percent` of the length; an open spline clamps to [0, 1], a closed one
    // wraps (1 is the start again). The node's position with fewer than two points.
    Vec3 Evaluate(double percent) const;
    // The fraction of the length of the point on the spline nearest `world`; 0 without a spline.
    double Project(Vec3 world) const;
    float Length() const;

private:
    void EnsureBuilt() const;
    Vec3 SamplePoint(size_t segment, float t) const;
    Vec3 ToWorld(Vec3 local) const;

    mutable std::vector<Vec3> samples_;   // local points along the curve
    mutable std::vector<float> lengths_;  // arc length up to each sample
    mutable size_t builtFor_ = 0;         // the point count the table was built for (+1 when closed)
    mutable bool built_ = false;
};

} // namespace Platform

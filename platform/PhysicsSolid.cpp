/*
 * Decides whether two solids overlap and how large a world-aligned box encloses one. Overlap picks
 * the sphere, box-sphere or box-box test by the kinds of its arguments; the box tests rely on unit
 * axes and non-negative half extents.
 */
#include "platform/PhysicsSolid.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float Component(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Clamps the ball's centre to the box along each box axis and measures the gap that remains. With
// half extent 1, radius 2 and the ball 3 away along x, the gap is 2, so they touch.
bool BoxSphere(const PhysicsSolid& box, const PhysicsSolid& ball) {
    Vec3 d = ball.center - box.center;
    Vec3 closest = box.center;
    for (int i = 0; i < 3; ++i) {
        float h = Component(box.half, i);
        closest += box.axis[i] * std::clamp(Vec3::Dot(d, box.axis[i]), -h, h);
    }
    Vec3 gap = ball.center - closest;
    return Vec3::Dot(gap, gap) <= ball.radius * ball.radius;
}

// The separating-axis test of two boxes: their axes and the nine cross products.
bool BoxBox(const PhysicsSolid& a, const PhysicsSolid& b) {
    // For near-parallel edges the cross product is almost zero; this margin keeps rounding from
    // reporting a false separation there.
    constexpr float kEps = 1e-6f;
    float r[3][3], absR[3][3], t[3];
    Vec3 d = b.center - a.center;
    for (int i = 0; i < 3; ++i) {
        // Offset and rotation are expressed in a's frame, so the tests below need no more world
        // vectors.
        t[i] = Vec3::Dot(d, a.axis[i]);
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vec3::Dot(a.axis[i], b.axis[j]);
            absR[i][j] = std::fabs(r[i][j]) + kEps;
        }
    }
    const float ha[3] = {a.half.x, a.half.y, a.half.z}, hb[3] = {b.half.x, b.half.y, b.half.z};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ha[i] + hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2]) return false;
    for (int j = 0; j < 3; ++j) {
        float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j] + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            // The cross product is not normalised: both sides of the comparison scale by the same
            // length.
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

} // namespace

bool PhysicsSolid::Overlap(const PhysicsSolid& a, const PhysicsSolid& b) {
    if (a.sphere && b.sphere) {
        Vec3 d = a.center - b.center;
        float r = a.radius + b.radius;
        return Vec3::Dot(d, d) <= r * r;
    }
    if (a.sphere) return BoxSphere(b, a);
    if (b.sphere) return BoxSphere(a, b);
    return BoxBox(a, b);
}

Vec3 PhysicsSolid::Extents() const {
    if (sphere) return {radius, radius, radius};
    // A box with half extents of 1 turned 45 degrees about y reaches about 1.414 along x and z.
    return Abs(axis[0] * half.x) + Abs(axis[1] * half.y) + Abs(axis[2] * half.z);
}

} // namespace Platform

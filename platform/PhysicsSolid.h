#pragma once
// A collider's solid in world space: a box (centre, unit axes, half extents) or a sphere. The world
// tests overlaps on these exactly, after Bullet's broadphase has picked the candidates (Bullet's
// general contact test would run GJK and EPA for every pair of boxes). Touching counts.
#include "platform/Math.h"

namespace Platform {

struct PhysicsSolid {
    bool sphere = false;
    Vec3 center;
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 half;
    float radius = 0;

    // Half the size of the world box around it.
    Vec3 Extents() const;
    static bool Overlap(const PhysicsSolid& a, const PhysicsSolid& b);
};

} // namespace Platform

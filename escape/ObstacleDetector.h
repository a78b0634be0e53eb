#pragma once
// A car's box probe: finds the cars beside or ahead of its car through the engine's box overlap,
// colliders of its mask only (the car layer), and keeps the last one it reported.
#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Physics.h"

#include <array>

namespace Quarvel {

class ObstacleDetector final : public Platform::Behaviour {
    PLATFORM_COMPONENT(ObstacleDetector, Platform::Behaviour)

public:
    enum class Direction { forward = 0, back = 1, left = 2, right = 3 }; // +z, -z, -x, +x

    Platform::Vec3 halfExtents{0.5f, 1, 1};
    float detectDistance = 2;
    int obstacleMask = 0;
    Direction direction = Direction::forward;
    std::array<Platform::Collider*, Platform::Physics::kMaxOverlaps> hitColliders{};
    Platform::Handle<Platform::Node> selfObj;
    Platform::Handle<Platform::Collider> currentHitCollider;

    Platform::Vec3 GetDirection() const;
    // A car on the other side of the road from this probe's car (the first one the test returns).
    bool IsBlocked();
    // Any other car; the last one returned stays the current hit.
    bool IsForwardBlocked();

private:
    int Overlap();
    bool IsSelf(const Platform::Collider& collider) const;
};

} // namespace Quarvel

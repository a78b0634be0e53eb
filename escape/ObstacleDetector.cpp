/*
 * Finds cars near this one by overlapping a box placed detectDistance away along a world axis.
 * Both tests refill hitColliders through Overlap, skip the car's own colliders and store what they
 * find in currentHitCollider. When nothing is found that handle keeps its earlier value, so go by
 * the returned bool first.
 */
#include "escape/ObstacleDetector.h"

#include "escape/BaseCar.h"
#include "platform/Node.h"

namespace Quarvel {

Platform::Vec3 ObstacleDetector::GetDirection() const {
    switch (direction) {
    case Direction::forward: return {0, 0, 1};
    case Direction::back: return {0, 0, -1};
    case Direction::left: return {-1, 0, 0};
    case Direction::right: return {1, 0, 0};
    }
    return {};
}

int ObstacleDetector::Overlap() {
    hitColliders.fill(nullptr);
    // With the default sizes and Direction::right, the box is centred 2 units along +x and spans
    // 1.5 to 2.5. The axes do not turn with the car.
    const Platform::Vec3 centre = GetNode().Position() + GetDirection() * detectDistance;
    return Platform::Physics::OverlapBox(centre, halfExtents, Platform::Quat{}, obstacleMask, hitColliders);
}

bool ObstacleDetector::IsSelf(const Platform::Collider& collider) const {
    const Platform::Node* self = selfObj.Get();
    return self != nullptr && collider.GetNode().IsChildOf(self);
}

bool ObstacleDetector::IsBlocked() {
    const int n = Overlap();
    const Platform::Node* self = selfObj.Get();
    const BaseCar* own = self == nullptr ? nullptr : self->GetComponent<BaseCar>();
    for (int i = 0; i < n; ++i) {
        Platform::Collider* hit = hitColliders[static_cast<size_t>(i)];
        if (IsSelf(*hit)) continue;
        // The mask holds cars only; a collider without a car has no side to compare.
        const BaseCar* other = hit->GetNode().GetComponent<BaseCar>();
        // Without a BaseCar on either end there are no sides to compare, so the hit does not
        // block.
        if (other == nullptr || own == nullptr || other->isRight == own->isRight) continue;
        currentHitCollider = hit;
        return true;
    }
    return false;
}

bool ObstacleDetector::IsForwardBlocked() {
    const int n = Overlap();
    bool found = false;
    for (int i = 0; i < n; ++i) {
        Platform::Collider* hit = hitColliders[static_cast<size_t>(i)];
        if (IsSelf(*hit)) continue;
        currentHitCollider = hit;
        // No early exit: a later hit replaces an earlier one.
        found = true;
    }
    return found;
}

} // namespace Quarvel

#pragma once
#include "core/Ref.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Physics.h"

#include <cstdint>

namespace Platform {
class Node;
class Rigidbody;
class Spline;
class SplineProjector;
class TweenAnimation;
} // namespace Platform

namespace Quarvel {

// An obstacle car's crash: knocked aside away from the hit, it slows the car that hit it.
class ObstacleCrash final : public Platform::Behaviour, public Platform::CollisionHandler {
    PLATFORM_COMPONENT(ObstacleCrash, Platform::Behaviour)

public:
    static constexpr float KnockForce = 200;
    Platform::Rigidbody* physicsBody = nullptr;
    Platform::TweenAnimation* crashAnim = nullptr;
    float forceValue = 10;

    void Awake() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;
};

} // namespace Quarvel

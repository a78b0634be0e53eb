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

// A speed-up pad: pushes the player's car forward every step it stays on it.
class SpeedUpItem final : public Platform::Behaviour, public Platform::TriggerHandler {
    PLATFORM_COMPONENT(SpeedUpItem, Platform::Behaviour)

public:
    Platform::SplineProjector* splineProjector = nullptr;
    float radius = 10;
    int32_t value = 0;

    void Awake() override;
    void Init(Platform::Spline* spline, int32_t itemValue);
    void SetPos(float progress);
    void OnTriggerStay(Platform::Collider& other) override;
};

} // namespace Quarvel

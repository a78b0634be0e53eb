#pragma once
#include "core/Ref.h"
#include "platform/Component.h"
#include "platform/DebugLines.h"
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

class SplineRaceManager;

// Releases one obstacle car each time it is activated, when the player's car enters.
class ObstacleCreateTrigger final : public Platform::Behaviour, public Platform::TriggerHandler, public Platform::GizmoDrawer {
    PLATFORM_COMPONENT(ObstacleCreateTrigger, Platform::Behaviour)

public:
    SplineRaceManager* raceManager = nullptr;
    Platform::Node* spawnTrans = nullptr; // the zone's first child
    float radius = 5;
    bool enable = false;

    void OnEnable() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    // A green arrow from the zone to where its obstacle starts (its first child); without one,
    // along the zone's forward for its radius.
    void OnDrawGizmos() override;
};

} // namespace Quarvel

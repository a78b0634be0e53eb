#pragma once
// The AI driver of a car: steers along the track's waypoints, slows into turns, turns round when
// the target is behind, and respawns a car that has stood still too long.
#include "platform/Component.h"
#include "platform/Math.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

class BaseController;
class RaceManager;

class RaceCarAI final : public Platform::Behaviour {
    PLATFORM_COMPONENT(RaceCarAI, Platform::Behaviour)

public:
    bool Active = false;
    float TimeBeforeStuck = 5; // 0 or less: never stuck
    int32_t MinimalDistanceToNextWaypoint = 10;
    float FullThrottle = 1;
    float SmallThrottle = 0.3f;
    bool OverrideSteringSpeed = false;
    int32_t SteeringSpeed = 300;
    int32_t StuckingSteeringSpeed = 800;

    void Awake() override;
    void OnEnable() override;
    // Run by the engine and again by the race; each run adds one more respawn reset.
    void Start();
    void LateUpdate() override;

    // The nearest waypoint ahead of the car, or -1.
    int32_t GetAIWaypointClosest() const;
    // No waypoint ahead keeps the current target.
    void ResetAIWaypointToClosest();
    bool IsStuck();
    void EvaluateNextWaypoint();
    void EvaluateDirection();
    void CalculateValues();
    float PlaneDistanceToWaypoints() const;
    void StopCurrently();

    int32_t CurrentWaypoint() const { return currentWaypoint_; }
    float Direction() const { return direction_; }
    float AccelerationOut() const { return acceleration_; }
    float TargetAngle() const { return targetAngleAbsolute_; }
    void SetWaypoints(std::vector<Platform::Vec3> waypoints);
    void SetTarget(Platform::Vec3 target) { targetWaypoint_ = target; }

private:
    float GameTime() const;
    static constexpr float largeAngleDistance_ = 90;
    static constexpr float smallAngleDistance_ = 5;
    static constexpr float minimalSpeedForBrakes_ = 0.5f;
    static constexpr float maximalDistanceStuck_ = 0.5f;
    std::vector<Platform::Vec3> aiWaypoints_;
    BaseController* controller_ = nullptr;
    int32_t currentWaypoint_ = 0;
    float direction_ = 0;
    float acceleration_ = 0;
    Platform::Vec3 targetWaypoint_{};
    RaceManager* raceManager_ = nullptr;
    float targetAngleAbsolute_ = 0;
    int32_t newDirection_ = 0;
    float stuckTime_ = 0;
    Platform::Vec3 lastPosition_{};
    bool started_ = false;
};

} // namespace Quarvel

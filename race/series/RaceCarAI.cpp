/*
 * Drives a car by turning the angle to its current waypoint into a throttle and a steering value.
 * Start copies the waypoints from the race manager's list and picks the nearest one ahead.
 * LateUpdate then tests for being stuck, advances the waypoint, measures the angle and chooses the
 * outputs; these steps pass their results through member fields, so their order matters. While
 * Active is off, the car's own controller calls IsStuck instead.
 */
#include "race/series/RaceCarAI.h"

#include "platform/Host.h"
#include "platform/Node.h"
#include "race/BaseController.h"
#include "race/CarController.h"
#include "race/series/RaceCarController.h"
#include "race/RaceManager.h"
#include "race/series/WaypointList.h"

#include <cmath>
#include <limits>

namespace Quarvel {

void WaypointList::Awake() {
    // Start may call this before the engine does, so a filled list is left alone and no position
    // is added twice.
    if (!items.empty()) return;
    for (Platform::Node* child : GetNode().Children()) items.push_back(child->Position());
}

void RaceCarAI::Awake() { controller_ = GetNode().GetComponent<BaseController>(); }

void RaceCarAI::OnEnable() {
    // Only the first enabling runs Start from here, so switching the component off and on does not
    // raise aiRespawnResets again.
    if (started_) return;
    started_ = true;
    Start();
}

void RaceCarAI::SetWaypoints(std::vector<Platform::Vec3> waypoints) {
    aiWaypoints_ = std::move(waypoints);
    currentWaypoint_ = 0;
    if (!aiWaypoints_.empty()) targetWaypoint_ = aiWaypoints_.front();
}

void RaceCarAI::Start() {
    controller_ = GetNode().GetComponent<BaseController>();
    raceManager_ = RaceManager::FindInScene();
    Platform::Node* list = raceManager_ != nullptr ? raceManager_->AIWaypoints.Get() : nullptr;
    if (WaypointList* waypoints = list != nullptr ? list->GetComponent<WaypointList>() : nullptr) {
        if (waypoints->items.empty()) waypoints->Awake();
        SetWaypoints(waypoints->items);
    }
    if (auto* car = dynamic_cast<RaceCarController*>(controller_)) ++car->aiRespawnResets;
    ResetAIWaypointToClosest();
}

int32_t RaceCarAI::GetAIWaypointClosest() const {
    const Platform::Vec3 position = GetNode().Position(), forward = GetNode().Forward();
    int32_t best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < aiWaypoints_.size(); ++i) {
        // A positive dot product means the point lies in front of the car: one 2 units behind is
        // skipped even if the next one ahead is 30 away.
        if (!(Platform::Vec3::Dot(aiWaypoints_[i] - position, forward) > 0)) continue;
        const float d = Platform::Vec3::Distance(aiWaypoints_[i], position);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

void RaceCarAI::ResetAIWaypointToClosest() {
    const int32_t closest = GetAIWaypointClosest();
    if (closest < 0) return;
    currentWaypoint_ = closest;
    targetWaypoint_ = aiWaypoints_[static_cast<size_t>(closest)];
}

float RaceCarAI::GameTime() const { return static_cast<float>(Platform::Host::Get().Time()); }

bool RaceCarAI::IsStuck() {
    if (TimeBeforeStuck <= 0) return false;
    const Platform::Vec3 position = GetNode().Position();
    // The reference position moves only after the car has got 0.5 away from it, so jitter on the
    // spot does not reset the timer.
    if (Platform::Vec3::Distance(lastPosition_, position) >= maximalDistanceStuck_) {
        lastPosition_ = position;
        stuckTime_ = 0;
        return false;
    }
    // Zero means that no timing is running. With the default 5, timing begun at 12 s reports stuck
    // on the first call after 17 s, then starts afresh.
    if (stuckTime_ == 0) stuckTime_ = GameTime();
    if (GameTime() - stuckTime_ > TimeBeforeStuck) {
        stuckTime_ = 0;
        return true;
    }
    return false;
}

float RaceCarAI::PlaneDistanceToWaypoints() const {
    const Platform::Vec3 p = GetNode().Position();
    return std::hypot(targetWaypoint_.x - p.x, targetWaypoint_.z - p.z);
}

void RaceCarAI::EvaluateNextWaypoint() {
    if (aiWaypoints_.empty() || !(PlaneDistanceToWaypoints() < static_cast<float>(MinimalDistanceToNextWaypoint))) return;
    // The index wraps for the next lap: with 4 waypoints, 3 is followed by 0. Height is left out
    // of the distance, so a waypoint above or below the car still counts as reached.
    currentWaypoint_ = (currentWaypoint_ + 1) % static_cast<int32_t>(aiWaypoints_.size());
    targetWaypoint_ = aiWaypoints_[static_cast<size_t>(currentWaypoint_)];
}

void RaceCarAI::EvaluateDirection() {
    const Platform::Vec3 p = GetNode().Position(), f3 = GetNode().Forward();
    const Platform::Vec3 d{targetWaypoint_.x - p.x, 0, targetWaypoint_.z - p.z};
    const Platform::Vec3 f{f3.x, 0, f3.z};
    const double lengths = static_cast<double>(d.Length()) * f.Length();
    // A target right at the car's position has no direction; angle 0 makes CalculateValues drive
    // straight on at full throttle.
    if (lengths < 1e-15) {
        targetAngleAbsolute_ = 0;
    } else {
        // Rounding can push the ratio just past 1, for which acos would return NaN.
        const double c = std::clamp(static_cast<double>(Platform::Vec3::Dot(d, f)) / lengths, -1.0, 1.0);
        targetAngleAbsolute_ = static_cast<float>(std::acos(c) * 180.0 / 3.14159265358979323846);
    }
    // The sign of the flat cross product gives the side. Facing +z, a target 5 to +x yields 5 and
    // so 1; at -5 it yields -1.
    newDirection_ = d.x * f.z - d.z * f.x < 0 ? -1 : 1;
}

void RaceCarAI::CalculateValues() {
    const float angle = targetAngleAbsolute_;
    if (angle > largeAngleDistance_) {
        // LateUpdate applies its own steering speed before this runs, so the value for large
        // angles wins in that frame.
        if (controller_ != nullptr) controller_->SteeringSpeed = static_cast<float>(StuckingSteeringSpeed);
        // Above 91 degrees the steering is 1 whichever side the target is on, so the car keeps
        // turning one way until it has come round.
        if (angle - largeAngleDistance_ > 1) {
            direction_ = 1;
            acceleration_ = SmallThrottle;
        } else {
            direction_ = static_cast<float>(-newDirection_);
            acceleration_ = controller_ != nullptr && controller_->Speed() > minimalSpeedForBrakes_ ? -FullThrottle : SmallThrottle;
        }
    } else if (angle > smallAngleDistance_) {
        direction_ = static_cast<float>(newDirection_);
        acceleration_ = SmallThrottle;
    } else {
        direction_ = 0;
        acceleration_ = FullThrottle;
    }
}

void RaceCarAI::LateUpdate() {
    if (controller_ == nullptr || !controller_->IsPlaying() || !Active) return;
    if (OverrideSteringSpeed) controller_->SteeringSpeed = static_cast<float>(SteeringSpeed);
    // A stuck car is respawned and sent no input this frame, since the angle and outputs still
    // belong to the old place.
    if (IsStuck()) {
        controller_->Respawn();
        return;
    }
    EvaluateNextWaypoint();
    EvaluateDirection();
    CalculateValues();
    controller_->VerticalPosition(acceleration_);
    controller_->HorizontalPosition(direction_);
}

void RaceCarAI::StopCurrently() {
    direction_ = 0;
    acceleration_ = 0;
    Active = false;
}

} // namespace Quarvel

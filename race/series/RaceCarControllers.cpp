/*
 * Adds the speed cap, boosts, driven distance and respawn of the spline race to CarController.
 * InitController records the start pose and resets the race counters, and Respawn falls back on
 * that pose, so it has to run before the car can be put back. Accelerate builds the cap from the
 * drift factor and from the multiplier that UseSpeedUpItem changes over time.
 */
#include "race/series/RaceCarController.h"

#include "cars/Unit.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Rigidbody.h"
#include "platform/Spline.h"
#include "platform/SplineProjector.h"
#include "race/series/CarEffects.h"
#include "race/series/RaceCarAI.h"
#include "race/RaceManager.h"

#include <algorithm>
#include <cmath>

namespace Quarvel {

void RaceCarController::Awake() {
    if (sceneObjectEntityIdComponent == nullptr) sceneObjectEntityIdComponent = GetNode().GetComponent<SceneObjectEntityIdComponent>();
    if (splineProjector == nullptr) splineProjector = GetNode().GetComponent<Platform::SplineProjector>();
    if (ai == nullptr) ai = GetNode().GetComponent<RaceCarAI>();
    if (behaviour == nullptr) behaviour = GetNode().GetComponent<CarEffects>();
}

void RaceCarController::InitController() {
    TakeParts();
    TakeCheckpoints();
    startPosition_ = GetNode().Position();
    startRotation_ = GetNode().Rotation();
    // Zeroing speedUpResetTime also ends a boost still under way, because the loop in
    // UseSpeedUpItem tests it after each wait.
    MaximumVelocitySpeedUpItemMul = AccelerationMul = distance = speedUpResetTime = 0;
    currentWaypoint_ = 0;
    lastWaypointCrossed_ = -1;
    finisherPosition_ = 0;
    currentLap_ = 0;
}

void RaceCarController::SetUnit(Unit* unit) {
    unit_ = unit == nullptr ? Ref<Unit>() : Ref<Unit>(*unit);
    if (sceneObjectEntityIdComponent != nullptr) sceneObjectEntityIdComponent->Set(unit);
}

Unit* RaceCarController::GetUnit() const {
    // The stored reference may outlive the unit's use, so a disposed unit is reported as none.
    if (sceneObjectEntityIdComponent == nullptr || !unit_ || unit_->IsDisposed()) return nullptr;
    return unit_.get();
}

void RaceCarController::Update() {
    CarController::Update();
    // This sums the path driven, detours included; GetRaceProgress gives the place along the
    // spline.
    distance += Speed() * static_cast<float>(Platform::Host::Get().DeltaTime());
}

void RaceCarController::LateUpdate() {
    // A car without an AI has no stuck test; a driving AI respawns its car itself.
    if (ai != nullptr && !ai->Active && IsPlaying() && ai->IsStuck()) Respawn();
}

float RaceCarController::DriftThreshold() const { return behaviour != nullptr ? behaviour->StartsLeavingSkidmarksAt : 0.8f; }

float RaceCarController::GetDriftVelocityMul() {
    const float s = std::fabs(CurrentSteeringAmount());
    // With MaximumVelocityDriftMulDrift at 1.5 and a threshold of 0.8, steering 0.9 gives 1 + 0.9
    // * 0.5 = 1.45, while exactly 0.8 gives 1. The default of 1 means no bonus.
    const float mul = s > DriftThreshold() ? 1 + std::min(s, 1.f) * (MaximumVelocityDriftMulDrift - 1) : 1.f;
    currentVelocityDriftMulDrift = mul;
    return mul;
}

void RaceCarController::Accelerate(float gas) {
    if (physicsBody_ == nullptr) return;
    // A MaximumVelocity of 40 with a boost of 0.5 and no drift bonus gives a cap of 60. Above the
    // cap the car is not braked, it just gets no push.
    const float cap = GetDriftVelocityMul() * MaximumVelocity * (1 + MaximumVelocitySpeedUpItemMul);
    const float speed = physicsBody_->Velocity().Length();
    if (speed > cap) return;
    if (IsOffRoad()) {
        // Off the road both the limit and the gas shrink: an OffroadFactor of 2 turns a cap of 60
        // into 30 and halves the push.
        if (speed > cap / OffroadFactor) return;
        gas /= OffroadFactor;
    }
    Push(gas, Acceleration * (1 + AccelerationMul));
}

void RaceCarController::SpeedUpByForce(float value) {
    if (physicsBody_ != nullptr) physicsBody_->AddForce(GetNode().Forward() * value, Platform::ForceMode::Impulse);
}

void RaceCarController::SpeedDownByForce(float value) {
    if (IsOnSpeedBoost() || physicsBody_ == nullptr) return;
    physicsBody_->AddForce(GetNode().Forward() * -value, Platform::ForceMode::Impulse);
}

KivTask<> RaceCarController::UseSpeedUpItem(float value, float duration) {
    speedUpValue = value;
    speedUpResetTime = duration;
    if (behaviour != nullptr) behaviour->SetExhaustFlame(true);
    IsOnSpeedBoost(true);
    while (speedUpResetTime > 0 && IsPlaying()) {
        const float dt = static_cast<float>(Platform::Host::Get().DeltaTime());
        speedUpResetTime -= dt;
        // The multipliers fall to 0 in the pass that uses up the time. A duration of 1 with frames
        // of 0.25 s leaves 0.75, 0.5, 0.25 and 0, so three passes set `value` and the fourth
        // clears it.
        MaximumVelocitySpeedUpItemMul = AccelerationMul = speedUpResetTime > 0 ? value : 0.f;
        TimeScaleComponent* time = TimeScaleComponent::Instance;
        // Without the timer there is nothing to wait on, and the loop would run through the whole
        // duration within one frame.
        if (time == nullptr || !time->ScaleTimerComponent) break;
        KivTask<> frame = ScaleTimerComponentSystem::WaitAsync(time->ScaleTimerComponent, static_cast<int64_t>(dt * 1000));
        co_await std::move(frame);
    }
    IsOnSpeedBoost(false);
    if (behaviour != nullptr) behaviour->SetExhaustFlame(false);
}

void RaceCarController::Respawn() {
    Platform::Vec3 position = startPosition_;
    Platform::Quat rotation = startRotation_;
    if (Score() != 0 && !checkpoints_.empty()) {
        const size_t count = checkpoints_.size();
        // currentWaypoint_ is the checkpoint to reach next, so the one passed last is just before
        // it: of 5, index 3 gives 2 and index 0 gives 4. The Score() test keeps a car that has
        // scored nothing from being sent to the last checkpoint.
        const size_t previous = currentWaypoint_ == 0 ? count - 1 : static_cast<size_t>(currentWaypoint_ - 1) % count;
        if (const Platform::Node* checkpoint = checkpoints_[previous]) {
            position = checkpoint->Position();
            rotation = checkpoint->Rotation();
        }
    }
    StopMoveCurrently();
    GetNode().SetPosition(position);
    GetNode().SetRotation(rotation);
    ++respawnCount;
    // This has to follow the move, since the closest waypoint ahead is judged from the car's new
    // position and rotation.
    if (auto* ai = GetNode().GetComponent<RaceCarAI>())
        for (int i = 0; i < aiRespawnResets; ++i) ai->ResetAIWaypointToClosest();
}

double RaceCarController::GetRaceProgress() const {
    if (splineProjector == nullptr || splineProjector->GetSpline() == nullptr) return -1;
    return splineProjector->ResultPercent();
}

} // namespace Quarvel

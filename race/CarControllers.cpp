/*
 * Update samples the velocity and the ground, and FixedUpdate uses the latest ground result to
 * turn the pedal into a push, a brake or a reverse push, and the steering into a rotation.
 * CurrentGear links these steps: it decides whether a negative pedal brakes or reverses, and which
 * way the car turns.
 */
#include "race/CarController.h"

#include "platform/Collider.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace Quarvel {

namespace {

float StepTime() { return static_cast<float>(Platform::Host::FixedDeltaTime()); }

} // namespace

bool CarController::IsOffRoad() const { return GroundSceneObject != nullptr && GroundSceneObject->CompareTag("OffRoad"); }

float CarController::NormalizedSpeed() const {
    if (MaximumVelocity == 0) return 0;
    return std::min(std::fabs(Speed()) / MaximumVelocity, 1.f);
}

void CarController::Awake() {
    BaseController::Awake();
    // Gravity is set for the physics as a whole, so the car that awakes last decides it.
    Platform::Physics::SetGravity(Gravity);
    if (physicsBody_ != nullptr) physicsBody_->SetCenterOfMass(physicsBody_->CenterOfMass() + CenterOfMass);
}

void CarController::Update() {
    currentVelocity_ = physicsBody_ != nullptr ? physicsBody_->Velocity() : Platform::Vec3{};
    UpdateGroundSituation();
}

void CarController::UpdateGroundSituation() {
    if (collider_ == nullptr) return;
    const Platform::Bounds bounds = collider_->bounds();
    Platform::PhysicsHit hit;
    if (Platform::Physics::Raycast(bounds.center, {0, -1, 0}, hit, DistanceToTheGroundRaycastLength, Platform::LayerMask::GetMask({"Ground"}))) {
        DistanceToTheGround = hit.distance;
        GroundSceneObject = &hit.collider->GetNode();
    }
    // The ray starts at the collider's centre, so the half height is taken off: a distance of 0.55
    // with an extent of 0.5 leaves 0.05, which is under the default 0.1 and counts as grounded.
    IsGrounded(DistanceToTheGround - bounds.extents.y < CarGroundDistance);
}

void CarController::FixedUpdate() {
    const float gas = CurrentGasPedalAmount();
    if (gas > 0) {
        CurrentGear = Gears::Forward;
        Accelerate(gas);
    }
    // Steering comes before the gear can change to reverse, so the step that switches still turns
    // as in forward gear.
    if (currentSteeringAmount_ != 0) Steer();
    if (gas >= 0) return;
    // A forward car brakes until it has almost stopped. Once in reverse this test fails, so the
    // growing backward speed is not braked.
    if (Speed() > SmallValue && CurrentGear == Gears::Forward) {
        Brake();
        return;
    }
    CurrentGear = Gears::Reverse;
    Accelerate(gas * 0.5f);
}

void CarController::Push(float gas, float acceleration) {
    if (physicsBody_ == nullptr) return;
    // The floor applies to the size and the sign is put back afterwards: pedal 0.1 at acceleration
    // 100 gives 10, raised to 20, while -0.5 gives -50.
    float force = std::max(std::fabs(gas * acceleration), MinimalGasPedalValue);
    if (gas < 0) force = -force;
    physicsBody_->SetVelocity(physicsBody_->Velocity() + GetNode().Forward() * (force * StepTime()));
}

void CarController::Accelerate(float gas) {
    if (physicsBody_ == nullptr) return;
    const float speed = physicsBody_->Velocity().Length();
    // Tested before the push, so one step can still carry the car slightly over the maximum.
    if (speed > MaximumVelocity) return;
    if (IsOffRoad()) {
        // With a maximum of 20 and a factor of 2, pushing stops above speed 10 and a full pedal
        // counts as 0.5.
        if (speed > MaximumVelocity / OffroadFactor) return;
        gas /= OffroadFactor;
    }
    Push(gas, Acceleration);
}

void CarController::Brake() {
    if (physicsBody_ == nullptr || !(Speed() > 0) || CurrentGear != Gears::Forward) return;
    physicsBody_->SetVelocity(physicsBody_->Velocity() - GetNode().Forward() * (BrakeForce * StepTime()));
}

void CarController::Steer() {
    if (physicsBody_ == nullptr) return;
    float angle = currentSteeringAmount_ * StepTime() * SteeringSpeed;
    if (CurrentGear == Gears::Reverse) angle = -angle;
    // A standing car does not turn, and at half the maximum speed it turns at half the rate.
    angle *= NormalizedSpeed();
    physicsBody_->MoveRotation(physicsBody_->Rotation() * Platform::Quat::AngleAxis(angle, {0, 1, 0}));
}

} // namespace Quarvel

/*
 * Turns the car controller's steering, speed and ground state into body roll, wheel turn and rock
 * particles. Update finds the controller on its own node, then runs the effects that are switched
 * on. Steer, Pedal and Normalized give 0 without a controller, so the roll and wheel code needs no
 * null check of its own.
 */
#include "race/CarEffects.h"

#include "platform/AudioSource.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "race/CarController.h"

#include <algorithm>
#include <cmath>

namespace Quarvel {

float CarEffects::Steer() const { return carController_ != nullptr ? carController_->CurrentSteeringAmount() : 0.f; }
float CarEffects::Pedal() const { return carController_ != nullptr ? carController_->CurrentGasPedalAmount() : 0.f; }
float CarEffects::Normalized() const { return carController_ != nullptr ? carController_->NormalizedSpeed() : 0.f; }

void CarEffects::Update() {
    // Retried on each update until found, so the controller may be added to the node after this
    // component.
    if (carController_ == nullptr) carController_ = GetNode().GetComponent<CarController>();
    if (useBodyRoll) CarBodyRoll();
    if (useWheelRoll) TurnWheels();
    if (carController_ != nullptr && carController_->IsGrounded() && useRock) EmitRocks();
}

void CarEffects::SilenceSounds() {
    // Whole nodes are switched off, not just the sources, and empty references are skipped.
    for (auto* source : {EngineSound.Get(), DriftSound.Get(), CrashSound.Get(), BoostSound.Get()})
        if (source != nullptr) source->GetNode().SetActive(false);
}

void CarEffects::CarBodyRoll() {
    const float dt = std::clamp(static_cast<float>(Platform::Host::Get().DeltaTime()), 0.f, 1.f);
    // Closes the dt share of the gap: with full steering 1 and dt 0.02 the value goes 0, 0.02,
    // 0.0396. The clamp of dt to 1 keeps a long frame from overshooting the target.
    steeringBodyRollValue_ += (Steer() - steeringBodyRollValue_) * dt;
    // The angle scales with absolute speed, so a standing car stays level.
    if (Platform::Node* body = CarBody.Get())
        body->SetLocalRotation(Platform::Quat::AngleAxis(steeringBodyRollValue_ * MaximumCarBodyRollAngle * std::fabs(Normalized()), {0, 0, 1}));
}

void CarEffects::TurnWheels() {
    const Platform::Quat turn = Platform::Quat::AngleAxis(Steer() * MaximumWheelSteeringAngle, {0, 1, 0});
    if (Platform::Node* wheel = FrontLeftWheel.Get()) wheel->SetLocalRotation(turn);
    if (Platform::Node* wheel = FrontRightWheel.Get()) wheel->SetLocalRotation(turn);
}

void CarEffects::EmitRocks() {
    const bool ground = !EmitRocksOnlyOffRoad || (carController_ != nullptr && carController_->IsOffRoad());
    // The comparison is strict and ignores the sign: steering exactly at the threshold emits
    // nothing, and both sides emit together.
    const bool on = carController_ != nullptr && carController_->IsGrounded() && ground && std::fabs(Steer()) > StartsEmittingRocksAt;
    for (auto* rocks : {RocksLeft.Get(), RocksRight.Get()})
        if (rocks != nullptr) rocks->SetEmissionEnabled(on);
}

} // namespace Quarvel

/*
 * Race progress comes from trigger contacts: OnTriggerEnter moves the waypoint and lap on, Score
 * folds both into one number, and HasJustFinished compares that with what the race needs. Awake
 * finds the parts and the race manager, and the first enable copies the manager's checkpoints, so
 * Awake has to run first. EnableControls ties the racer to an input player, whose callbacks set
 * the steering and pedal amounts.
 */
#include "race/BaseController.h"

#include "platform/Collider.h"
#include "platform/Node.h"
#include "platform/Rigidbody.h"
#include "race/series/CarEffects.h"
#include "race/series/RaceCarAI.h"
#include "race/RaceManager.h"
#include "race/RacerInput.h"

#include <stdexcept>

namespace Quarvel {

float BaseController::CurrentGasPedalAmount() const {
    // An active AI keeps control of the pedal through the stored amount, even with AutoForward on.
    if (AutoForward && (ai == nullptr || !ai->Active)) return IsPlaying() ? 1.f : 0.f;
    return currentGasPedalAmount_;
}

float BaseController::Speed() const { return physicsBody_ != nullptr ? physicsBody_->Velocity().Length() : 0.f; }

int32_t BaseController::Score() const {
    if (checkpoints_.empty()) return 0;
    // With 5 checkpoints, lap 2 and waypoint 3 give 13.
    return currentWaypoint_ + currentLap_ * static_cast<int32_t>(checkpoints_.size());
}

float BaseController::DistanceToNextWaypoint() const {
    if (checkpoints_.empty() || NodePtr() == nullptr) return 0;
    const Platform::Node* next = checkpoints_[static_cast<size_t>(currentWaypoint_) % checkpoints_.size()];
    return next != nullptr ? Platform::Vec3::Distance(GetNode().Position(), next->Position()) : 0.f;
}

bool BaseController::HasJustFinished(int32_t rank) {
    // Position 0 means no rank yet, so the rank passed in must not be 0 or the racer would be
    // reported as finished again.
    if (finisherPosition_ != 0 || raceManager == nullptr) return false;
    const int32_t count = static_cast<int32_t>(checkpoints_.size());
    // With 5 checkpoints, 3 laps of a closed loop need 15. An open track needs 5, which is reached
    // when the last checkpoint wraps the racer to lap 1, waypoint 0.
    const int32_t needed = raceManager->ClosedLoopTrack ? raceManager->Laps * count : count;
    if (Score() < needed) return false;
    finisherPosition_ = rank;
    if (behaviour != nullptr) behaviour->SilenceSounds();
    return true;
}

void BaseController::TakeParts() {
    collider_ = GetNode().GetComponent<Platform::Collider>();
    physicsBody_ = GetNode().GetComponent<Platform::Rigidbody>();
    raceManager = RaceManager::FindInScene();
    IsOnSpeedBoost(false);
    // Read before a loop zone can change the drag, since OnTriggerExit restores this value.
    defaultDrag_ = physicsBody_ != nullptr ? physicsBody_->drag : 0.f;
    // An AI or effects component assigned beforehand is kept; the node is searched just to fill a
    // gap.
    if (ai == nullptr) ai = GetNode().GetComponent<RaceCarAI>();
    if (behaviour == nullptr) behaviour = GetNode().GetComponent<CarEffects>();
}

void BaseController::TakeCheckpoints() {
    checkpoints_.clear();
    if (raceManager == nullptr) return;
    for (const auto& checkpoint : raceManager->Checkpoints) checkpoints_.push_back(checkpoint.Get());
}

void BaseController::Awake() { TakeParts(); }

void BaseController::OnEnable() {
    // Enabling again later must not run Start a second time; progress and checkpoints carry over.
    if (started_) return;
    started_ = true;
    Start();
}

void BaseController::Start() { TakeCheckpoints(); }

void BaseController::OnTriggerEnter(Platform::Collider& other) {
    if (!other.GetNode().CompareTag("Checkpoint") || checkpoints_.empty()) return;
    if (currentWaypoint_ >= static_cast<int32_t>(checkpoints_.size())) return;
    // Only the expected checkpoint counts, so skipping one or entering the previous one again
    // changes nothing.
    if (checkpoints_[static_cast<size_t>(currentWaypoint_)] != &other.GetNode() || lastWaypointCrossed_ + 1 != currentWaypoint_) return;
    lastWaypointCrossed_ = currentWaypoint_;
    currentWaypoint_ += 1;
    if (currentWaypoint_ < static_cast<int32_t>(checkpoints_.size())) return;
    // Waypoint 0 with last crossed -1 is the starting pair, and restoring it lets the first
    // checkpoint pass the test above on the new lap.
    currentWaypoint_ = 0;
    currentLap_ += 1;
    lastWaypointCrossed_ = -1;
}

void BaseController::OnTriggerStay(Platform::Collider& other) {
    const Platform::Node& zone = other.GetNode();
    if (zone.CompareTag("LoopZone")) {
        if (physicsBody_ != nullptr) physicsBody_->drag = PhysicsBodyDragInLoop;
        return;
    }
    const bool speed = zone.CompareTag("SpeedBoost");
    if (!speed && !zone.CompareTag("JumpBoost")) return;
    // Applied on every stay callback, so the total push grows with the time spent in the zone.
    if (physicsBody_ != nullptr) physicsBody_->AddForce((speed ? GetNode().Forward() : GetNode().Up()) * BoostForce, Platform::ForceMode::Impulse);
    IsOnSpeedBoost(true);
}

void BaseController::OnTriggerExit(Platform::Collider& other) {
    const Platform::Node& zone = other.GetNode();
    if (zone.CompareTag("SpeedBoost") || zone.CompareTag("JumpBoost")) IsOnSpeedBoost(false);
    if (zone.CompareTag("LoopZone") && physicsBody_ != nullptr) physicsBody_->drag = defaultDrag_;
}

void BaseController::EnableControls(int32_t controllerId) {
    IsPlaying(true);
    controllerId_ = controllerId;
    currentSteeringAmount_ = 0;
    currentGasPedalAmount_ = 0;
    // Id -1 is a racer without an input player, so it can play without a RacerInput.
    if (controllerId == -1) return;
    RacerInput* input = RacerInput::Instance();
    if (input == nullptr) throw std::logic_error("a racer with controller id " + std::to_string(controllerId) + " needs a RacerInput");
    input->SetPlayer(controllerId, this);
}

void BaseController::DisableControls() {
    IsPlaying(false);
    currentSteeringAmount_ = 0;
    currentGasPedalAmount_ = 0;
    if (controllerId_ == -1) return;
    if (RacerInput* input = RacerInput::Instance()) input->DisablePlayer(controllerId_);
}

void BaseController::StopMoveCurrently() {
    // The pedal amount is left as it is, so a held pedal goes on driving the car.
    if (physicsBody_ != nullptr) physicsBody_->SetVelocity({});
}

} // namespace Quarvel

#pragma once
// A drivable race participant: takes input callbacks, counts checkpoints and laps, reacts to the
// boost zones it stays in, and is switched on and off by its race.
#include "platform/Component.h"
#include "platform/Physics.h"
#include "race/IRacerInput.h"
#include "race/ParticipantInfo.h"

#include <cstdint>
#include <vector>

namespace Platform {
class Collider;
class Node;
class Rigidbody;
} // namespace Platform

namespace Quarvel {

class CarEffects;
class RaceCarAI;
class RaceManager;

class BaseController : public Platform::Behaviour, public IRacerInput, public Platform::TriggerHandler {
    PLATFORM_COMPONENT(BaseController, Platform::Behaviour)

public:
    enum class Zones { SpeedBoost = 0, JumpBoost = 1, LoopZone = 2 };

    Platform::Node* CameraFollowTarget = nullptr;
    RaceCarAI* ai = nullptr;          // the bot's driver; absent on most cars
    CarEffects* behaviour = nullptr;  // looks and sounds; may be absent
    ParticipantInfo lobbyPlayerInfo;
    float BoostForce = 1;
    float PhysicsBodyDragInLoop = 1;
    float SteeringSpeed = 100;
    bool AutoForward = false;
    RaceManager* raceManager = nullptr;

    virtual bool IsPlaying() const { return isPlaying_; }
    virtual void IsPlaying(bool value) { isPlaying_ = value; }
    virtual bool IsGrounded() const { return isGrounded_; }
    virtual void IsGrounded(bool value) { isGrounded_ = value; }
    virtual bool IsOnSpeedBoost() const { return isOnSpeedBoost_; }
    virtual void IsOnSpeedBoost(bool value) { isOnSpeedBoost_ = value; }

    int32_t CurrentLap() const { return currentLap_; }
    float CurrentSteeringAmount() const { return currentSteeringAmount_; }
    // With AutoForward it drives by itself while playing.
    float CurrentGasPedalAmount() const;
    void CurrentGasPedalAmount(float value) { currentGasPedalAmount_ = value; }
    int32_t FinalRank() const { return finisherPosition_; }
    int32_t ControllerId() const { return controllerId_; }
    int32_t CurrentWaypoint() const { return currentWaypoint_; }
    int32_t LastWaypointCrossed() const { return lastWaypointCrossed_; }
    const std::vector<Platform::Node*>& Checkpoints() const { return checkpoints_; }
    Platform::Rigidbody* PhysicsBody() const { return physicsBody_; }
    Platform::Collider* BodyCollider() const { return collider_; }

    // The body's speed; 0 without a body.
    virtual float Speed() const;
    // Checkpoints passed, laps included.
    virtual int32_t Score() const;
    virtual float DistanceToNextWaypoint() const;
    // Takes `rank` when the checkpoints of the whole race are passed; false once it has a rank.
    virtual bool HasJustFinished(int32_t rank);

    void MainActionPressed() override { currentGasPedalAmount_ = 1; }
    void MainActionDown() override { currentGasPedalAmount_ = 1; }
    void MainActionReleased() override { currentGasPedalAmount_ = 0; }
    void AltActionPressed() override { currentGasPedalAmount_ = -1; }
    void AltActionDown() override { currentGasPedalAmount_ = -1; }
    void AltActionReleased() override { currentGasPedalAmount_ = 0; }
    void RespawnActionPressed() override { Respawn(); }
    void RespawnActionDown() override {}
    void RespawnActionReleased() override {}
    void LeftPressed() override { currentSteeringAmount_ = -1; }
    void LeftReleased() override { currentSteeringAmount_ = 0; }
    void RightPressed() override { currentSteeringAmount_ = 1; }
    void RightReleased() override { currentSteeringAmount_ = 0; }
    void UpPressed() override { currentGasPedalAmount_ = 1; }
    void UpReleased() override { currentGasPedalAmount_ = 0; }
    void DownPressed() override { currentGasPedalAmount_ = -1; }
    void DownReleased() override { currentGasPedalAmount_ = 0; }
    void MobileJoystickPosition(Platform::Vec2 value) override { currentSteeringAmount_ = value.x; }
    void HorizontalPosition(float value) override { currentSteeringAmount_ = value; }
    void VerticalPosition(float value) override { currentGasPedalAmount_ = value; }

    void Awake() override;
    void OnEnable() override;
    // Once, before its first frame: the race's checkpoints.
    virtual void Start();

    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerStay(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;

    virtual void Respawn() {}
    // Playing on, amounts 0; an id other than -1 registers with the input manager, which must exist.
    virtual void EnableControls(int32_t controllerId);
    virtual void DisableControls();
    void StopMoveCurrently();

protected:
    // The body, shape, race and drag of its object.
    void TakeParts();
    void TakeCheckpoints();

    Platform::Rigidbody* physicsBody_ = nullptr;
    Platform::Collider* collider_ = nullptr;
    std::vector<Platform::Node*> checkpoints_;
    int32_t currentWaypoint_ = 0;
    int32_t lastWaypointCrossed_ = -1;
    float defaultDrag_ = 0;
    bool started_ = false;
    int32_t controllerId_ = -1;
    int32_t finisherPosition_ = 0;
    int32_t currentLap_ = 0;
    float currentSteeringAmount_ = 0;
    float currentGasPedalAmount_ = 0;

private:
    bool isPlaying_ = false;
    bool isGrounded_ = false;
    bool isOnSpeedBoost_ = false;
};

} // namespace Quarvel

#pragma once
// A drivable race participant: takes input callbacks and is switched on and off by its race.
// Physics, checkpoints and laps belong to the spline race layer and are not here yet.
#include "platform/Component.h"
#include "race/IRacerInput.h"
#include "race/ParticipantInfo.h"

#include <cstdint>

namespace Platform {
class Node;
}

namespace Quarvel {

class RaceManager;

class BaseController : public Platform::Behaviour, public IRacerInput {
    PLATFORM_COMPONENT(BaseController, Platform::Behaviour)

public:
    enum class Zones { SpeedBoost = 0, JumpBoost = 1, LoopZone = 2 };

    Platform::Node* CameraFollowTarget = nullptr;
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

    virtual void Respawn() {}
    // Playing on, amounts 0; an id other than -1 registers with the input manager, which must exist.
    virtual void EnableControls(int32_t controllerId);
    virtual void DisableControls();

protected:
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

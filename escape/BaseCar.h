#pragma once
// The base of every chase car: an engine behaviour on the root of its unit's chase object that
// moves its kinematic body in the fixed step. Speeds are in car-speed units; a car's world speed
// is its speed times the chase's UnitSpeedMul times its SpeedMul.
#include "core/KivTask.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

#include <cstdint>

namespace Quarvel {

struct DocCityEscapeConfig;
class CityEscapeManager;
class ObstacleDetector;
class SceneObjectEntityIdComponent;
class Unit;
class UnitEscapeView;

class BaseCar : public Platform::Behaviour {
    PLATFORM_COMPONENT(BaseCar, Platform::Behaviour)

public:
    Platform::Handle<CityEscapeManager> cityEscapeManager;
    SceneObjectEntityIdComponent* sceneObjectEntityIdComponent = nullptr;
    Platform::Vec3 offset{}; // origin of the distance: only x counts
    float SpeedMul = 1;
    bool canMove = false;
    Platform::Handle<ObstacleDetector> forwardDetector; // +z, the right-hand lane
    Platform::Handle<ObstacleDetector> backDetector;    // -z, the left-hand lane
    Platform::Handle<ObstacleDetector> leftDetector;    // -x, not used
    Platform::Handle<ObstacleDetector> rightDetector;   // +x, ahead
    float laneZMin = -11;
    float laneZMax = -5;
    float laneChangeSpeedZ = 5;
    float speedSmoothMul = 0.5f;
    float speedMulSmoothMul = 3;
    float posSmoothMul = 100;
    float idealFollowDistance = 3.5f;
    bool isDrifting = false;
    bool Slowdown = false;
    float OriginSpeedMul = 1;
    float speedUpResetTime = 0;
    float dropValue = 0;
    bool isRight = false;
    Platform::Vec3 _targetPos{};
    Platform::Vec3 currentPos{};
    bool canChangeLine = true;
    bool isChangeLine = false;
    float acceleration = 1;
    float currentSpeed = 0;
    float dodgeTime = 0;
    float continueDodgeTime = 0;
    float maxSpeedTime = 0;
    float keepFirst = 0;
    bool isContinueDodge = false;
    bool isFirst = false;
    int32_t rank = 4;
    int64_t totalScore = 0; // the player's points, whole

    void Awake() override;

    virtual void Init(CityEscapeManager& manager) = 0;
    virtual void EnableControls() = 0;
    virtual void DisableControls() = 0;
    virtual void StartCurve() { isDrifting = true; }
    virtual void EndCurve() { isDrifting = false; }

    // The player car's top speed, for every car: SpeedMul alone sets a car's share of it.
    float MaxSpeed() const;
    float SpeedSmoothMul() const;
    float realCurrentSpeed() const;
    float distance() const;
    float SpeedUpResetTime() const { return speedUpResetTime; }
    Unit* GetUnit() const;
    bool CanSpeedUp() const { return !Slowdown; }
    Platform::Vec3 Position() const;

    void InitPerformanceCount();
    void PlayIdleAnim();
    void PlayRunAnim();
    KivTask<> PlayStartAnim();
    void PlayLaneChangeAnim(float v);
    void PlayLaneChangeReturnAnim();

    // Counts down in this car's fixed step; ends at once when the run stops.
    KivTask<> UseSpeedUpItem(float value, float duration);

    // The run's settings: its manager's, else the loaded tables'.
    const DocCityEscapeConfig& Config() const;

protected:
    // The fixed step may move the car: not paused, allowed to move, in a run.
    bool CanStep() const;
    static float StepTime();
    void LaneRange();
    // Clamp the target z, move x and z toward the target, keep y, move the body.
    void CommonMovement();
    void MoveBody(Platform::Vec3 position);
    void ResetFollowingNpc();
    // The shared probe rule; true when something is ahead (the following may then run).
    bool ProbeAhead(bool aheadCounts);
    void HandleFollowingNpc();
    void UpdateDirection();
    // The car of the ahead probe's last hit, or null.
    BaseCar* AheadCar() const;
    // The speed-up's countdown, one fixed step at a time.
    void CountSpeedUp();
    UnitEscapeView* View() const;

private:
    void SetBoostEffects(bool on);
    bool speedUpRunning_ = false;
};

// True while the game's pause flag is set.
bool ChasePaused();

} // namespace Quarvel

#pragma once
// A drag-race car: six gears, each capping the speed at a share of the top speed; the shift's
// quality sets the acceleration inside the gear. Speed and position integrate together in the
// fixed step, so times do not follow the frame rate; the crossing time is interpolated inside
// the step and frozen.
#include "cars/Unit.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "race/CarController.h"
#include "race/SpeedUpCarController.h"
#include "tables/TableEnums.h"

#include <vector>

namespace Platform {
class Random;
}

namespace Quarvel {

struct DocStageConfig;
class SceneObjectEntityIdComponent;
class Unit;

// What a car races with, read from its unit and the tables at SetData.
struct TrackCarData {
    const DocStageConfig* config = nullptr;
    float maxSpeed = 0;
    bool isBotUnit = false;   // its row has an AI id: slower shift times
    float trackLength = 0;
    bool playerHasGear = false; // the player has shifted before: no guide start in first gear
};

class TrackCarController final : public CarController, public SpeedUpCarController {
    PLATFORM_COMPONENT(TrackCarController, CarController)

public:
    SceneObjectEntityIdComponent* sceneObjectEntityIdComponent = nullptr;
    std::vector<float> gearSpeedLimits;
    float acceleration = 1;
    float preGearSpeed = 1;
    float accelerationDecay = 0.1f;
    float MoveMul = 1;
    float HorizontalMoveMul = 10;
    float currentSpeed = 0;
    int currentGear = 1;
    float trackLength = 1000;
    float raceFinishTime = 0;
    bool isFinished = false;
    float newPosX = 0;
    float newPosZ = 0;
    float speedUpMul = 1;
    int perfectCount = 0;
    int greatCount = 0;
    int hitCount = 0;
    // The bot's shift draw; the race sets it. Without one a bot shifts Green.
    Platform::Random* random = nullptr;

    void Awake() override;
    // The drag race moves without the base car's frame step (no ground ray).
    void Update() override {}
    void FixedUpdate() override;

    void InitController(bool canPlayerControl);
    // From the unit and the loaded tables.
    void SetData();
    // From given values (a race without units, as the simulator runs it).
    void SetData(const TrackCarData& data);
    void SetUnit(Unit* unit);
    Unit* GetUnit() const;

    void EnableControls(int32_t controllerId) override;
    void DisableControls() override;
    void HorizontalPosition(float value) override;
    void VerticalPosition(float) override {}

    void SetAcceleration(ShiftType type);
    // The player's tap; the window allows it only while CanShiftGear holds.
    void Gear(ShiftType type);
    void Effect(ShiftType type);
    void AiGear();
    // One integration step of dt seconds; the fixed step calls it while the car plays.
    void Step(float dt);

    float GetTurnValue() const;
    float GetGearSpeed() const;
    float GetMaxSpeed() const;
    float GetCurrentSpeed() const { return currentSpeed; }
    float GetSpeedProgress() const;
    float GetMoveSpeed() const { return currentSpeed * MoveMul; }
    double GetRaceProgress() const;
    float distanceTraveled() const;
    bool IsRedRangeAndNotMaxGear() const;
    float CalculateAcceleration() const;
    void Finish() { isFinished = true; }
    // The frozen crossing time, or for a car still driving: elapsed plus the rest at its speed.
    float ExpectedFinishTime() const;
    bool IsBot() const { return lobbyPlayerInfo.IsBot; }

    KivTask<> UseSpeedUpItem(float value, float duration);

private:
    float RawAcceleration() const;
    void PlayIdleAnim();
    void PlayStartAnim();
    const DocStageConfig& Config() const;

    TrackCarData data_;
    Ref<Unit> unit_;
    bool canPlayerControl_ = false;
    bool isPerfect_ = false;
    float originX_ = 0;
};

} // namespace Quarvel

#pragma once
// The player's chase car: accelerates to the top speed (further while a speed-up runs), shifts
// through six gears, steers toward the lane slider's z, gets held behind slower cars, calls the
// police in when first held, and keeps the timers of most of the chase's scores.
#include "escape/BaseCar.h"
#include "escape/ScoreType.h"

#include <utility>

namespace Platform {
class AudioSource;
}

namespace Quarvel {

class PlayerController final : public BaseCar {
    PLATFORM_COMPONENT(PlayerController, BaseCar)

public:
    float laneSmoothTime = 0.5f;
    float laneVelocityZ = 0;
    // Run when a slider drag begins; the manager's guide end while a run is set up.
    bool touchActionFinishGuide = false;
    bool isFinished = false;
    int32_t curGear = 1;
    float curGearSpeed = 1;
    float preGearSpeed = 1;
    Platform::Handle<Platform::AudioSource> brakeSound;
    Platform::Handle<Platform::AudioSource> driftSound;
    Platform::Handle<Platform::Node> helicopterLight;
    // Points of the last AddScore, for a watcher; 0 when it scored nothing.
    int64_t lastScore = 0;

    void Init(CityEscapeManager& manager) override;
    void EnableControls() override;
    void DisableControls() override { isFinished = true; }
    void StartCurve() override;
    void EndCurve() override;
    void FixedUpdate() override;

    void OnDrag(float targetZ) { _targetPos.z = targetZ; }
    void RunTouchAction();
    // Adds floor(factor x BaseScore) to totalScore; nothing after the finish.
    int64_t AddScore(ScoreType type);
    KivTask<> Approach();
    float GetGearSpeed();
    std::pair<float, float> GetGearSpeedRnage() const;
    float GetSpeed() const { return currentSpeed; }
    bool IsReachTarget() const;
    bool CanDetect() const;
    // The score factor of a type; 0 for a value outside the list.
    // Unless the run is over for the player: through the sound facade.
    void PlaySound(Platform::AudioSource* source, bool loop);
    void StopSound(Platform::AudioSource* source);
    static float ScoreFactor(const DocCityEscapeConfig& config, ScoreType type);

private:
    void Speed();
    void Gear();
    void Move();
    void HandleFollowing();
    void ResetFollowing();
    void Check();
    void Dodged();
    float GearTop(int32_t gear) const;
    float continueDodgeWindow_ = 0; // seconds since the last dodge while the window is open
};

} // namespace Quarvel

#pragma once
// The spline race's car effects: sounds only under the player's sound setting, smoke and skid
// trails made from the car unit's template while it drifts, the exhaust flame and the boost wind
// during a speed-up.
#include "core/KivTask.h"
#include "platform/MeshRenderer.h"
#include "race/series/CarEffects.h"

namespace Platform {
class TrailRenderer;
}

namespace Quarvel {

class RaceCarEffects final : public CarEffects {
    PLATFORM_COMPONENT(RaceCarEffects, CarEffects)

public:
    float EngineSoundVolume = 1, EngineSoundPitch = 1, DriftSoundVolume = 1, CrashSoundVolume = 1, BoostSoundVolume = 1;
    bool UseBoostWind = false;
    Platform::Handle<Platform::MeshRenderer> BoostWindMeshRenderer;
    float WindIntensity = 1;
    // The speed-up prop's value that shows the wind at full intensity; 0 reads it from the tables.
    float fullWindValue = 0;

    // Set up by InitBehaviour when the race places the car.
    void Start() override {}
    void InitBehaviour() override;
    void Update() override;
    void OnDestroy() override {}
    void OnCollisionEnter(const Platform::Collision& collision) override;

    void ManageSounds() override;
    void SmokeControl() override;
    void SkidMarks() override;
    void ExhaustFlameControl(bool active);
    void SetBoostEffectIntensity();
    static KivTask<> CreateSkidMarks(Platform::Handle<RaceCarEffects> self, bool active);

    bool SkidMarkTrailActive() const { return skidMarkTrailActive_; }
    Platform::Node* SkidmarksLeft() const { return skidmarksLeft_.Get(); }
    Platform::Node* SkidmarksRight() const { return skidmarksRight_.Get(); }
    float WindShown() const;

private:
    bool SoundAllowed() const;
    bool Drifting() const;
    void TakeSource(Platform::AudioSource* source, float volume, bool play);
    float FullWindValue() const;

    Platform::MaterialPropertyBlock block_;
    bool skidMarkTrailActive_ = false;
    bool creatingTrails_ = false;
    float engineSoundVolume_ = 0, driftVolume_ = 0, crashVolume_ = 0, boostVolume_ = 0;
};

} // namespace Quarvel

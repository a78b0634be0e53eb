#pragma once
// The police chaser: shadows the player between a trailing and a retreat gap, closes in once the
// player is held behind traffic, and rams when still level in the same lane after its follow time.
// Its probe-and-follow runs twice a step, so its timers grow twice a step.
#include "escape/BaseCar.h"

namespace Platform {
class AudioSource;
}

namespace Quarvel {

class PlayerController;

class PoliceCar final : public BaseCar {
    PLATFORM_COMPONENT(PoliceCar, BaseCar)

public:
    Platform::Handle<Platform::Node> player;
    bool isApproach = false;
    float approachTime = 0;
    Platform::Handle<Platform::AudioSource> policeSirenSource;
    // Rams started, for a watcher.
    int32_t rams = 0;

    PlayerController* playerController() const;
    float LightDistance() const;
    float Interval() const;
    float RetreatDistance() const;

    void Init(CityEscapeManager& manager) override;
    void EnableControls() override;
    void DisableControls() override;
    void Approach();
    void FixedUpdate() override;
    void Update() override;
    // The siren's volume at a distance to the player.
    static float SirenVolume(float distance, float policeVolume);

private:
    void ProbeAndFollow();
    void ResetFollowing();
    static KivTask<> Ram(Platform::Handle<PoliceCar> self);
};

} // namespace Quarvel

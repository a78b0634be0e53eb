#pragma once
// The idle world's gates: the tap speed-up (opened by the sweep and by every win) and the income
// level-up by advert.
#include "blocks/unlocks/FeatureHelper.h"
#include "core/AEvent.h"
#include "race/RaceEvents.h"
#include "stages/StageEvents.h"

namespace Quarvel {

class IdleTapComponent;

class IdleTapSpeedUpFeatureGate final : public IFeatureGateOwner {
public:
    void Check(const FeatureSweep& sweep, int32_t value) override;
};

class IdleInComeLevelUpAdFeatureGate final : public IFeatureGateOwner {
public:
    void Check(const FeatureSweep& sweep, int32_t value) override;
};

class WorldFeatureGates {
public:
    // The live tap component of the world in the player unit's scene, or null.
    static IdleTapComponent* TapOfPlayer(EntityScene& scene);
};

class WinStageEventFeatureActive final : public AEvent<WinStageEvent> {
protected:
    KivTask<> Run(EntityScene& scene, WinStageEvent a) override;
};

class WinRaceEventFeatureActivate final : public AEvent<WinRaceEvent> {
protected:
    KivTask<> Run(EntityScene& scene, WinRaceEvent a) override;
};

} // namespace Quarvel

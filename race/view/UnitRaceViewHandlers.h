#pragma once
// A lost drag race leaves no rival on the track when its scene hides (the series race and the
// idle world have theirs with the car views).
#include "core/AEvent.h"
#include "stages/StageEvents.h"

namespace Quarvel {

class HideStageEventSetUnitView final : public AEvent<HideStageEvent> {
protected:
    KivTask<> Run(EntityScene& scene, HideStageEvent a) override;
};
} // namespace Quarvel

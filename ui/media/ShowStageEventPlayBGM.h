#pragma once
#include "core/AEvent.h"
#include "stages/StageEvents.h"

namespace Quarvel {

// A stage shown plays the race music.
class ShowStageEventPlayBGM final : public AEvent<ShowStageEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ShowStageEvent a) override;
};

} // namespace Quarvel

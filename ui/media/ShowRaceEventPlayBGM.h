#pragma once
#include "core/AEvent.h"
#include "race/RaceEvents.h"

namespace Quarvel {

// A race shown plays the race music.
class ShowRaceEventPlayBGM final : public AEvent<ShowRaceEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ShowRaceEvent a) override;
};

} // namespace Quarvel

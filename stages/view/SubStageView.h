#pragma once
// The race scene of a sub-stage. Only what the gear-shift window reads so far: the track's race
// manager and the pause the first-race guide sets.
#include "core/Entity.h"

namespace Quarvel {

class TrackRaceManager;

class SubStageView final : public Entity {
    KIV_ENTITY(SubStageView)

public:
    TrackRaceManager* trackRaceManager = nullptr; // lives on the track's scene object
    bool stopTime = false;                        // the race is paused
};

} // namespace Quarvel

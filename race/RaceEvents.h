#pragma once
// The events of the race series.
#include "core/Ref.h"
#include "race/Race.h"
#include "race/RaceRankComponent.h"

namespace Quarvel {

class Unit;

struct ShowRaceEvent {
    Ref<Race> data;
};
struct HideRaceEvent {
    Ref<Race> data;
};
struct WinRaceEvent {
    Ref<Race> data;
    bool showUI = false;
};
struct LoseRaceEvent {
    Ref<Race> data;
};
// The series gate opened; published on the entity bus and on the dynamic bus.
struct ActiveRaceComponentEvent {};
struct RaceCoolDownFinishEvent {};
// Published on the client scene and awaited.
struct RaceClaimRewardEvent {
    Ref<Race> data;
    float mul = 1;
};
// Published on the client scene when a ladder step pays.
struct ClaimRaceRankRewardEvent {
    Ref<RaceRank> data;
};
// Nothing publishes it.
struct RaceCreateUnitEvent {
    Ref<Unit> unit;
};

} // namespace Quarvel

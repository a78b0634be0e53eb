#pragma once
// The events of the race. Until the race is built nothing publishes them.
#include "core/Ref.h"
#include "race/Race.h"

namespace Quarvel {

// A race was shown.
struct ShowRaceEvent {};
// A race was hidden.
struct HideRaceEvent {
    Ref<Race> data;
};
// A race of the race series was won.
struct WinRaceEvent {
    Ref<Race> data;
    bool showUI = false;
};
// The race gate opened.
struct ActiveRaceComponentEvent {};
// The perfect-start gate opened.
struct PerfectStartFeatureActiveEvent {};

} // namespace Quarvel

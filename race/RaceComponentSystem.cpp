#include "race/RaceComponent.h"

namespace Quarvel {

// Stand-ins: the gates open with the race.
bool RaceComponentSystem::Activate(RaceComponent&, int32_t) { return false; }

void RaceComponentSystem::LoadRace(RaceComponent&) {}

bool PerfectStartComponentSystem::Activate(PerfectStartComponent&, int32_t) { return false; }

} // namespace Quarvel

#include "race/RegisterRace.h"

#include "core/PackHelper.h"
#include "core/TypeRegistry.h"
#include "race/Race.h"
#include "race/RaceComponent.h"
#include "race/RankingComponent.h"
#include "race/view/UnitRaceView.h"

namespace Quarvel {

void RegisterRace(TypeRegistry& r) {
    r.Entity<RaceComponent>();
    r.Entity<PerfectStartComponent>();
    r.Entity<Race>();
    r.Entity<UnitRaceView>();
    r.Entity<UnitStageView>();
    r.Entity<RankingComponent>();
    RegisterSaveClasses<RankingComponent>();
}

} // namespace Quarvel

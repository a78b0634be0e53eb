#include "race/RegisterRace.h"

#include "core/PackHelper.h"
#include "core/TimerInvokeType.h"
#include "core/TypeRegistry.h"
#include "race/PerfectStartComponent.h"
#include "race/Race.h"
#include "race/RaceComponent.h"
#include "race/RaceRankComponent.h"
#include "race/RankingComponent.h"
#include "race/view/ESRankItem.h"
#include "race/view/RaceView.h"
#include "race/view/UnitRaceView.h"
#include "ui/window/UIViewAttribute.h"

namespace Quarvel {

namespace {

void RegisterSeries(TypeRegistry& r) {
    r.Entity<RaceComponent>();
    r.System<RaceComponentSystem::RaceComponentAwakeSystem>();
    r.System<RaceComponentSystem::RaceComponentDeserializeSystem>();
    r.System<RaceComponentSystem::RaceComponentDestroySystem>();
    r.Entity<Race>();
    r.System<RaceSystem::RaceAwakeSystem>();
    r.System<RaceSystem::RaceDestroySystem>();
    r.Entity<RaceRankComponent>();
    r.System<RaceRankComponentSystem::RaceRankComponentAwakeSystem>();
    r.System<RaceRankComponentSystem::RaceRankComponentDestroySystem>();
    r.Entity<RaceRank>();
    r.System<RaceRankSystem::RaceRankAwakeSystem>();
    r.Invoke<RaceComponentCoolDownTimer>(TimerInvokeType::RaceCoolDownReappear);
    r.Attribute<FeatureGateOwnerAttribute, RaceFeatureGate>(FeatureGate::Race);
}

void RegisterLeaderboard(TypeRegistry& r) {
    r.Entity<RankingComponent>();
    r.System<RankingComponentSystem::RankingComponentAwakeSystem>();
    r.System<RankingComponentSystem::RankingComponentDeserializeSystem>();
    r.System<RankingComponentSystem::RankingComponentDestroySystem>();
    r.Entity<Rank>();
    r.System<RankSystem::RankAwakeSystem>();
}

} // namespace

void RegisterRace(TypeRegistry& r) {
    RegisterSeries(r);
    r.Entity<PerfectStartComponent>();
    r.System<PerfectStartComponentSystem::PerfectStartComponentAwakeSystem>();
    r.Attribute<FeatureGateOwnerAttribute, PerfectStartFeatureGate>(FeatureGate::PerfectStart);
    r.Entity<UnitRaceView>();
    r.Entity<UnitStageView>();
    r.Entity<RaceComponentView>();
    r.Entity<RaceView>();
    r.Event<HideRaceEventRaceViewHide>();
    r.Event<RaceCreateUnitEventCreateRaceCarView>();
    RegisterWidgetView<ESRankItem, ESRankItemViewComponent>(r);
    RegisterLeaderboard(r);
    RegisterSaveClasses<RankingComponent, Rank, PerfectStartComponent, RaceComponent, Race, RaceRankComponent, RaceRank>();
}

} // namespace Quarvel

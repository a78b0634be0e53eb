/*
 * Tells the TypeRegistry about the race types: entities and their systems, events, a timer,
 * attributes, views and save classes. RegisterRace is the single entry point; it calls the two
 * local helpers for the series and the leaderboard and leaves the save classes until the end.
 * Registration is by hand, so a new entity or system in this group needs its own line.
 */
#include "race/RegisterRace.h"

#include "core/PackHelper.h"
#include "core/TimerInvokeType.h"
#include "core/TypeRegistry.h"
#include "race/PerfectStartComponent.h"
#include "race/Race.h"
#include "race/RaceComponent.h"
#include "race/RaceRankComponent.h"
#include "race/RankingComponent.h"
#include "race/audio/CarAudioController.h"
#include "race/view/UnitRaceView.h"
#include "race/view/UnitRaceViewHandlers.h"
#include "race/window/SecondaryPlayReadout.h"
#include "race/window/UISecondaryPlay.h"
#include "platform/AnimationCurveField.h"
#include "platform/FieldCodecs.h"
#include "ui/window/AUIEventAttribute.h"
#include "ui/window/UIViewAttribute.h"
#include "race/window/RegisterResultWindows.h"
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
    // Ties the handler type to its RaceCoolDownReappear key.
    r.Invoke<RaceComponentCoolDownTimer>(TimerInvokeType::RaceCoolDownReappear);
    r.Attribute<FeatureGateOwnerAttribute, RaceFeatureGate>(FeatureGate::Race);
}

void RegisterLeaderboard(TypeRegistry& r) {
    r.Entity<RankingComponent>();
    r.System<RankingComponentSystem::RankingComponentAwakeSystem>();
    // A board's lookups are not saved, and this system refills them; without it a loaded board
    // would have rows that no lookup finds.
    r.System<RankingComponentSystem::RankingComponentDeserializeSystem>();
    r.System<RankingComponentSystem::RankingComponentDestroySystem>();
    r.Entity<Rank>();
    // This system gives a new row its configId and place. A row left at the defaults would have
    // place 0, which RankPlaceDict refuses.
    r.System<RankSystem::RankAwakeSystem>();
}

} // namespace

void RegisterRace(TypeRegistry& r) {
    RegisterSeries(r);
    r.Entity<PerfectStartComponent>();
    r.System<PerfectStartComponentSystem::PerfectStartComponentAwakeSystem>();
    r.Attribute<FeatureGateOwnerAttribute, PerfectStartFeatureGate>(FeatureGate::PerfectStart);
    r.Entity<UnitRaceView>();
    r.System<RaceCarViewSystem::UnitRaceViewDestroySystem>();
    r.Entity<UnitStageView>();
    r.System<UnitStageViewSystem::UnitStageViewDestroySystem>();
    r.Event<HideStageEventSetUnitView>();
    r.Entity<RaceComponentView>();
    r.Entity<RaceView>();
    r.Event<HideRaceEventRaceViewHide>();
    r.Event<RaceCreateUnitEventCreateRaceCarView>();
    RegisterWidgetView<ESRankItem, ESRankItemViewComponent>(r);
    RegisterLeaderboard(r);
    r.Entity<UISecondaryPlay>();
    r.System<UISecondaryPlaySystem::UISecondaryPlayUpdateSystem>();
    r.System<UISecondaryPlaySystem::UISecondaryPlayDestroySystem>();
    // The window name is written here for the view and again below for the event handler, so the
    // two strings have to change together.
    RegisterWindowView<UISecondaryPlayViewComponent>(r, "UI_SecondaryPlay");
    r.Attribute<AUIEventAttribute, UISecondaryPlayEventHandler>(UISecondaryPlay::StaticType(), "UI_SecondaryPlay");
    RegisterResultWindows(r);
    // Each class listed here is also registered as an entity above. The view and window entities
    // are left out of this list, so a class that gains saved fields has to be added to it.
    RegisterSaveClasses<RankingComponent, Rank, PerfectStartComponent, RaceComponent, Race, RaceRankComponent, RaceRank>();
}

} // namespace Quarvel

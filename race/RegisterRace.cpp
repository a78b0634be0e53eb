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
    r.System<RaceCarViewSystem::UnitRaceViewDestroySystem>();
    r.Entity<UnitStageView>();
    r.System<UnitStageViewSystem::UnitStageViewDestroySystem>();
    r.Event<HideStageEventSetUnitView>();
    RegisterLeaderboard(r);
    r.Entity<UISecondaryPlay>();
    r.System<UISecondaryPlaySystem::UISecondaryPlayUpdateSystem>();
    r.System<UISecondaryPlaySystem::UISecondaryPlayDestroySystem>();
    RegisterWindowView<UISecondaryPlayViewComponent>(r, "UI_SecondaryPlay");
    r.Attribute<AUIEventAttribute, UISecondaryPlayEventHandler>(UISecondaryPlay::StaticType(), "UI_SecondaryPlay");
    RegisterResultWindows(r);
    RegisterSaveClasses<RankingComponent, Rank, PerfectStartComponent, RaceComponent, Race, RaceRankComponent, RaceRank>();
}

void RegisterRaceComponents(Platform::ComponentRegistry& registry) {
    registry.Register<CarAudioController>("CarAudioController")
        .Field("idleAudio", &CarAudioController::idleAudio)
        .Field("startAudio", &CarAudioController::startAudio)
        .Field("finishAudio", &CarAudioController::finishAudio)
        .Field("lowDrive", &CarAudioController::lowDrive)
        .Field("medDrive", &CarAudioController::medDrive)
        .Field("highDrive", &CarAudioController::highDrive)
        .Field("maxRPM", &CarAudioController::maxRPM)
        .Field("masterVolume", &CarAudioController::masterVolume)
        .Field("fadeSmooth", &CarAudioController::fadeSmooth)
        .Field("idleToMedThreshold", &CarAudioController::idleToMedThreshold)
        .Field("lowToMedThreshold", &CarAudioController::lowToMedThreshold)
        .Field("medToHighThreshold", &CarAudioController::medToHighThreshold)
        .Field("maxRPMTrigger", &CarAudioController::maxRPMTrigger)
        .Field("useOriginalCurve", &CarAudioController::useOriginalCurve)
        .Field("lowVolCurve", &CarAudioController::lowVolCurve)
        .Field("lowPitchCurve", &CarAudioController::lowPitchCurve)
        .Field("medVolCurve", &CarAudioController::medVolCurve)
        .Field("medPitchCurve", &CarAudioController::medPitchCurve)
        .Field("highVolCurve", &CarAudioController::highVolCurve)
        .Field("highPitchCurve", &CarAudioController::highPitchCurve)
        .Field("maxVolCurve", &CarAudioController::maxVolCurve);
    registry.Register<SecondaryPlayReadout>("SecondaryPlayReadout");
}

} // namespace Quarvel

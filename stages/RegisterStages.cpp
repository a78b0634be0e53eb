#include "stages/RegisterStages.h"

#include "core/PackHelper.h"
#include "core/TimerInvokeType.h"
#include "core/TypeRegistry.h"
#include "stages/ActiveChapterComponentEventActivePetrol.h"
#include "stages/view/CameraViewComponent.h"
#include "stages/Chapter.h"
#include "stages/ChapterComponent.h"
#include "stages/ChapterUnlockWorldEnvironmentEventUnlock.h"
#include "stages/view/ESEnemyDesc.h"
#include "stages/view/LoopMapView.h"
#include "stages/MapHelper.h"
#include "stages/Stage.h"
#include "stages/StageComponent.h"
#include "stages/SubStage.h"
#include "ui/window/UIViewAttribute.h"
#include "stages/view/ESSelectStageBtn.h"

namespace Quarvel {

namespace {

void RegisterChapters(TypeRegistry& r) {
    r.Entity<ChapterComponent>();
    r.System<ChapterComponentSystem::ChapterComponentAwakeSystem>();
    r.System<ChapterComponentSystem::ChapterComponentDeserializeSystem>();
    r.System<ChapterComponentSystem::ChapterComponentDestroySystem>();
    r.Entity<Chapter>();
    r.System<ChapterSystem::ChapterAwakeSystem>();
    r.Entity<StageComponent>();
    r.System<StageComponentSystem::StageComponentAwakeSystem>();
    r.System<StageComponentSystem::StageComponentDestroySystem>();
    r.Entity<Stage>();
    r.System<StageSystem::StageAwakeSystem>();
    r.System<StageSystem::StageDestroySystem>();
    r.Entity<SubStage>();
    r.System<SubStageSystem::SubStageAwakeSystem>();
    r.System<SubStageSystem::SubStageDestroySystem>();
    r.Invoke<StageCoolDownTimer>(TimerInvokeType::StageCoolDownReappear);
    r.Invoke<ChapterComponentCoolDownTimer>(TimerInvokeType::VenueCardTimer);
    r.Event<ActiveChapterComponentEventActivePetrol>();
    r.Event<ChapterUnlockWorldEnvironmentEventUnlock>();
    r.Attribute<FeatureGateOwnerAttribute, ChapterFeatureGate>(FeatureGate::Chapter);
    RegisterSaveClasses<ChapterComponent, Chapter, StageComponent, Stage, SubStage>();
}

} // namespace

void RegisterStages(TypeRegistry& r) {
    r.Entity<MapComponent>();
    r.Entity<Map>();
    r.Entity<ESSelectStageBtn>();
    r.System<ESSelectStageBtnSystem::ESSelectStageBtnAwakeSystem>();
    r.Entity<MapView>();
    r.Entity<LoopMapView>();
    RegisterChapters(r);
    r.Entity<CameraViewComponent>();
    RegisterWidgetView<ESEnemyDesc, ESEnemyDescViewComponent>(r);
}

} // namespace Quarvel

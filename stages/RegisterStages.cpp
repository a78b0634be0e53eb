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
#include "stages/view/ActiveChapterComponentEventESSelectStageBtnRefresh.h"
#include "stages/view/ESSelectStageBtn.h"
#include "stages/view/ESStageBtn.h"
#include "stages/view/ESStageItem.h"
#include "stages/window/UIStage.h"
#include "stages/window/UIStageSelect.h"
#include "ui/window/AUIEventAttribute.h"

#include <string>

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

// The stage windows, their widgets and their refreshes.
void RegisterStageViews(TypeRegistry& r) {
    RegisterWidgetView<ESSelectStageBtn, ESSelectStageBtnViewComponent>(r);
    r.System<ESSelectStageBtnSystem::ESSelectStageBtnAwakeSystem>();
    r.System<ESSelectStageBtnSystem::ESSelectStageBtnUpdateSystem>();
    r.Event<ActiveChapterComponentEventESSelectStageBtnRefresh>();
    RegisterWidgetView<ESStageBtn, ESStageBtnViewComponent>(r);
    r.System<ESStageBtnSystem::ESStageBtnAwakeSystem>();
    RegisterWidgetView<ESStageItem, ESStageItemViewComponent>(r);
    r.System<ESStageItemSystem::ESStageItemUpdateSystem>();
    r.Entity<UIStageSelect>();
    r.System<UIStageSelectSystem::UIStageSelectUpdateSystem>();
    RegisterWindowView<UIStageSelectViewComponent>(r, "UI_StageSelect");
    r.Attribute<AUIEventAttribute, UIStageSelectEventHandler>(UIStageSelect::StaticType(), std::string("UI_StageSelect"));
    r.Entity<UIStage>();
    RegisterWindowView<UIStageViewComponent>(r, "UI_Stage");
    r.Attribute<AUIEventAttribute, UIStageEventHandler>(UIStage::StaticType(), std::string("UI_Stage"));
    r.Event<StageCoolDownFinishEventUIStageRefresh>();
    r.Event<StageCoolDownFinishEventUIStageSelectRefresh>();
    r.Event<VenueCardTimerStartEventUIStageSelectRefresh>();
    r.Event<VenueCardTimerStopEventUIStageSelectRefresh>();
}

} // namespace

void RegisterStages(TypeRegistry& r) {
    r.Entity<MapComponent>();
    r.Entity<Map>();
    r.Entity<MapView>();
    r.Entity<LoopMapView>();
    RegisterChapters(r);
    r.Entity<CameraViewComponent>();
    RegisterWidgetView<ESEnemyDesc, ESEnemyDescViewComponent>(r);
    RegisterStageViews(r);
}

} // namespace Quarvel

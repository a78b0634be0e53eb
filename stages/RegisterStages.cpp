/*
 * Enters the map, chapter and stage classes into the type registry, together with their systems,
 * timer handlers and event handlers, and the race scene's behaviours into the engine's component
 * registry. RegisterStages is the entry point for the first group and calls the local helpers for
 * chapters, chapter views and stage windows. RegisterStageComponents is separate because it fills
 * another registry, under the names that templates use.
 */
#include "stages/RegisterStages.h"

#include "core/PackHelper.h"
#include "core/SceneObjectEntityIdComponent.h"
#include "platform/ComponentRegistry.h"
#include "race/drag/TrackCarController.h"
#include "race/drag/TrackRaceManager.h"
#include "core/TimerInvokeType.h"
#include "core/TypeRegistry.h"
#include "stages/ActiveChapterComponentEventActivePetrol.h"
#include "stages/view/CameraViewComponent.h"
#include "stages/Chapter.h"
#include "stages/ChapterComponent.h"
#include "stages/ChapterUnlockWorldEnvironmentEventUnlock.h"
#include "stages/view/ChapterComponentView.h"
#include "stages/view/ChapterView.h"
#include "stages/view/ESEnemyDesc.h"
#include "stages/view/ESStageBtn.h"
#include "stages/view/StageView.h"
#include "stages/view/SubStageView.h"
#include "stages/view/LoopMapView.h"
#include "stages/view/MapEventHandlers.h"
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
    // The awake systems fill a new entity from its table row: a Stage adds its sub-stages there,
    // and a StageComponent its stages. An entity added to this tree needs its system entered here
    // as well.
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
    // The key has to be the one StageSystem passes when it starts or continues a cool-down, since
    // that is how a tick finds StageCoolDownTimer::Run.
    r.Invoke<StageCoolDownTimer>(TimerInvokeType::StageCoolDownReappear);
    r.Invoke<ChapterComponentCoolDownTimer>(TimerInvokeType::VenueCardTimer);
    r.Event<ActiveChapterComponentEventActivePetrol>();
    r.Event<ChapterUnlockWorldEnvironmentEventUnlock>();
    r.Attribute<FeatureGateOwnerAttribute, ChapterFeatureGate>(FeatureGate::Chapter);
    // Takes no registry argument, unlike the lines above. Stage, SubStage and StageComponent each
    // list their saved members in KIV_SAVED; their dictionaries are not among them and are filled
    // again by code.
    RegisterSaveClasses<ChapterComponent, Chapter, StageComponent, Stage, SubStage>();
}

void RegisterChapterViews(TypeRegistry& r) {
    r.Entity<ChapterComponentView>();
    r.System<ChapterComponentViewSystem::ChapterComponentViewUpdateSystem>();
    r.System<ChapterComponentViewSystem::ChapterComponentViewDestroySystem>();
    r.Entity<ChapterView>();
    r.System<ChapterViewSystem::ChapterViewDestroySystem>();
    r.Entity<StageView>();
    r.Entity<SubStageView>();
    r.System<SubStageViewSystem::SubStageViewUpdateSystem>();
    r.System<SubStageViewSystem::SubStageViewDestroySystem>();
    r.Event<SetCurrentChapterEventViewRefresh>();
    r.Event<HideStageEventSubStageViewHide>();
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
    // The view component and the event handler below are both entered under this window name, so a
    // rename has to change both. UI_Stage is paired in the same way.
    RegisterWindowView<UIStageSelectViewComponent>(r, "UI_StageSelect");
    r.Attribute<AUIEventAttribute, UIStageSelectEventHandler>(UIStageSelect::StaticType(), std::string("UI_StageSelect"));
    r.Entity<UIStage>();
    RegisterWindowView<UIStageViewComponent>(r, "UI_Stage");
    r.Attribute<AUIEventAttribute, UIStageEventHandler>(UIStage::StaticType(), std::string("UI_Stage"));
    // The cool-down and venue card events are empty structs, so a handler is not told which stage
    // changed and must read the state itself. The cool-down event also goes out when a wait was
    // only shortened, so it does not prove that a stage is ready.
    r.Event<StageCoolDownFinishEventUIStageRefresh>();
    r.Event<StageCoolDownFinishEventUIStageSelectRefresh>();
    r.Event<VenueCardTimerStartEventUIStageSelectRefresh>();
    r.Event<VenueCardTimerStopEventUIStageSelectRefresh>();
}

} // namespace

void RegisterStages(TypeRegistry& r) {
    r.Entity<MapComponent>();
    r.System<MapComponentSystem::MapComponentAwakeSystem>();
    r.Entity<Map>();
    r.System<MapSystem::MapAwakeSystem>();
    r.Entity<MapComponentView>();
    r.Entity<MapView>();
    r.System<MapViewSystem::MapViewDestroySystem>();
    r.Entity<LoopMapView>();
    r.System<LoopMapViewSystem::UIRestUpdateSystem>();
    // MapSystem::Enter only sets the current id and publishes, so the visible work hangs on
    // handlers like these. MapHelper::EnterMap looks for the map's object in its MapView right
    // after the awaited entry, so that object must be made before the handlers finish.
    r.Event<EnterMapEventShowMap>();
    r.Event<EnterMapEventSetCameraView>();
    r.Event<EnterMapEventRefreshUIMain>();
    r.Event<HideMapEventHideMap>();
    r.Event<ShowRaceEventSetVCamActive>();
    r.Event<ShowStageEventSetCamActive>();
    r.Event<HideRaceEventSetVCamActive>();
    r.Event<HideStageEventSetCamActive>();
    r.Event<ShowWorldEventSetCamActive>();
    RegisterChapters(r);
    RegisterChapterViews(r);
    r.Entity<CameraViewComponent>();
    r.System<CameraViewComponentSystem::CameraViewComponentAwakeSystem>();
    RegisterWidgetView<ESEnemyDesc, ESEnemyDescViewComponent>(r);
    RegisterStageViews(r);
}

// The race scene's behaviours as the track and car templates name them. The start positions are
// a flat list of x, y, z triples (a template list holds numbers, not vectors).
void RegisterStageComponents(Platform::ComponentRegistry& registry) {
    // These strings are what templates refer to. The C++ class can be renamed freely, but changing
    // a string breaks the templates that hold the old one.
    registry.Register<TrackRaceManager>("TrackRaceManager")
        .Property<std::vector<float>>(
            "StartPositions",
            [](const TrackRaceManager& m) {
                std::vector<float> flat;
                // Positions (1, 0, 5) and (2, 0, 5) become 1, 0, 5, 2, 0, 5. The setter reads the
                // same order back.
                for (const Platform::Vec3& p : m.StartPositions) flat.insert(flat.end(), {p.x, p.y, p.z});
                return flat;
            },
            [](TrackRaceManager& m, const std::vector<float>& flat) {
                // Setting replaces the whole list; without the clear, a second set would append to
                // the first.
                m.StartPositions.clear();
                // Only full triples are taken: seven numbers give positions from indexes 0 to 2
                // and 3 to 5, and the seventh is dropped. Writing i + 2 < size() rather than i <
                // size() - 2 matters, because the unsigned subtraction would wrap round for a list
                // shorter than two.
                for (size_t i = 0; i + 2 < flat.size(); i += 3) m.StartPositions.push_back({flat[i], flat[i + 1], flat[i + 2]});
            })
        .Field("StartAngleDegree", &TrackRaceManager::StartAngleDegree);
    registry.Register<TrackCarController>("TrackCarController");
    registry.Register<SceneObjectEntityIdComponent>("SceneObjectEntityIdComponent");
}

} // namespace Quarvel

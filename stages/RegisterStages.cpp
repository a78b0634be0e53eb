#include "stages/RegisterStages.h"

#include "core/TypeRegistry.h"
#include "stages/ActiveChapterComponentEventActivePetrol.h"
#include "stages/view/CameraViewComponent.h"
#include "stages/Chapter.h"
#include "stages/ChapterComponent.h"
#include "stages/view/ESEnemyDesc.h"
#include "stages/view/LoopMapView.h"
#include "stages/MapHelper.h"
#include "stages/Stage.h"
#include "stages/SubStage.h"
#include "ui/window/UIViewAttribute.h"
#include "stages/view/ESSelectStageBtn.h"

namespace Quarvel {

void RegisterStages(TypeRegistry& r) {
    r.Entity<MapComponent>();
    r.Entity<Map>();
    r.Entity<ESSelectStageBtn>();
    r.System<ESSelectStageBtnSystem::ESSelectStageBtnAwakeSystem>();
    r.Entity<MapView>();
    r.Entity<LoopMapView>();
    r.Entity<ChapterComponent>();
    r.Entity<Chapter>();
    r.Entity<Stage>();
    r.Entity<SubStage>();
    r.Entity<CameraViewComponent>();
    RegisterWidgetView<ESEnemyDesc, ESEnemyDescViewComponent>(r);
    r.Event<ActiveChapterComponentEventActivePetrol>();
}

} // namespace Quarvel

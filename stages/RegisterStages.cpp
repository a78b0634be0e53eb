#include "stages/RegisterStages.h"

#include "core/TypeRegistry.h"
#include "stages/CameraViewComponent.h"
#include "stages/Chapter.h"
#include "stages/ChapterComponent.h"
#include "stages/ESEnemyDesc.h"
#include "stages/MapHelper.h"
#include "stages/Stage.h"
#include "stages/SubStage.h"

namespace Quarvel {

void RegisterStages(TypeRegistry& r) {
    r.Entity<MapComponent>();
    r.Entity<Map>();
    r.Entity<MapView>();
    r.Entity<ChapterComponent>();
    r.Entity<Chapter>();
    r.Entity<Stage>();
    r.Entity<SubStage>();
    r.Entity<CameraViewComponent>();
    r.Entity<ESEnemyDesc>();
}

} // namespace Quarvel

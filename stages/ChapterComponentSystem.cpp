#include "stages/ChapterComponent.h"

#include "blocks/BlockEvents.h"
#include "blocks/items/ItemHelper.h"
#include "core/CurrentScenesComponent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/LogPrinter.h"
#include "stages/StageEvents.h"
#include "tables/Tables.h"

#include <string>

namespace Quarvel {

bool ChapterComponentSystem::Activate(ChapterComponent& self, int32_t equipLevel) {
    if (self.isActive) return false;
    const Tables& tables = ItemHelper::LoadedTables();
    const DocFeature* row = tables.TbFeature.GetOrDefault(tables.TbRaceConfig.RaceFeatureId);
    if (row == nullptr || row->Params.empty() || equipLevel < row->Params[0]) return false;
    self.isActive = true;
    PublishInDomain(self, ActiveChapterComponentEvent{});
    return true;
}

bool ChapterComponentSystem::StartAction(ChapterComponent&, int64_t milliseconds) {
    LogPrinter::Warning("ChapterComponent: the venue-card timer is not built yet; " + std::to_string(milliseconds) +
                        " ms of venue-card time are not added");
    return false;
}

void ChapterComponentSystem::ContinueCoolDownTimer(ChapterComponent&) {}

ChapterComponent* ChapterHelper::GetChapterComponent(const Entity& anyEntity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(anyEntity);
    EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
    return current == nullptr ? nullptr : current->GetComponent<ChapterComponent>();
}

} // namespace Quarvel

/*
 * Finds the player's quests from a scene and passes progress and claims on to them. The progress
 * calls go through GetCurQuest, so they do nothing when there is no current quest, and QuestSystem
 * then decides whether the type fits. Claims go to QuestComponentSystem by quest id.
 */
#include "guides/QuestHelper.h"

#include "blocks/items/Item.h"
#include "blocks/items/ItemHelper.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/EntityScene.h"
#include "guides/GuideComponent.h"
#include "guides/QuestComponent.h"
#include "tables/Tables.h"

namespace Quarvel {

QuestComponent* QuestHelper::GetComponent(const EntityScene& scene) {
    Unit* unit = UnitHelper::GetMyUnit(scene);
    return unit == nullptr ? nullptr : unit->GetComponent<QuestComponent>();
}

Quest* QuestHelper::GetCurQuest(const EntityScene& scene) {
    QuestComponent* quests = GetComponent(scene);
    // The lock is tested as well as the list, so callers need no check of their own.
    if (quests == nullptr || !quests->isUnlock || quests->populateList.empty()) return nullptr;
    return quests->populateList.front().get();
}

void QuestHelper::CurrentQuestAddProgress(const EntityScene& scene, QuestType type, double value) {
    if (Quest* quest = GetCurQuest(scene)) QuestSystem::AddProgress(*quest, type, value);
}

void QuestHelper::CurrentQuestSetProgress(const EntityScene& scene, QuestType type, double value) {
    if (Quest* quest = GetCurQuest(scene)) QuestSystem::SetProgress(*quest, type, value);
}

void QuestHelper::MergeAddProgress(const EntityScene& scene, const Item* item) {
    // A null item or one without an equipment row ends here with no progress.
    const DocEquipment* part = item == nullptr ? nullptr : ItemHelper::GetItemEquipmentDoc(item->configId);
    if (part == nullptr) return;
    QuestType type;
    switch (part->Type) {
    case EquipmentType::Frame: type = QuestType::MergeBody; break;
    case EquipmentType::Engine: type = QuestType::MergeEngine; break;
    case EquipmentType::Wheels: type = QuestType::MergeWheel; break;
    default: return;
    }
    // The level is set, not added: with progress 4 and target 5, a level 3 part leaves 4 and a
    // level 6 part gives 5.
    CurrentQuestSetProgress(scene, type, part->Level);
}

void QuestHelper::GetQuestReward(const EntityScene& scene, int32_t configId) {
    // The id need not be the current quest's; FinishQuest looks it up among all the quests and
    // checks that it can be claimed.
    if (QuestComponent* quests = GetComponent(scene))
        QuestComponentSystem::FinishQuest(Ref<QuestComponent>(*quests), configId).Coroutine();
}

bool QuestHelper::IsDialogGuideFinished(const Entity& anyEntity) {
    // The dialog guide keeps one number, its current line; 0 is the end. A scene without the
    // guide has none to wait for.
    EntityScene* scene = UnitHelper::GetCurrentScene(anyEntity);
    // Reads curId directly, so the answer holds for a guide that ended before the quest started.
    const GuideComponent* guide = scene == nullptr ? nullptr : scene->GetComponent<GuideComponent>();
    return guide == nullptr || guide->curId == 0;
}

} // namespace Quarvel

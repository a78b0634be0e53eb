#pragma once
// The player's quests by scene: the current quest and the progress calls of the game's events.
#include "tables/TableEnums.h"

#include <cstdint>

namespace Quarvel {

class Entity;
class EntityScene;
class Item;
class Quest;
class QuestComponent;

class QuestHelper {
public:
    static QuestComponent* GetComponent(const EntityScene& scene);
    // Null while locked or once the chain has ended.
    static Quest* GetCurQuest(const EntityScene& scene);
    static void CurrentQuestAddProgress(const EntityScene& scene, QuestType type, double value);
    static void CurrentQuestSetProgress(const EntityScene& scene, QuestType type, double value);
    // The item's part level for the merge quest of its equipment type; other parts give nothing.
    static void MergeAddProgress(const EntityScene& scene, const Item* item);
    // Starts the claim without waiting for it.
    static void GetQuestReward(const EntityScene& scene, int32_t configId);
    // The dialog guide of the quest's current scene has no line left (no guide counts as ended).
    static bool IsDialogGuideFinished(const Entity& anyEntity);
};

} // namespace Quarvel

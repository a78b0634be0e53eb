#pragma once
// The player unit's quests: the chain from TbQuestConfig.FirstQuest, one current quest at a time,
// locked until the dialog guide unlocks them.
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "blocks/values/OrderedDict.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "guides/Quest.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

class QuestComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(QuestComponent)

public:
    int32_t curQuestId = 0; // saved; nothing maintains it
    bool isUnlock = false;
    Ref<WrapRepeatedRestTimer> gameTimer;     // saved among the components; never started
    std::vector<Ref<Quest>> availableList;    // unclaimed, by configId; rebuilt at load
    std::vector<Ref<Quest>> populateList;     // the current quest or nothing
    OrderedDict<int32_t, Ref<Quest>> childDict; // every quest of the chain by id

    KIV_SAVED(9021, &QuestComponent::componentsDB, &QuestComponent::curQuestId, &QuestComponent::childrenDB,
              &QuestComponent::Id, &QuestComponent::isUnlock)
};

class QuestComponentSystem {
public:
    // Unlocks the quests and starts the first; false when they were unlocked already.
    static bool Activate(QuestComponent& self);
    static bool IsActive(const QuestComponent& self) { return self.isUnlock; }
    // Makes the lowest unclaimed quest current and starts it; nothing while locked.
    static void QuestListStart(QuestComponent& self);
    static void UpdatePopulateListById(QuestComponent& self);
    static void UpdatePopulateList(QuestComponent& self) { UpdatePopulateListById(self); }
    static void SortList(std::vector<Ref<Quest>>& list);
    static Quest* Get(const QuestComponent& self, int32_t configId);
    // Claims the quest: pays it, makes the next one current, then announces the claim.
    static KivTask<> FinishQuest(Ref<QuestComponent> self, int32_t configId);
    // The dialog guide has ended: a current FinishGuild quest is done.
    static void OnDialogGuideFinished(QuestComponent& self);

    class QuestComponentAwakeSystem final : public AwakeSystem<QuestComponent> {
    protected:
        void Awake(QuestComponent& self) override;
    };
    class QuestComponentDeserializeSystem final : public DeserializeSystem<QuestComponent> {
    protected:
        void Deserialize(QuestComponent& self) override;
    };
    class QuestComponentDestroySystem final : public DestroySystem<QuestComponent> {
    protected:
        void Destroy(QuestComponent& self) override;
    };
};

} // namespace Quarvel

#pragma once
// One quest of the chain: a child of the player's quest component, saved with it.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "core/WeakRef.h"
#include "tables/TableEnums.h"

#include <cstdint>

namespace Quarvel {

class QuestComponent;
struct DocQuest;

class Quest final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    KIV_ENTITY(Quest)
    KIV_CHILD_OF(QuestComponent)

public:
    int32_t configId = 0;
    bool isStart = false;
    bool isFinish = false; // the reward has been paid
    double progress = 0;   // never above the target
    bool startGameTimer = false; // this run's game-time loop is going; not saved

    // The TbQuest row of configId; null when the table has none.
    const DocQuest* DocData() const;

    KIV_SAVED(9022, &Quest::componentsDB, &Quest::configId, &Quest::childrenDB, &Quest::Id, &Quest::isStart,
              &Quest::isFinish, &Quest::progress)
};

class QuestSystem {
public:
    static void Start(Quest& self);
    static bool CanStart(const Quest& self);
    // Counts whole seconds of unpaused play until the target; one loop per quest and run.
    static KivTask<> StartGameTime(WeakRef<Quest> self);
    // Count x 10^Param. A target of 0 or less counts as reached.
    static double GetCount(const Quest& self);
    static double EndProgress(const Quest& self) { return GetCount(self); }
    static double CurrentProgress(const Quest& self) { return self.progress; }
    static bool IsMax(const Quest& self) { return self.progress >= GetCount(self); }
    static float GetProgressPercentage(const Quest& self);
    static bool CanAddProgress(const Quest& self, QuestType type);
    static bool AddProgress(Quest& self, QuestType type, double value);
    // Keeps the higher of the progress and value.
    static bool SetProgress(Quest& self, QuestType type, double value);
    static void MaxProgress(Quest& self);
    static bool CanFinish(const Quest& self);
    // Pays the reward, then marks the quest claimed; a payment that fails leaves it claimable.
    static bool Finish(Quest& self);

    class QuestAwakeSystem final : public AwakeSystem<Quest, int32_t> {
    protected:
        void Awake(Quest& self, int32_t configId) override;
    };
};

} // namespace Quarvel

#pragma once
// One stage of a chapter: its chain of sub-stages, which of them is raced next, and its cool-down.
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "blocks/values/OrderedDict.h"
#include "core/ATimer.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "stages/SubStage.h"

#include <cstdint>

namespace Quarvel {

struct DocStage;
class Chapter;
class ChapterComponent;
class StageComponent;

class Stage final : public Entity, public IAwake<int32_t>, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(Stage)

public:
    int32_t configId = 0;
    bool isComplete = false;
    int32_t currentSubStageId = 0;
    OrderedDict<int32_t, Ref<SubStage>> childDict;          // chain order; not saved
    OrderedDict<int32_t, Ref<SubStage>> completedChildDict; // not saved
    Ref<WrapRepeatedRestTimer> coolDownTimer;               // a saved child

    // Its TbStage row; throws the table's not-found error for an id without one.
    const DocStage& DocData() const;

    KIV_SAVED(9060, &Stage::componentsDB, &Stage::configId, &Stage::childrenDB, &Stage::Id, &Stage::isComplete,
              &Stage::currentSubStageId)
};

class StageSystem {
public:
    static SubStage* Get(const Stage& self, int32_t configId);
    static SubStage* GetCurrent(const Stage& self);
    static bool HasNext(const Stage& self);
    static void AddComplete(Stage& self, SubStage& subStage);
    static bool IsAllComplete(const Stage& self);
    // Its chapter is open and the stage its row's PreId names has all its sub-stages complete.
    static bool IsPreComplete(const Stage& self);
    static bool IsCannotChallengeAgain(const Stage& self);
    // The petrol a race of the stage costs: TbStageConfig.StagePhysical at 1 for Pro, 2 for
    // Elite, 3 for Inferno and 0 for every other type.
    static int32_t GetCost(const Stage& self);
    static bool CanCost(const Stage& self);
    // Spends the cost from the player's petrol; false, with nothing spent, when it cannot be paid.
    static bool Cost(Stage& self);
    static int64_t GetCoolDownTime(const Stage& self);
    // Nothing while a venue card runs or a cool-down already runs.
    static void StartCoolDown(Stage& self);
    static bool HasTimer(const Stage& self);
    static int64_t GetRestTime(const Stage& self);
    static float GetCoolDownProgress(const Stage& self);
    static void FinishCoolDown(Stage& self);
    static void StopAction(Stage& self);
    // A complete Inferno stage only loses the advert's share of its wait (false); any other stage
    // ends its cool-down (true).
    static bool SkipCoolDown(Stage& self);
    static void ContinueCoolDownTimer(Stage& self);
    static void Win(Stage& self);
    static void Lose(Stage& self);

    static StageComponent* GetStageComponent(const Stage& self);
    static Chapter* GetChapter(const Stage& self);
    static ChapterComponent* GetChapterComponent(const Stage& self);

    class StageAwakeSystem final : public AwakeSystem<Stage, int32_t> {
    protected:
        void Awake(Stage& self, int32_t configId) override;
    };
    class StageDestroySystem final : public DestroySystem<Stage> {
    protected:
        void Destroy(Stage& self) override;
    };
};

// Each tick of a stage's cool-down.
class StageCoolDownTimer final : public ATimer<Stage> {
protected:
    void Run(Stage* self) override;
};

} // namespace Quarvel

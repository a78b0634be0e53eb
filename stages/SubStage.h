#pragma once
// One drag race of a stage against one opponent car.
#include "cars/Unit.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

struct DocSubStage;
class Stage;

class SubStage final : public Entity, public IAwake<int32_t>, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(SubStage)

public:
    int32_t configId = 0;
    bool isComplete = false; // won at least once
    bool isShow = false;     // its race scene is shown; not saved
    bool isStart = false;    // its race runs; not saved
    Ref<Unit> enemyUnit;     // made on the first race of a run; not saved

    // Its TbSubStage row; throws the table's not-found error for an id without one.
    const DocSubStage& DocData() const;

    KIV_SAVED(9061, &SubStage::componentsDB, &SubStage::configId, &SubStage::childrenDB, &SubStage::Id,
              &SubStage::isComplete)
};

class SubStageSystem {
public:
    static bool HasNext(const SubStage& self);
    static void InitRace(SubStage& self);
    // Makes the opponent car once per run.
    static void LoadUnit(SubStage& self);
    static void Show(SubStage& self);
    static void Hide(SubStage& self);
    // Both take one outcome per started race and ignore anything else.
    static void Win(SubStage& self, bool showUI);
    static void Lose(SubStage& self);
    static void CheckExpEvent(SubStage& self);
    static int32_t GetLevel(const SubStage& self);
    static float GetAISpeed(const SubStage& self);
    static double GetMoneyReward(const SubStage& self);
    static Stage* GetStage(const SubStage& self);

    class SubStageAwakeSystem final : public AwakeSystem<SubStage, int32_t> {
    protected:
        void Awake(SubStage& self, int32_t configId) override;
    };
    class SubStageDestroySystem final : public DestroySystem<SubStage> {
    protected:
        void Destroy(SubStage& self) override { self.enemyUnit = {}; }
    };
};

} // namespace Quarvel

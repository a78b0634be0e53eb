#pragma once
// A chapter's chain of stages: which one its stage card offers, which are complete, and the first
// stage of each type.
#include "blocks/values/OrderedDict.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "stages/Stage.h"
#include "tables/TableEnums.h"

#include <cstdint>

namespace Quarvel {

class StageComponent final : public Entity, public IAwake<int32_t>, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(StageComponent)

public:
    int32_t currentStageConfigId = 0;
    OrderedDict<int32_t, Ref<Stage>> childDict;          // chain order; not saved
    OrderedDict<int32_t, Ref<Stage>> completedChildDict; // not saved
    OrderedDict<StageType, Ref<Stage>> typeDict;         // the first stage of each type; not saved

    KIV_SAVED(9059, &StageComponent::componentsDB, &StageComponent::currentStageConfigId, &StageComponent::childrenDB,
              &StageComponent::Id)
};

class StageComponentSystem {
public:
    static Stage* Get(const StageComponent& self, int32_t configId);
    static Stage* Get(const StageComponent& self, StageType type);
    static Stage* GetCurrent(const StageComponent& self);
    static void AddComplete(StageComponent& self, Stage& stage);
    static bool IsAllComplete(const StageComponent& self);
    static void AddTypeDict(StageComponent& self, Stage& stage);
    static void Win(StageComponent& self);
    static void ContinueCoolDownTimer(StageComponent& self);
    static void FinishCoolDownTimer(StageComponent& self);

    class StageComponentAwakeSystem final : public AwakeSystem<StageComponent, int32_t> {
    protected:
        void Awake(StageComponent& self, int32_t startId) override;
    };
    class StageComponentDestroySystem final : public DestroySystem<StageComponent> {
    protected:
        void Destroy(StageComponent& self) override;
    };
};

} // namespace Quarvel

#pragma once
// The chase of the current scene: the level chain, the entry meter that fills before the chase is
// offered, and the gate on the garage car's frame part.
#include "blocks/timers/WrapRepeatedTimer.h"
#include "blocks/values/OrderedDict.h"
#include "core/ATimer.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "escape/CityEscape.h"

#include <cstdint>

namespace Quarvel {

class CityEscapeComponent final : public Entity,
                                  public IAwake<>,
                                  public IDeserialize,
                                  public IDestroy,
                                  public ISerializeToEntity {
    KIV_ENTITY(CityEscapeComponent)

public:
    int32_t currentId = 0;
    int32_t curProgress = 0;
    bool canShow = false;
    int32_t maxProgress = 0;                        // not saved
    Ref<WrapRepeatedTimer> reappearTimer;           // not saved; made anew at creation and load
    OrderedDict<int32_t, Ref<CityEscape>> childDict; // chain order; not saved

    KIV_SAVED(9065, &CityEscapeComponent::componentsDB, &CityEscapeComponent::currentId,
              &CityEscapeComponent::childrenDB, &CityEscapeComponent::Id, &CityEscapeComponent::curProgress,
              &CityEscapeComponent::canShow)
};

class CityEscapeComponentSystem {
public:
    static bool CanEnter(const CityEscapeComponent& self);
    static bool EquipReachLevel(const CityEscapeComponent& self);
    static void AddProgress(CityEscapeComponent& self, int32_t progress);
    static bool IsMax(const CityEscapeComponent& self);
    static void CheckProgress(CityEscapeComponent& self);
    static void Show(CityEscapeComponent& self);
    static void Hide(CityEscapeComponent& self);
    static void StartReappear(CityEscapeComponent& self);
    static void FinishReappear(CityEscapeComponent& self);
    static void ContinueActionTimer(CityEscapeComponent& self);
    // The period of the reappear timer in ms: whole seconds only; 0 (the timer's default second)
    // for a value under one second or one that is not a finite number.
    static int64_t ReappearPeriod(float seconds);
    static CityEscape* Get(const CityEscapeComponent& self, int32_t configId);
    // The current level; null only when the chain is empty, which callers take as no chase.
    static CityEscape* GetCurrent(const CityEscapeComponent& self);
    static void Win(CityEscapeComponent& self);
    static void Lose(CityEscapeComponent& self);
    static bool CanCost(const CityEscapeComponent& self);
    static int32_t GetCost(const CityEscapeComponent& self);
    static int32_t GetActionDuration(const CityEscapeComponent& self);

    class CityEscapeComponentAwakeSystem final : public AwakeSystem<CityEscapeComponent> {
    protected:
        void Awake(CityEscapeComponent& self) override;
    };
    class CityEscapeComponentDeserializeSystem final : public DeserializeSystem<CityEscapeComponent> {
    protected:
        void Deserialize(CityEscapeComponent& self) override;
    };
    class CityEscapeComponentDestroySystem final : public DestroySystem<CityEscapeComponent> {
    protected:
        void Destroy(CityEscapeComponent& self) override;
    };
};

// Each tick of the entry meter's timer.
class CityEscapeComponentReappearTimer final : public ATimer<CityEscapeComponent> {
protected:
    void Run(CityEscapeComponent* self) override;
};

} // namespace Quarvel

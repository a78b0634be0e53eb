#pragma once
// The race series of the current scene: the chain of races, the rank ladder, the cool-down after
// every result and the series gate. No screen enters a series race.
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "blocks/unlocks/FeatureHelper.h"
#include "blocks/values/OrderedDict.h"
#include "core/ATimer.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "race/Race.h"
#include "race/RaceRankComponent.h"

#include <cstdint>

namespace Quarvel {

class WrapFeatureComponent;

class RaceComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(RaceComponent)

public:
    int32_t currentStageConfigId = 0;
    OrderedDict<int32_t, Ref<Race>> childDict;          // chain order; not saved
    OrderedDict<int32_t, Ref<Race>> completedChildDict; // by row id; not saved
    Ref<WrapRepeatedRestTimer> coolDownTimer;           // a saved child

    KIV_SAVED(9049, &RaceComponent::componentsDB, &RaceComponent::currentStageConfigId, &RaceComponent::childrenDB,
              &RaceComponent::Id)
};

class RaceComponentSystem {
public:
    static Race* Get(const RaceComponent& self, int32_t configId);
    static Race* GetCurrent(const RaceComponent& self);
    // At start-up: the current race's gems are cleared; its cars wait until it is shown.
    static void LoadRace(RaceComponent& self);
    static void Win(RaceComponent& self);
    static void Lose(RaceComponent& self) { StartCoolDown(self); }
    static void StartCoolDown(RaceComponent& self);
    static int64_t GetCoolDownTime(const RaceComponent& self);
    static void FinishCoolDown(RaceComponent& self);
    static void StopAction(RaceComponent& self);
    // After a load: resumes a running cool-down where it stood, else finishes it.
    static void ContinueCoolDownTimer(RaceComponent& self);
    static float GetCoolDownProgress(const RaceComponent& self);
    static bool HasTimer(const RaceComponent& self);
    static bool IsAllComplete(const RaceComponent& self);
    // Opens the series gate when `condition` reaches the gate row's first parameter; true only
    // for the call that opened it.
    static bool Activate(RaceComponent& self, int32_t condition);
    static bool IsActive(const RaceComponent& self);
    static WrapFeatureComponent* GetFeature(const RaceComponent& self);
    static RaceRankComponent* GetRankComponent(const RaceComponent& self);

    class RaceComponentAwakeSystem final : public AwakeSystem<RaceComponent> {
    protected:
        void Awake(RaceComponent& self) override;
    };
    // Rebuilt against the chains as they are now.
    class RaceComponentDeserializeSystem final : public DeserializeSystem<RaceComponent> {
    protected:
        void Deserialize(RaceComponent& self) override;
    };
    class RaceComponentDestroySystem final : public DestroySystem<RaceComponent> {
    protected:
        void Destroy(RaceComponent& self) override;
    };
};

// Each tick of the series cool-down; it counts only while the current world is shown.
class RaceComponentCoolDownTimer final : public ATimer<RaceComponent> {
protected:
    void Run(RaceComponent* self) override;
};

// The owner of the series gate in the feature sweep.
class RaceFeatureGate final : public IFeatureGateOwner {
public:
    void Check(const FeatureSweep& sweep, int32_t value) override;
};

} // namespace Quarvel

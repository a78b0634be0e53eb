#pragma once
// The flying gifts of the current scene: one gift per gift row, the gate, and the spawn timer
// that sends one gift out at a time. A gift's action timer is saved and resumed but nothing
// starts it, and the daily counter is saved but nothing counts it.
#include "blocks/unlocks/FeatureHelper.h"
#include "blocks/timers/WrapDailyTimes.h"
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "blocks/timers/WrapRepeatedTimer.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/ATimer.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Math.h"
#include "tables/TableEnums.h"

#include <cstdint>
#include <map>
#include <string>

namespace Quarvel {

class EntityScene;
struct DocFlyingObject;

class FlyingObject final : public Entity, public IAwake<int32_t>, public IDeserialize, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(FlyingObject)

public:
    int32_t configId = 0;
    Ref<WrapRepeatedRestTimer> actionTimer; // saved as a member and as the child; the child is the live one
    std::string adRewardEvent;              // not saved

    // The row of configId; a missing row throws the table's not-found error.
    const DocFlyingObject& DocData() const;

    KIV_SAVED(9028, &FlyingObject::componentsDB, &FlyingObject::configId, &FlyingObject::childrenDB, &FlyingObject::Id,
              &FlyingObject::actionTimer)
};

class FlyingObjectComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(FlyingObjectComponent)

public:
    Ref<WrapDailyTimes> dailyTimes;             // saved as a member and as a child
    Ref<WrapRepeatedTimer> reappearTimer;       // the spawn timer; made anew on load
    Ref<WrapFeatureComponent> featureComponent; // saved component
    std::map<int32_t, Ref<FlyingObject>> childDict; // by kind; rebuilt on load

    KIV_SAVED(9027, &FlyingObjectComponent::componentsDB, &FlyingObjectComponent::dailyTimes,
              &FlyingObjectComponent::childrenDB, &FlyingObjectComponent::Id)
};

// Value events on the gift's domain scene.
struct FlyingObjectActionRepeatEvent {
    Ref<FlyingObject> data;
};
// A gift's box is to be placed on the board.
struct FlyingObjectBoxEvent {
    Ref<FlyingObject> data;
    Platform::Vec3 pos;
};
struct FlyingObjectActionStartEvent {
    Ref<FlyingObject> data;
};
struct FlyingObjectActionStopEvent {
    Ref<FlyingObject> data;
};

class FlyingObjectComponentSystem {
public:
    static constexpr int32_t DailyMaxTimes = 5;

    // Opens the gate at its row's threshold and starts the spawn timer; true only when it opened now.
    static bool Activate(FlyingObjectComponent& self, int32_t condition);
    static bool IsActivate(const FlyingObjectComponent& self);
    // After a load with the gate open: each gift resumes or ends its action, then the spawn timer starts.
    static void ContinueActionTimer(FlyingObjectComponent& self);
    static void StartReappear(FlyingObjectComponent& self);
    static void FinishReappear(FlyingObjectComponent& self);
    // The spawn timer's end: only while the world is shown does a gift come; otherwise a full
    // interval starts again.
    static void OnReappearTimer(FlyingObjectComponent& self);
    // The player is choosing a stage.
    static bool CheckUI(const FlyingObjectComponent& self);
    // Whether the client scene's window manager shows the stage selection.
    static bool IsStageSelectShown(const EntityScene& clientScene);
    // One gift drawn uniformly among those whose action timer is idle; null when there is none.
    static FlyingObject* RandomFlyingObject(const FlyingObjectComponent& self);
    static FlyingObject* GetChild(const FlyingObjectComponent& self, EFlyingObjectType type);
    static void SetAdRewardEvent(FlyingObject& gift);
    // The current scene's gifts under `clientScene`, or null.
    static FlyingObjectComponent* Of(const EntityScene& clientScene);
    // The component a gift belongs to, or null.
    static FlyingObjectComponent* Owner(const FlyingObject& gift);
    // Files a gift under its kind; false, with an error naming it, for a kind outside 1 to 5, a
    // second gift of one kind or a gift without its row.
    static bool Adopt(FlyingObjectComponent& self, FlyingObject& gift);

    class FlyingObjectComponentAwakeSystem final : public AwakeSystem<FlyingObjectComponent> {
    protected:
        void Awake(FlyingObjectComponent& self) override;
    };
    class FlyingObjectComponentDeserializeSystem final : public DeserializeSystem<FlyingObjectComponent> {
    protected:
        void Deserialize(FlyingObjectComponent& self) override;
    };
    class FlyingObjectComponentDestroySystem final : public DestroySystem<FlyingObjectComponent> {
    protected:
        void Destroy(FlyingObjectComponent& self) override;
    };
};

class FlyingObjectSystem {
public:
    static EFlyingObjectType Type(const FlyingObject& self);
    static bool IsKnownKind(EFlyingObjectType type);
    static double GetValue(const FlyingObject& self);
    static double GetRewardValue(const FlyingObject& self);
    static void ClaimReward(FlyingObject& self);
    static KivTask<> ClaimAdReward(Ref<FlyingObject> self);
    static int32_t GetActionDuration(const FlyingObject& self);
    static bool HasAction(const FlyingObject& self);
    static void ContinueActionTimer(FlyingObject& self);
    static void FinishAction(FlyingObject& self);

    class FlyingObjectAwakeSystem final : public AwakeSystem<FlyingObject, int32_t> {
    protected:
        void Awake(FlyingObject& self, int32_t configId) override;
    };
    class FlyingObjectDeserializeSystem final : public DeserializeSystem<FlyingObject> {
    protected:
        void Deserialize(FlyingObject& self) override;
    };
    class FlyingObjectDestroySystem final : public DestroySystem<FlyingObject> {
    protected:
        void Destroy(FlyingObject& self) override { self.actionTimer = {}; }
    };

private:
    // Pays a money or gem amount of the gift's kind.
    static void Pay(FlyingObject& self, double amount);
    // The advert's part when no cell is left: drawn, raised one level and stashed beside the board.
    static void StashUpgradedPart(EntityScene& scene);
};

class FlyingObjectAdStartTimer final : public ATimer<FlyingObject> {
protected:
    void Run(FlyingObject* self) override;
};

class FlyingObjectComponentReappearTimer final : public ATimer<FlyingObjectComponent> {
protected:
    void Run(FlyingObjectComponent* self) override;
};

// The owner of the gifts' gate in the feature sweep.
class FlyingObjectFeatureGate final : public IFeatureGateOwner {
public:
    void Check(const FeatureSweep& sweep, int32_t value) override;
};

} // namespace Quarvel

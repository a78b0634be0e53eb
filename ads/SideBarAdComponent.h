#pragma once
// The side-bar boosts of the current scene: one entry per boost row, each with its feature gate,
// its uses per day, the take's count-down and the cool-down between takes. The count-down only
// falls while the world is shown; a running take is saved and resumed with its time left.
#include "blocks/unlocks/FeatureHelper.h"
#include "blocks/timers/DailyMidnightCycleComponent.h"
#include "blocks/timers/WrapDailyTimes.h"
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "blocks/timers/WrapRepeatedTimer.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/AEvent.h"
#include "core/ATimer.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "tables/TableEnums.h"

#include <cstdint>
#include <map>
#include <string>

namespace Quarvel {

struct DocSideBarAd;

class SideBarAd final : public Entity,
                        public IAwake<int32_t>,
                        public IDeserialize,
                        public IDestroy,
                        public IUpdate,
                        public ISerializeToEntity {
    KIV_ENTITY(SideBarAd)

public:
    int32_t configId = 0;
    int32_t freeTimeCount = 0; // free takes ended, over the whole history
    int64_t featureComponentId = 0;
    Ref<WrapDailyTimes> dailyTimes;             // saved child
    Ref<WrapRepeatedRestTimer> actionTimer;     // saved child: the take's count-down
    Ref<WrapRepeatedTimer> reappearTimer;       // the cool-down; made anew on load
    Ref<WrapFeatureComponent> featureComponent; // saved child
    std::string adRewardEvent;                  // not saved
    float _timer = 0;                           // seconds gathered towards the next auto tap
    static constexpr float _time = 0.1f;

    // The row of configId; a missing row throws the table's not-found error.
    const DocSideBarAd& DocData() const;

    KIV_SAVED(9030, &SideBarAd::componentsDB, &SideBarAd::configId, &SideBarAd::childrenDB, &SideBarAd::Id,
              &SideBarAd::freeTimeCount, &SideBarAd::featureComponentId)
};

class SideBarAdComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(SideBarAdComponent)

public:
    std::map<int32_t, Ref<SideBarAd>> childDict; // by kind; rebuilt on load

    KIV_SAVED(9029, &SideBarAdComponent::componentsDB, &SideBarAdComponent::childrenDB, &SideBarAdComponent::Id)
};

// Value events on the entry's domain scene.
struct SideBarAdActionStartEvent {
    SideBarAd* data = nullptr;
};
struct SideBarAdActionStopEvent {
    SideBarAd* data = nullptr;
};
struct SideBarAdFreeActionStopEvent {
    SideBarAd* data = nullptr;
};
struct SideBarAdReappearFinishEvent {
    SideBarAd* data = nullptr;
};
struct SideBarAdDailyTimesResetEvent {
    SideBarAd* data = nullptr;
};

class SideBarAdComponentSystem {
public:
    // The entry of that kind, or null.
    static SideBarAd* GetChild(const SideBarAdComponent& self, ESideBarAdType type);
    // Offers the condition to every entry's gate.
    static void ActivateChild(SideBarAdComponent& self, int32_t condition);
    // After a load: resumes every open entry.
    static void CheckChildAction(SideBarAdComponent& self);
    static void DailyTimesReset(SideBarAdComponent& self);
    // The current scene's component under `clientScene`, or null.
    static SideBarAdComponent* Of(const EntityScene& clientScene);
    // Files an entry under its kind; false, with an error naming it, for a kind that has no boost
    // or a second entry of one kind.
    static bool Adopt(SideBarAdComponent& self, SideBarAd& entry);

    class SideBarAdComponentAwakeSystem final : public AwakeSystem<SideBarAdComponent> {
    protected:
        void Awake(SideBarAdComponent& self) override;
    };
    class SideBarAdComponentDeserializeSystem final : public DeserializeSystem<SideBarAdComponent> {
    protected:
        void Deserialize(SideBarAdComponent& self) override;
    };
    class SideBarAdComponentDestroySystem final : public DestroySystem<SideBarAdComponent> {
    protected:
        void Destroy(SideBarAdComponent& self) override { self.childDict.clear(); }
    };
};

class SideBarAdSystem {
public:
    static ESideBarAdType Type(const SideBarAd& self);
    // Throws std::out_of_range for a kind that has no advert.
    static void SetAdRewardEvent(SideBarAd& self);
    // Opens the gate at the row's threshold; the button shows 5 s of scaled time later.
    static void Activate(SideBarAd& self, int32_t condition);
    static bool IsActive(const SideBarAd& self);
    static bool HasUsesLeft(const SideBarAd& self);
    static bool HasFreeTime(const SideBarAd& self);
    static void AddFreeTime(SideBarAd& self) { ++self.freeTimeCount; }
    // Seconds of a take claimed now.
    static int32_t GetActionDuration(const SideBarAd& self);
    static void ClaimAdReward(SideBarAd& self);
    // Starts or extends the count-down; true only when it started.
    static bool StartAction(SideBarAd& self);
    static void StartReappear(SideBarAd& self);
    static void FinishAction(SideBarAd& self);
    static void FinishFreeAction(SideBarAd& self);
    static void FinishReappear(SideBarAd& self);
    static void CheckAction(SideBarAd& self);
    static bool HasAction(const SideBarAd& self);
    static bool HasReappear(const SideBarAd& self);
    // RewardValue while the take runs, else 0.
    static float GetValue(const SideBarAd& self);
    // Time left over the paid length; may pass 1, and is 0 for a paid length of 0.
    static float GetProgress(const SideBarAd& self);
    static void AutoTap(SideBarAd& self);
    static void DailyTimesReset(SideBarAd& self);
    static void StopAction(SideBarAd&) {}
    // One frame of `deltaSeconds` for the tap accumulator.
    static void Update(SideBarAd& self, float deltaSeconds);
    // A take's tick: falls only while the world is shown.
    static void Tick(SideBarAd& self);

    class SideBarAdAwakeSystem final : public AwakeSystem<SideBarAd, int32_t> {
    protected:
        void Awake(SideBarAd& self, int32_t configId) override;
    };
    class SideBarAdDeserializeSystem final : public DeserializeSystem<SideBarAd> {
    protected:
        void Deserialize(SideBarAd& self) override;
    };
    class SideBarAdDestroySystem final : public DestroySystem<SideBarAd> {
    protected:
        void Destroy(SideBarAd& self) override;
    };
    class SideBarAdUpdateSystem final : public UpdateSystem<SideBarAd> {
    protected:
        void Update(SideBarAd& self) override;
    };

private:
    static KivTask<> ReappearSoon(Ref<SideBarAd> self, int64_t instanceId);
    static void Relink(SideBarAd& self);
};

class SideBarAdStartTimer final : public ATimer<SideBarAd> {
protected:
    void Run(SideBarAd* self) override;
};

class SideBarAdReappearTimer final : public ATimer<SideBarAd> {
protected:
    void Run(SideBarAd* self) override;
};

class DailyMidnightCycleEventSideBarAdReset final : public AEvent<DailyMidnightCycleEvent> {
protected:
    KivTask<> Run(EntityScene& scene, DailyMidnightCycleEvent a) override;
};

// The owner of the boosts' gates in the feature sweep.
class SideBarAdFeatureGate final : public IFeatureGateOwner {
public:
    void Check(const FeatureSweep& sweep, int32_t value) override;
};

} // namespace Quarvel

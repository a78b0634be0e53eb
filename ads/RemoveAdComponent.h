#pragma once
// The store's ad removal: interstitials off for a stretch of days (a count-down on play time whose
// wall-clock end also counts at load) or for good. Applying one grants its row's reward.
// Rewarded adverts are untouched by either.
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "core/AEvent.h"
#include "core/ATimer.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class EntityScene;
struct DocRemoveAd;

class RemoveAdComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    KIV_ENTITY(RemoveAdComponent)

public:
    KIV_SAVED(2021, &RemoveAdComponent::componentsDB, &RemoveAdComponent::childrenDB, &RemoveAdComponent::Id)
};

class RemoveAllAdsPermanentlyComponent final : public Entity, public IAwake<>, public ISerializeToEntity {
    KIV_ENTITY(RemoveAllAdsPermanentlyComponent)

public:
    bool hasApplied = false; // set once, never cleared

    KIV_SAVED(2022, &RemoveAllAdsPermanentlyComponent::componentsDB, &RemoveAllAdsPermanentlyComponent::hasApplied,
              &RemoveAllAdsPermanentlyComponent::childrenDB, &RemoveAllAdsPermanentlyComponent::Id)
};

class RemoveAllAdsForDaysComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(RemoveAllAdsForDaysComponent)

public:
    Ref<WrapRepeatedRestTimer> actionTimer; // its only child; the saved member copy is dropped at load

    KIV_SAVED(2023, &RemoveAllAdsForDaysComponent::componentsDB, &RemoveAllAdsForDaysComponent::actionTimer,
              &RemoveAllAdsForDaysComponent::childrenDB, &RemoveAllAdsForDaysComponent::Id)
};

struct RemoveAllAdsForDaysAppliedEvent {};
struct RemoveAllAdsPermanentlyAppliedEvent {};

class RemoveAdComponentSystem {
public:
    // The parts of the client scene's store; null when absent.
    static RemoveAdComponent* Of(const EntityScene* clientScene);
    static RemoveAllAdsForDaysComponent* ForDays(const EntityScene* clientScene);
    static RemoveAllAdsPermanentlyComponent* Permanently(const EntityScene* clientScene);

    class RemoveAdComponentAwakeSystem final : public AwakeSystem<RemoveAdComponent> {
    protected:
        void Awake(RemoveAdComponent& self) override;
    };
    // An older save without the removal for days gets an idle one.
    class RemoveAdComponentDeserializeSystem final : public DeserializeSystem<RemoveAdComponent> {
    protected:
        void Deserialize(RemoveAdComponent& self) override;
    };
};

class RemoveAllAdsForDaysComponentSystem {
public:
    // Its TbRemoveAd row; null (logged, naming the row) when the table lacks it.
    static const DocRemoveAd* DocData(const RemoveAllAdsForDaysComponent& self);
    // Starts the removal (interstitials off) or lengthens the running one by a full duration, then
    // grants the row's reward. Without the row nothing changes and it is false.
    static bool ApplyRemoval(RemoveAllAdsForDaysComponent& self);
    static bool StartAction(RemoveAllAdsForDaysComponent& self);
    // After a load: a running count-down goes on from its remaining time.
    static void ContinueAction(RemoveAllAdsForDaysComponent& self);
    // The count-down freezes: remaining and finish time are kept.
    static void StopAction(RemoveAllAdsForDaysComponent& self);
    // The end: interstitials come back unless something else still removes them.
    static void FinishAction(RemoveAllAdsForDaysComponent& self);
    static bool HasTimer(const RemoveAllAdsForDaysComponent& self);
    static int64_t GetActionDuration(const RemoveAllAdsForDaysComponent& self);

    class RemoveAllAdsForDaysComponentAwakeSystem final : public AwakeSystem<RemoveAllAdsForDaysComponent> {
    protected:
        void Awake(RemoveAllAdsForDaysComponent& self) override;
    };
    class RemoveAllAdsForDaysComponentDeserializeSystem final : public DeserializeSystem<RemoveAllAdsForDaysComponent> {
    protected:
        void Deserialize(RemoveAllAdsForDaysComponent& self) override;
    };
    class RemoveAllAdsForDaysComponentDestroySystem final : public DestroySystem<RemoveAllAdsForDaysComponent> {
    protected:
        void Destroy(RemoveAllAdsForDaysComponent& self) override { self.actionTimer = {}; }
    };
};

class RemoveAllAdsPermanentlyComponentSystem {
public:
    static const DocRemoveAd* DocData(const RemoveAllAdsPermanentlyComponent& self);
    // False, with nothing changed, when it already holds or its row is missing.
    static bool ApplyRemoval(RemoveAllAdsPermanentlyComponent& self);
    static void ClaimRewardOne(RemoveAllAdsPermanentlyComponent& self);

    class RemoveAllAdsPermanentlyComponentAwakeSystem final : public AwakeSystem<RemoveAllAdsPermanentlyComponent> {
    protected:
        void Awake(RemoveAllAdsPermanentlyComponent& self) override { self.hasApplied = false; }
    };
};

class RemoveAllAdsForDaysActionTimer final : public ATimer<RemoveAllAdsForDaysComponent> {
protected:
    void Run(RemoveAllAdsForDaysComponent* self) override;
};

class RemoveAllAdsPermanentlyAppliedEventRemoveAdForDaysStopAction final : public AEvent<RemoveAllAdsPermanentlyAppliedEvent> {
protected:
    KivTask<> Run(EntityScene& scene, RemoveAllAdsPermanentlyAppliedEvent e) override;
};

} // namespace Quarvel

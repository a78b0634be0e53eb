#pragma once
// The money earned while the game was closed: the income per second times a factor for every
// whole period away, up to a cap, from the last save. The amount is computed once and kept,
// saved, until it is taken, plainly or multiplied through an advert.
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/EventSystemEvents.h"
#include "core/KivTask.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class EntityScene;
struct OfflineRevenueConfig;

class OfflineRevenueComponent final : public Entity, public IAwake<>, public IDeserialize {
    KIV_ENTITY(OfflineRevenueComponent)

public:
    double cacheRewardValue = 0; // computed and not taken yet; 0 when nothing waits

    KIV_SAVED(1012, &OfflineRevenueComponent::componentsDB, &OfflineRevenueComponent::childrenDB,
              &OfflineRevenueComponent::Id, &OfflineRevenueComponent::cacheRewardValue)
};

// Added when the game scene is entered; shows the waiting reward.
class OfflineRevenueViewComponent final : public Entity {
    KIV_ENTITY(OfflineRevenueViewComponent)
    KIV_COMPONENT_OF(OfflineRevenueComponent)
};

class OfflineRevenueComponentSystem {
public:
    static void Activate(OfflineRevenueComponent& self, int32_t condition);
    static bool IsActivate(const OfflineRevenueComponent& self);
    static double GetRewardValue(OfflineRevenueComponent& self);
    static void CalRewardValue(OfflineRevenueComponent& self);
    static double GetOfflineRevenue(const OfflineRevenueComponent& self);
    static int32_t GetOfflineRevenueMaxDuration();
    static int32_t GetOfflineRevenueCalDuration();
    static int32_t GetOfflineAdMul();
    static double GetAdRewardValue(const OfflineRevenueComponent& self) { return self.cacheRewardValue * GetOfflineAdMul(); }
    static void ClaimReward(OfflineRevenueComponent& self);
    static void ClaimAdReward(OfflineRevenueComponent& self);
    // The root scene's component, or null.
    static OfflineRevenueComponent* Current();

    class OfflineRevenueComponentAwakeSystem final : public AwakeSystem<OfflineRevenueComponent> {
    protected:
        void Awake(OfflineRevenueComponent& self) override;
    };
    // A damaged amount (no number, below 0) waits as nothing rather than as a broken claim.
    class OfflineRevenueComponentDeserializeSystem final : public DeserializeSystem<OfflineRevenueComponent> {
    protected:
        void Deserialize(OfflineRevenueComponent& self) override;
    };

private:
    static const OfflineRevenueConfig& Config();
    static void Pay(OfflineRevenueComponent& self, double amount);
};

class OfflineRevenueViewComponentSystem {
public:
    // Shows the window again when a reward waits (hiding a visible copy first).
    static KivTask<> ShowOfflineRevenue(Ref<OfflineRevenueViewComponent> self);
};

class UIOfflineIncomeHelper {
public:
    // Shows the window when the scene's component holds a reward and the idle world is shown.
    static KivTask<> ShowOfflineIncome(Ref<EntityScene> scene);
};

class AppFocusEventOfflineIncomeShow final : public AEvent<AppFocusEvent> {
protected:
    KivTask<> Run(EntityScene& scene, AppFocusEvent a) override;
};

} // namespace Quarvel

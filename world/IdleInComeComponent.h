#pragma once
// The idle income of the world: pays twice a second from the first show of the world, and holds
// the income level with its level-up credits and the gate of the level-up by advert.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"
#include "tables/CurrencyInfo.h"

#include <cstdint>

namespace Quarvel {

class WrapLevelComponent;
class WrapFeatureComponent;
struct DocIdleConfig;

class IdleInComeComponent final : public Entity,
                                  public IAwake<>,
                                  public IUpdate,
                                  public IDeserialize,
                                  public ISerializeToEntity {
    KIV_ENTITY(IdleInComeComponent)

public:
    float levelUpCount = 0; // level-up credits
    float countTime = 0;    // scaled seconds since the last payment; not saved
    bool isStart = false;   // not saved
    float speedMul = 2;     // payments per second
    // Money below one whole unit not paid yet; kept in memory only, so small incomes add up.
    double pendingIncome = 0;

    // At most this many payments in one frame; a longer hitch drops the rest of the time.
    static constexpr int MaxPaymentsPerFrame = 4;

    KIV_SAVED(9010, &IdleInComeComponent::componentsDB, &IdleInComeComponent::levelUpCount,
              &IdleInComeComponent::childrenDB, &IdleInComeComponent::Id)
};

class IdleInComeComponentSystem {
public:
    static int32_t GetCurrentLevel(const IdleInComeComponent& self);
    static float GetInComeLevelMul(const IdleInComeComponent& self);
    static CurrencyInfo GetLevelUpCost(const IdleInComeComponent& self);
    // The formulas themselves, for a level and a configuration.
    static float LevelMulAt(const DocIdleConfig& config, int32_t level);
    static double LevelUpCostAt(const DocIdleConfig& config, int32_t level);

    static bool CanLevelUp(const IdleInComeComponent& self);
    // The level-up paid in money; true when it was paid.
    static bool LevelUp(IdleInComeComponent& self);
    // One level up spending a credit, when CanLevelUp; true when it rose.
    static bool DoLevelUp(IdleInComeComponent& self);
    static void AfterLevelUp(IdleInComeComponent& self);
    static void AddLevelUpCount(IdleInComeComponent& self, float mergeLevel);
    static void AdActivate(IdleInComeComponent& self, int32_t condition);
    static bool IsAdActive(const IdleInComeComponent& self);
    static void StartAction(IdleInComeComponent& self);
    static void StopAction(IdleInComeComponent& self);

    // One frame of `deltaSeconds` scaled time: the payments that fall due in it.
    static void Tick(IdleInComeComponent& self, float deltaSeconds);
    static float Period(const IdleInComeComponent& self) { return 1.0f / self.speedMul; }

    class IdleInComeComponentAwakeSystem final : public AwakeSystem<IdleInComeComponent> {
    protected:
        void Awake(IdleInComeComponent& self) override;
    };
    class IdleInComeComponentUpdateSystem final : public UpdateSystem<IdleInComeComponent> {
    protected:
        void Update(IdleInComeComponent& self) override;
    };
    class IdleInComeComponentDeserializeSystem final : public DeserializeSystem<IdleInComeComponent> {
    protected:
        void Deserialize(IdleInComeComponent& self) override;
    };

private:
    static void Pay(IdleInComeComponent& self);
};

} // namespace Quarvel

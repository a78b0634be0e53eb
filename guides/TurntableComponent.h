#pragma once
// The daily prize wheel of the current scene: its gate, the day's spin count and the share of the
// day's spins that come free.
#include "blocks/unlocks/FeatureHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class LuckyTurntable;
class EntityScene;

class TurntableComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    KIV_ENTITY(TurntableComponent)

public:
    bool hasUnlock = false;
    // Saved and loaded, assigned by nothing: always the null marker in the file. The gate in use
    // is the WrapFeatureComponent among the components.
    Ref<WrapFeatureComponent> wrapFeatureComponent;
    int32_t dailyTimes = 0;     // spins started today
    int32_t dailyFreeTimes = 0; // not saved: follows the advert state at creation and at load

    // TbTurntableConfig.DailyMaxTimes, read on every use.
    int32_t DailyMaxTimes() const;

    KIV_SAVED(9055, &TurntableComponent::componentsDB, &TurntableComponent::hasUnlock, &TurntableComponent::childrenDB,
              &TurntableComponent::Id, &TurntableComponent::wrapFeatureComponent, &TurntableComponent::dailyTimes)
};

// What the next spin costs.
enum class TurntableSpinPrice : int32_t { Free = 0, Advert = 1, Closed = 2 };

class TurntableComponentSystem {
public:
    static void RefreshDailyFreeTimes(TurntableComponent& self);
    // The gate's rule on the equipment level; unlocks once, the first time the gate opens.
    static void Activate(TurntableComponent& self, int32_t condition);
    static bool Unlock(TurntableComponent& self);
    static bool CanUnlock(const TurntableComponent& self) { return !self.hasUnlock; }
    static bool HasTimes(const TurntableComponent& self) { return self.dailyTimes < self.DailyMaxTimes(); }
    static void ResetDailyTimes(TurntableComponent& self);
    static WrapFeatureComponent* GetFeature(const TurntableComponent& self);
    static LuckyTurntable* GetLuckyTurntable(const TurntableComponent& self);

    // The price of the spin after `dailyTimes` spins of the day.
    static TurntableSpinPrice PriceOf(int32_t dailyTimes, int32_t dailyFreeTimes, int32_t dailyMaxTimes, bool adEnable);
    static TurntableSpinPrice NextPrice(const TurntableComponent& self);

    // The turntable of the client scene's current scene, or null.
    static TurntableComponent* Of(const EntityScene& clientScene);

    class TurntableComponentAwakeSystem final : public AwakeSystem<TurntableComponent> {
    protected:
        void Awake(TurntableComponent& self) override;
    };
    class TurntableComponentDeserializeSystem final : public DeserializeSystem<TurntableComponent> {
    protected:
        void Deserialize(TurntableComponent& self) override { RefreshDailyFreeTimes(self); }
    };
};

// The owner of the turntable gate in the feature sweep.
class TurntableFeatureGate final : public IFeatureGateOwner {
public:
    void Check(const FeatureSweep& sweep, int32_t value) override;
};

} // namespace Quarvel

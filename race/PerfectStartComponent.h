#pragma once
// The saved switch that makes every stage-race launch green, held by the in-game store, with the
// feature gate the feature check opens.
#include "blocks/unlocks/FeatureHelper.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class WrapFeatureComponent;

class PerfectStartComponent final : public Entity, public IAwake<>, public ISerializeToEntity {
    KIV_ENTITY(PerfectStartComponent)

public:
    bool isUnlock = false;

    KIV_SAVED(2026, &PerfectStartComponent::componentsDB, &PerfectStartComponent::isUnlock, &PerfectStartComponent::childrenDB,
              &PerfectStartComponent::Id)
};

// Published when the perfect-start gate opens.
struct PerfectStartFeatureActiveEvent {};
// Published when perfect start is switched on.
struct PerfectStartUnlockEvent {};

class PerfectStartComponentSystem {
public:
    // Opens the gate when `condition` reaches the gate row's first parameter; true only for the
    // call that opened it, which publishes PerfectStartFeatureActiveEvent.
    static bool Activate(PerfectStartComponent& self, int32_t condition);
    // The player has shifted before and the gate is open.
    static bool IsActive(const PerfectStartComponent& self);
    static bool IsUnlock(const PerfectStartComponent& self) { return self.isUnlock; }
    static void Unlock(PerfectStartComponent& self);
    static WrapFeatureComponent* GetFeature(const PerfectStartComponent& self);
    // The client scene's store's perfect start, or null.
    static PerfectStartComponent* Of(const EntityScene& clientScene);

    class PerfectStartComponentAwakeSystem final : public AwakeSystem<PerfectStartComponent> {
    protected:
        void Awake(PerfectStartComponent& self) override;
    };
};

// The owner of the perfect-start gate in the feature sweep.
class PerfectStartFeatureGate final : public IFeatureGateOwner {
public:
    void Check(const FeatureSweep& sweep, int32_t value) override;
};

} // namespace Quarvel

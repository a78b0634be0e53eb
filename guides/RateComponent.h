#pragma once
// The one-time rating prompt: a gate on the car's base part levels; the prompt shows when it opens.
#include "blocks/unlocks/FeatureHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class RateComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(RateComponent)

public:
    // Saved in place; after a load the gate read from here is the one in use.
    Ref<WrapFeatureComponent> featureComponent;

    KIV_SAVED(9035, &RateComponent::componentsDB, &RateComponent::featureComponent, &RateComponent::childrenDB,
              &RateComponent::Id)
};

// The prompt is due.
struct RateShowEvent {};

class RateComponentSystem {
public:
    // Opens the gate when `condition` reaches its threshold and announces the prompt; true only
    // for the call that opened it.
    static bool Activate(RateComponent& self, int32_t condition);
    static bool IsActivate(const RateComponent& self);
    static void Show(RateComponent& self);
    // The rating component of the client scene's current scene, or null.
    static RateComponent* Of(const EntityScene& clientScene);

    class RateComponentAwakeSystem final : public AwakeSystem<RateComponent> {
    protected:
        void Awake(RateComponent& self) override;
    };
    // A pending prompt listens on the dynamic bus again: the gate open and no answer yet.
    class RateComponentDeserializeSystem final : public DeserializeSystem<RateComponent> {
    protected:
        void Deserialize(RateComponent& self) override;
    };
    class RateComponentDestroySystem final : public DestroySystem<RateComponent> {
    protected:
        void Destroy(RateComponent& self) override { self.featureComponent = nullptr; }
    };
};

// The owner of the rating gate in the feature sweep; the sweep's last gate.
class RateFeatureGate final : public IFeatureGateOwner {
public:
    void Check(const FeatureSweep& sweep, int32_t value) override;
};

} // namespace Quarvel

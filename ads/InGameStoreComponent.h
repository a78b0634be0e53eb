#pragma once
// The in-game store of the client scene: the ad removal, the three trade containers, the perfect
// start and last the store's own gate, all made once on a new save. The gate opens at the store
// row's threshold of the car's equipment level and never closes.
#include "blocks/unlocks/FeatureHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class InGameStoreComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(InGameStoreComponent)

public:
    Ref<WrapFeatureComponent> uiMainAdGemFeatureComponent; // linked at load from a child; may be empty
    Ref<WrapFeatureComponent> uiMainNoAdFeatureComponent;  // the same

    KIV_SAVED(2011, &InGameStoreComponent::componentsDB, &InGameStoreComponent::uiMainAdGemFeatureComponent,
              &InGameStoreComponent::childrenDB, &InGameStoreComponent::Id, &InGameStoreComponent::uiMainNoAdFeatureComponent)
};

// Published when the store's gate opens.
struct InGameStoreFeatureActiveEvent {};

class InGameStoreComponentSystem {
public:
    static WrapFeatureComponent* GetFeature(const InGameStoreComponent& self);
    static bool IsActivate(const InGameStoreComponent& self);
    // True only for the call that opened the gate, which publishes InGameStoreFeatureActiveEvent.
    static bool Activate(InGameStoreComponent& self, int32_t condition);

    class InGameStoreComponentAwakeSystem final : public AwakeSystem<InGameStoreComponent> {
    protected:
        void Awake(InGameStoreComponent& self) override;
    };
    // Links the two extra gates from its children; a store saved without a perfect start gets one.
    class InGameStoreComponentDeserializeSystem final : public DeserializeSystem<InGameStoreComponent> {
    protected:
        void Deserialize(InGameStoreComponent& self) override;
    };
    class InGameStoreComponentDestroySystem final : public DestroySystem<InGameStoreComponent> {
    protected:
        void Destroy(InGameStoreComponent& self) override;
    };
};

// The owner of the store's gate in the feature sweep.
class InGameStoreFeatureGate final : public IFeatureGateOwner {
public:
    void Check(const FeatureSweep& sweep, int32_t value) override;
};

// Shows the main screen's no-ads button once the store opens.
class InGameStoreFeatureActiveEventUIMainRefresh final : public AEvent<InGameStoreFeatureActiveEvent> {
protected:
    KivTask<> Run(EntityScene& scene, InGameStoreFeatureActiveEvent e) override;
};

} // namespace Quarvel

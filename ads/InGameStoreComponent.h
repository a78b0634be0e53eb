#pragma once
// The in-game store of the client scene and its advert trades. Its awake adds the perfect start;
// the trades, the ad removal and the store's own gate are still stand-ins: the gate stays closed
// and it holds no offer unless one is added.
#include "core/Entity.h"
#include "ads/GemTradeAdItem.h"
#include "ads/PetrolTradeAdItem.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class GemTradeComponent final : public Entity {
    KIV_ENTITY(GemTradeComponent)

public:
    Ref<GemTradeAdItem> gemTradeAdItem; // may be absent
};

class PetrolTradeComponent final : public Entity {
    KIV_ENTITY(PetrolTradeComponent)

public:
    Ref<PetrolTradeAdItem> petrolTradeAdItem; // may be absent
};

class InGameStoreComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(InGameStoreComponent)

public:
    Ref<WrapFeatureComponent> uiMainAdGemFeatureComponent; // linked at load from a child; may be empty
    Ref<WrapFeatureComponent> uiMainNoAdFeatureComponent;  // the same
    bool isActive = false;                                 // stand-in for the store's gate; not saved

    KIV_SAVED(2011, &InGameStoreComponent::componentsDB, &InGameStoreComponent::uiMainAdGemFeatureComponent,
              &InGameStoreComponent::childrenDB, &InGameStoreComponent::Id, &InGameStoreComponent::uiMainNoAdFeatureComponent)
};

// Published when the store's gate opens.
struct InGameStoreFeatureActiveEvent {};

class InGameStoreComponentSystem {
public:
    static bool IsActivate(const InGameStoreComponent& self) { return self.isActive; }
    // Stand-in: the gate stays closed.
    static bool Activate(InGameStoreComponent& self, int32_t equipLevel);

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

} // namespace Quarvel

#pragma once
// The store's petrol trades: holds the petrol-for-advert offer, made with row 1 on a new save.
#include "ads/PetrolTradeAdItem.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

namespace Quarvel {

class EntityScene;

class PetrolTradeComponent final : public Entity, public IAwake<>, public ISerializeToEntity {
    KIV_ENTITY(PetrolTradeComponent)

public:
    KIV_SAVED(2019, &PetrolTradeComponent::componentsDB, &PetrolTradeComponent::childrenDB, &PetrolTradeComponent::Id)
};

class PetrolTradeComponentSystem {
public:
    // The offer of the client scene's store; null without a store, container or offer.
    static PetrolTradeAdItem* Offer(const EntityScene* clientScene);

    class PetrolTradeComponentAwakeSystem final : public AwakeSystem<PetrolTradeComponent> {
    protected:
        void Awake(PetrolTradeComponent& self) override { self.AddComponent<PetrolTradeAdItem>(1); }
    };
};

} // namespace Quarvel

#pragma once
// The store's gem trades: holds the gems-for-advert offer, made with row 1 on a new save.
#include "ads/GemTradeAdItem.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

namespace Quarvel {

class EntityScene;

class GemTradeComponent final : public Entity, public IAwake<>, public ISerializeToEntity {
    KIV_ENTITY(GemTradeComponent)

public:
    KIV_SAVED(2013, &GemTradeComponent::componentsDB, &GemTradeComponent::childrenDB, &GemTradeComponent::Id)
};

class GemTradeComponentSystem {
public:
    // The offer of the client scene's store; null without a store, container or offer.
    static GemTradeAdItem* Offer(const EntityScene* clientScene);

    class GemTradeComponentAwakeSystem final : public AwakeSystem<GemTradeComponent> {
    protected:
        void Awake(GemTradeComponent& self) override { self.AddComponent<GemTradeAdItem>(1); }
    };
};

} // namespace Quarvel

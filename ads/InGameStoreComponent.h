#pragma once
// The in-game store of the client scene and its advert trades. Stand-in until the store is
// built: its gate stays closed and it holds no offer unless one is added.
#include "core/Entity.h"
#include "ads/GemTradeAdItem.h"
#include "ads/PetrolTradeAdItem.h"
#include "core/Ref.h"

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

class InGameStoreComponent final : public Entity {
    KIV_ENTITY(InGameStoreComponent)

public:
    bool isActive = false;
};

// Published when the store's gate opens.
struct InGameStoreFeatureActiveEvent {};

class InGameStoreComponentSystem {
public:
    static bool IsActivate(const InGameStoreComponent& self) { return self.isActive; }
    // Stand-in: the gate stays closed.
    static bool Activate(InGameStoreComponent& self, int32_t equipLevel);
};

} // namespace Quarvel

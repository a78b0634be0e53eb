#pragma once
// The interstitial advert state and the no-thanks counter. Interstitials wait for the adverts
// subsystem: their gate never opens here and no counter is made.
#include "ads/AdComponent.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"

#include <cstdint>

namespace Quarvel {

// Counts the player's no-thanks taps up to a maximum, where it starts again.
class AdInterstitialCounterComponent final : public Entity {
    KIV_ENTITY(AdInterstitialCounterComponent)

public:
    int32_t count = 0;
    int32_t max = 0;
};

class AdInterstitialComponent final : public Entity, public ISerializeToEntity {
    KIV_ENTITY(AdInterstitialComponent)
    KIV_COMPONENT_OF(AdComponent)

public:
    Ref<AdInterstitialCounterComponent> noThanksAdInterCounterComponent; // may be absent

    KIV_SAVED(3002, &AdInterstitialComponent::componentsDB, &AdInterstitialComponent::childrenDB,
              &AdInterstitialComponent::Id)
};

// Published when a no-thanks tap finds the counter at its maximum and an interstitial is ready.
struct AdInterstitialCounterMaxShowEvent {};

class AdInterstitialCounterComponentSystem {
public:
    // One more no-thanks tap; at the maximum the counter starts again, and when an interstitial is
    // loaded and interstitials are not removed, AdInterstitialCounterMaxShowEvent is published.
    static void Add(AdInterstitialCounterComponent& self);
    // Back to no tap, as every advert shown or ended does.
    static void Reset(AdInterstitialCounterComponent& self) { self.count = 0; }
};

class AdInterstitialComponentSystem {
public:
    // Stand-in until the interstitials are built: the gate stays closed.
    static bool Activate(AdInterstitialComponent& self, int32_t equipLevel);
};

} // namespace Quarvel

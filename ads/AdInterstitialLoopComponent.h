#pragma once
// The spawn count-down between interstitial adverts. Stand-in until the interstitial pacing is
// built: no loop component is made, and stopping or restarting the count-down does nothing.
#include "ads/AdInterstitialComponent.h"
#include "core/Entity.h"

namespace Quarvel {

class AdInterstitialLoopComponent final : public Entity {
    KIV_ENTITY(AdInterstitialLoopComponent)
    KIV_COMPONENT_OF(AdInterstitialComponent)
};

class AdInterstitialLoopComponentSystem {
public:
    // The loop of the interstitial component, or null (always, until the pacing is built).
    static AdInterstitialLoopComponent* Of(const AdInterstitialComponent& interstitial) {
        return interstitial.GetComponent<AdInterstitialLoopComponent>();
    }
    // Stand-in: an advert shown stops the count-down.
    static void Stop(AdInterstitialLoopComponent&) {}
    // Stand-in: an advert ended restarts it from its full length.
    static void ReStart(AdInterstitialLoopComponent&) {}
};

} // namespace Quarvel

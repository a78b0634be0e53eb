#include "ads/AdInterstitialComponent.h"

#include "blocks/BlockEvents.h"
#include "platform/Adverts.h"

namespace Quarvel {

void AdInterstitialCounterComponentSystem::Add(AdInterstitialCounterComponent& self) {
    if (self.count < self.max) {
        ++self.count;
        return;
    }
    self.count = 0;
    const AdComponent* ad = AdComponent::Instance;
    bool removed = ad == nullptr || ad->isRemoveAll || ad->isRemoveInterstitial || ad->isRemoveInterstitialPermanently;
    if (!removed && Platform::Adverts::Instance().IsInterstitialReady())
        PublishInDomain(self, AdInterstitialCounterMaxShowEvent{});
}

bool AdInterstitialComponentSystem::Activate(AdInterstitialComponent&, int32_t) {
    return false; // stand-in: the interstitial loop is built with the adverts
}

} // namespace Quarvel

#include "ads/AdInterstitialComponent.h"

#include "blocks/BlockEvents.h"
#include "ads/ADSdkWrapper.h"

namespace Quarvel {

void AdInterstitialCounterComponentSystem::Add(AdInterstitialCounterComponent& self) {
    if (self.count < self.max) {
        ++self.count;
        return;
    }
    self.count = 0;
    const AdComponent* ad = AdComponent::Instance;
    const bool enabled = ad != nullptr && AdComponentSystem::IsInterstitialAdEnable(*ad);
    if (enabled && ADSdkWrapper::IsInterstitialADReady())
        PublishInDomain(self, AdInterstitialCounterMaxShowEvent{});
}

bool AdInterstitialComponentSystem::Activate(AdInterstitialComponent&, int32_t) {
    return false; // stand-in: the interstitial loop is built with the adverts
}

} // namespace Quarvel

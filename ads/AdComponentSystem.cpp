#include "ads/AdComponent.h"

#include "ads/AdInterstitialComponent.h"
#include "ads/AdTicketComponent.h"

namespace Quarvel {

namespace {

void Complete(AdComponent& self) {
    AdComponent::Instance = &self;
    if (self.GetComponent<AdTicketComponent>() == nullptr) self.AddComponent<AdTicketComponent>();
    if (self.GetComponent<AdInterstitialComponent>() == nullptr) self.AddComponent<AdInterstitialComponent>();
}

} // namespace

bool AdComponentSystem::IsAdEnable(const AdComponent& self) { return !self.isRemoveAll; }

bool AdComponentSystem::IsAdEnable() {
    const AdComponent* ad = AdComponent::Instance;
    return ad == nullptr || ad->IsDisposed() || IsAdEnable(*ad);
}

void AdComponentSystem::AdComponentAwakeSystem::Awake(AdComponent& self) { Complete(self); }

void AdComponentSystem::AdComponentDeserializeSystem::Deserialize(AdComponent& self) { Complete(self); }

} // namespace Quarvel

/*
 * Changes the advert removal flags and tells the component's domain about each change. A flag is
 * written before its event is published, so a handler that reads the component sees the new state.
 * New and loaded components both go through Complete, which registers the live instance and fills
 * in absent parts.
 */
#include "ads/AdComponent.h"

#include "ads/AdInterstitialComponent.h"
#include "ads/AdTicketComponent.h"
#include "blocks/BlockEvents.h"

namespace Quarvel {

namespace {

// Instance is set before the parts are added, so code run by their creation can already reach it.
// The null tests keep parts restored from a save from being added twice.
void Complete(AdComponent& self) {
    AdComponent::Instance = &self;
    if (self.GetComponent<AdInterstitialComponent>() == nullptr) self.AddComponent<AdInterstitialComponent>();
    if (self.GetComponent<AdTicketComponent>() == nullptr) self.AddComponent<AdTicketComponent>();
}

} // namespace

bool AdComponentSystem::IsAdEnable(const AdComponent& self) { return !self.isRemoveAll; }

bool AdComponentSystem::IsAdEnable() {
    const AdComponent* ad = AdComponent::Instance;
    return ad == nullptr || ad->IsDisposed() || IsAdEnable(*ad);
}

void AdComponentSystem::RemoveInterstitialAd(AdComponent& self) {
    self.isRemoveInterstitial = true;
    PublishInDomain(self, RemoveAdEvent{});
}

// Sets both flags because IsInterstitialAdEnable does not read the permanent one; that one only
// makes EnableInterstitialAd refuse.
void AdComponentSystem::RemoveInterstitialAdPermanently(AdComponent& self) {
    self.isRemoveInterstitialPermanently = true;
    self.isRemoveInterstitial = true;
    PublishInDomain(self, RemoveAdEvent{});
}

void AdComponentSystem::RemoveAllAds(AdComponent& self) {
    self.isRemoveAll = true;
    PublishInDomain(self, RemoveAdEvent{});
}

void AdComponentSystem::EnableInterstitialAd(AdComponent& self) {
    if (self.isRemoveInterstitialPermanently || self.isRemoveAll) return;
    self.isRemoveInterstitial = false;
    PublishInDomain(self, EnableAdEvent{});
}

AdInterstitialComponent* AdComponentSystem::GetAdInterstitial(const AdComponent& self) {
    return self.GetComponent<AdInterstitialComponent>();
}

void AdComponentSystem::AdComponentAwakeSystem::Awake(AdComponent& self) { Complete(self); }

void AdComponentSystem::AdComponentDeserializeSystem::Deserialize(AdComponent& self) { Complete(self); }

} // namespace Quarvel

#pragma once
// The advert state of the client scene, reached through its static Instance. It carries the
// removal flags, the ad tickets, the interstitial state and the advert views. Whether an advert
// is ready is the device's advert service's business, asked at show time; none ready is not a
// removal.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

namespace Quarvel {

class AdComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy {
    KIV_ENTITY(AdComponent)

public:
    inline static AdComponent* Instance = nullptr;

    bool isRemoveAll = false;
    bool isRemoveInterstitialPermanently = false;
    bool isRemoveInterstitial = false;

    KIV_SAVED(3001, &AdComponent::componentsDB, &AdComponent::isRemoveAll, &AdComponent::childrenDB, &AdComponent::Id,
              &AdComponent::isRemoveInterstitialPermanently, &AdComponent::isRemoveInterstitial)
};

class AdInterstitialComponent;

// The removal flags changed: interstitials switched off, or back on.
struct RemoveAdEvent {};
struct EnableAdEvent {};

class AdComponentSystem {
public:
    // False while any removal holds.
    static bool IsInterstitialAdEnable(const AdComponent& self) {
        return !self.isRemoveInterstitial && !self.isRemoveAll;
    }
    // Each sets its flags and publishes RemoveAdEvent; the flags are never cleared otherwise,
    // except isRemoveInterstitial by EnableInterstitialAd.
    static void RemoveInterstitialAd(AdComponent& self);
    static void RemoveInterstitialAdPermanently(AdComponent& self);
    static void RemoveAllAds(AdComponent& self);
    // Ends a timed removal: nothing while a permanent or total removal holds.
    static void EnableInterstitialAd(AdComponent& self);
    static AdInterstitialComponent* GetAdInterstitial(const AdComponent& self);

    // False only while all adverts are removed, when rewards priced in adverts come free. Whether
    // an advert is ready is not asked: none ready is no removal, and no reward is free for it.
    static bool IsAdEnable(const AdComponent& self);
    // The same for the live instance; true without one, since nothing removed the adverts.
    static bool IsAdEnable();

    // A new or loaded component names itself the instance and gets its ticket and interstitial
    // components when it lacks them.
    class AdComponentAwakeSystem final : public AwakeSystem<AdComponent> {
    protected:
        void Awake(AdComponent& self) override;
    };
    class AdComponentDeserializeSystem final : public DeserializeSystem<AdComponent> {
    protected:
        void Deserialize(AdComponent& self) override;
    };
    class AdComponentDestroySystem final : public DestroySystem<AdComponent> {
    protected:
        void Destroy(AdComponent& self) override {
            if (AdComponent::Instance == &self) AdComponent::Instance = nullptr;
        }
    };
};

} // namespace Quarvel

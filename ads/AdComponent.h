#pragma once
// The advert state of the client scene, reached through its static Instance. It carries the
// ad tickets, the interstitial state and the advert view. Adverts come from the device's advert
// service, which offers none until it is made available; that is not their removal.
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

class AdComponentSystem {
public:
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

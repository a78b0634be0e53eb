#pragma once
// The advert state of the client scene, reached through its static Instance. It carries the
// ad tickets, the interstitial state and the advert view. Adverts come from the device's advert
// service, which offers none until it is made available.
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
    // Adverts may be offered: the removal of all adverts is not in force and the device's advert
    // service is available (stand-in until the adverts are built).
    static bool IsAdEnable(const AdComponent& self);
    // The same for the live instance; false without one.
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

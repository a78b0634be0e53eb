#pragma once
// The interstitial advert state: the gate that opens the pacing, the spawn count-down (the loop)
// and the no-thanks counter. Only the gate is saved; the loop and the counter are made on every
// run, so a restart begins the count-down in full.
#include "ads/AdComponent.h"
#include "blocks/unlocks/FeatureHelper.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class AdInterstitialLoopComponent;
class WrapCounter;
class WrapFeatureComponent;

// Counts the player's no-thanks taps on a counter that starts again past its maximum. Made with
// that maximum; one made without it counts nothing.
class AdInterstitialCounterComponent final : public Entity, public IAwake<int32_t> {
    KIV_ENTITY(AdInterstitialCounterComponent)
};

class AdInterstitialComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    KIV_ENTITY(AdInterstitialComponent)
    KIV_COMPONENT_OF(AdComponent)

public:
    Ref<AdInterstitialCounterComponent> noThanksAdInterCounterComponent; // may be absent

    KIV_SAVED(3002, &AdInterstitialComponent::componentsDB, &AdInterstitialComponent::childrenDB,
              &AdInterstitialComponent::Id)
};

// The spawn count-down ran out: an interstitial is due.
struct AdInterstitialShowEvent {};
// A no-thanks tap found the counter full with an interstitial ready and enabled.
struct AdInterstitialCounterMaxShowEvent {};

class AdInterstitialCounterComponentSystem {
public:
    static WrapCounter* Counter(const AdInterstitialCounterComponent& self);
    // One more tap; the tap that finds the counter full starts it again and asks for Show.
    static void Add(AdInterstitialCounterComponent& self);
    // Publishes AdInterstitialCounterMaxShowEvent when an interstitial is ready and enabled.
    static void Show(AdInterstitialCounterComponent& self);
    // Back to no tap, as every advert notice does.
    static void Reset(AdInterstitialCounterComponent& self);
    // The taps counted; 0 without a counter.
    static int32_t Count(const AdInterstitialCounterComponent& self);

    class AdInterstitialCounterComponentAwakeSystem final : public AwakeSystem<AdInterstitialCounterComponent, int32_t> {
    protected:
        void Awake(AdInterstitialCounterComponent& self, int32_t maxCount) override;
    };
};

class AdInterstitialComponentSystem {
public:
    // Opens the gate when `condition` reaches its row's first parameter and starts the loop; true
    // only for the call that opened it.
    static bool Activate(AdInterstitialComponent& self, int32_t condition);
    static bool IsActive(const AdInterstitialComponent& self);
    static bool CanActive(const AdInterstitialComponent& self);
    // Publishes AdInterstitialShowEvent on the client scene.
    static void Show(AdInterstitialComponent& self);
    static AdInterstitialLoopComponent* GetAdInterstitialLoop(const AdInterstitialComponent& self);
    static WrapFeatureComponent* GetFeature(const AdInterstitialComponent& self);

    // A new component gets its gate; new or loaded, it gets a fresh loop and counter, and a loaded
    // open gate starts the count-down at once.
    class AdInterstitialComponentAwakeSystem final : public AwakeSystem<AdInterstitialComponent> {
    protected:
        void Awake(AdInterstitialComponent& self) override;
    };
    class AdInterstitialComponentDeserializeSystem final : public DeserializeSystem<AdInterstitialComponent> {
    protected:
        void Deserialize(AdInterstitialComponent& self) override;
    };
};

// The owner of the interstitial gate in the feature sweep.
class AdInterstitialFeatureGate final : public IFeatureGateOwner {
public:
    void Check(const FeatureSweep& sweep, int32_t value) override;
};

} // namespace Quarvel

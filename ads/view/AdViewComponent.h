#pragma once
// The entry through which every feature asks for a rewarded advert, and the listener of the
// advert service's notices: an advert shown pauses the game, one closed or failed resumes it.
#include "ads/AdComponent.h"
#include "core/Entity.h"
#include "core/Systems.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace Quarvel {

class AdViewComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(AdViewComponent)
    KIV_COMPONENT_OF(AdComponent)

public:
    // The notices it listens to, in the order it subscribed.
    std::array<int, 8> subscriptions{};
    // An advert of the kind was asked for and has not ended yet.
    bool rewardedInProgress = false;
    bool interstitialInProgress = false;
    // Armed while the reward of the rewarded advert in progress may still be paid.
    std::shared_ptr<bool> rewardArmed;
};

class AdViewComponentSystem {
public:
    using Action = std::function<void()>;

    // A rewarded advert for the event's placement; true when `successAction` ran before the call
    // returned. With an empty name: one error, false, nothing else. With `doActionIfAdRemoved`:
    // adverts removed, or else a held ticket spent, pay at once. Otherwise a ready advert is shown
    // and pays once on its reward, or the not-ready notice opens. False then: not paid yet.
    static bool ShowRewarded(AdViewComponent& self, const std::string& eventName, Action successAction,
                             Action failAction, bool doActionIfAdRemoved);
    // Shows an interstitial when one is ready.
    static bool ShowInterstitial(AdViewComponent& self);
    // Opens the store's rating prompt.
    static void ShowRate(AdViewComponent& self);
    // The view of AdComponent::Instance, or null.
    static AdViewComponent* Current();

    class AdViewComponentAwakeSystem final : public AwakeSystem<AdViewComponent> {
    protected:
        void Awake(AdViewComponent& self) override;
    };
    class AdViewComponentDestroySystem final : public DestroySystem<AdViewComponent> {
    protected:
        void Destroy(AdViewComponent& self) override;
    };
};

} // namespace Quarvel

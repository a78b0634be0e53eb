#pragma once
// Shows rewarded adverts through the device's advert service.
#include "ads/AdComponent.h"
#include "core/Entity.h"

#include <functional>
#include <string>

namespace Quarvel {

class AdViewComponent final : public Entity {
    KIV_ENTITY(AdViewComponent)
    KIV_COMPONENT_OF(AdComponent)
};

class AdViewComponentSystem {
public:
    using Action = std::function<void()>;

    // A rewarded advert for the placement "<short name>_<eventName>". With an empty name: an error
    // and false. With `doActionIfAdRemoved`: adverts removed, or an ad ticket spent, run `success`
    // at once and return true. Otherwise a ready advert is shown and its outcome runs `success`
    // (watched) or `failure` (skipped, failed) later; with none ready nothing is granted (the
    // not-ready notice is logged until its window exists). False then.
    static bool ShowRewarded(AdViewComponent& self, const std::string& eventName, Action success, Action failure,
                             bool doActionIfAdRemoved);
    // The view of AdComponent::Instance, or null.
    static AdViewComponent* Current();
};

} // namespace Quarvel

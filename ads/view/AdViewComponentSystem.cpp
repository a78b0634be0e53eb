#include "ads/view/AdViewComponent.h"

#include "ads/AdTicketComponent.h"
#include "core/Global.h"
#include "core/LogPrinter.h"
#include "platform/Adverts.h"

#include <utility>

namespace Quarvel {

namespace {

std::string Prefixed(const std::string& eventName) {
    const Global* global = Global::Instance();
    return (global != nullptr ? global->GameShortenedName() : std::string()) + "_" + eventName;
}

} // namespace

bool AdViewComponentSystem::ShowRewarded(AdViewComponent& self, const std::string& eventName, Action success,
                                         Action failure, bool doActionIfAdRemoved) {
    if (eventName.empty()) {
        LogPrinter::Error("AdViewComponent: a rewarded advert was asked for without an event name");
        return false;
    }
    auto* ad = dynamic_cast<AdComponent*>(self.Parent());
    if (doActionIfAdRemoved) {
        AdTicketComponent* tickets = ad == nullptr ? nullptr : ad->GetComponent<AdTicketComponent>();
        if ((ad != nullptr && ad->isRemoveAll) || (tickets != nullptr && AdTicketComponentSystem::UseAdTicket(*tickets))) {
            if (success) success();
            return true;
        }
    }
    const std::string placement = Prefixed(eventName);
    Platform::Adverts& adverts = Platform::Adverts::Instance();
    if (!adverts.IsRewardedReady(placement)) {
        // The advert-not-ready window comes with the windows of the adverts.
        LogPrinter::Info("AdViewComponent: no rewarded advert is ready for " + placement);
        return false;
    }
    adverts.ShowRewarded(placement, [success = std::move(success), failure = std::move(failure)](Platform::AdOutcome outcome) {
        if (outcome == Platform::AdOutcome::Watched) {
            if (success) success();
        } else if (failure) {
            failure();
        }
    });
    return false;
}

AdViewComponent* AdViewComponentSystem::Current() {
    AdComponent* ad = AdComponent::Instance;
    return ad == nullptr || ad->IsDisposed() ? nullptr : ad->GetComponent<AdViewComponent>();
}

} // namespace Quarvel

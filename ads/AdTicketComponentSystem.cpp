/*
 * Changes the ticket count through SetAdTicket alone, so each change made here is followed by a
 * refresh event.
 */
#include "ads/AdTicketComponent.h"

#include "blocks/BlockEvents.h"

#include <algorithm>
#include <limits>

namespace Quarvel {

void AdTicketComponentSystem::AddAdTicket(AdTicketComponent& self, int32_t count) {
    // The sum is formed in 64 bits so it cannot overflow before the clamp: 3 tickets plus -5 gives
    // 0, and the largest int plus 1 stays there.
    SetAdTicket(self, static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(self.count) + count, 0,
                                                              std::numeric_limits<int32_t>::max())));
}

void AdTicketComponentSystem::SetAdTicket(AdTicketComponent& self, int32_t count) {
    self.count = std::max(count, 0);
    PublishInDomain(self, AdTicketRefreshEvent{});
}

bool AdTicketComponentSystem::UseAdTicket(AdTicketComponent& self) {
    // Returning first means a refused spend publishes no event.
    if (!HasAdTicket(self)) return false;
    SetAdTicket(self, self.count - 1);
    return true;
}

AdTicketComponent* AdTicketComponentSystem::Current() {
    AdComponent* ad = AdComponent::Instance;
    return ad == nullptr || ad->IsDisposed() ? nullptr : ad->GetComponent<AdTicketComponent>();
}

} // namespace Quarvel

#pragma once
// The player's ad tickets: each one stands for a watched advert.
#include "ads/AdComponent.h"
#include "core/Entity.h"
#include "core/PackHelper.h"

#include <cstdint>

namespace Quarvel {

class AdTicketComponent final : public Entity, public ISerializeToEntity {
    KIV_ENTITY(AdTicketComponent)
    KIV_COMPONENT_OF(AdComponent)

public:
    int32_t count = 0;

    KIV_SAVED(3003, &AdTicketComponent::componentsDB, &AdTicketComponent::count, &AdTicketComponent::childrenDB,
              &AdTicketComponent::Id)
};

// Published after every change of the ticket count.
struct AdTicketRefreshEvent {};

class AdTicketComponentSystem {
public:
    static bool HasAdTicket(const AdTicketComponent& self) { return self.count > 0; }
    // The same for the live instance; false without one.
    static bool HasAdTicket() {
        const AdTicketComponent* tickets = Current();
        return tickets != nullptr && HasAdTicket(*tickets);
    }
    // Adds `count` tickets (held within 0 and the largest int) and publishes AdTicketRefreshEvent.
    static void AddAdTicket(AdTicketComponent& self, int32_t count);
    // Sets the count (a negative one to 0) and publishes AdTicketRefreshEvent.
    static void SetAdTicket(AdTicketComponent& self, int32_t count);
    // Spends one ticket; false when none is held.
    static bool UseAdTicket(AdTicketComponent& self);
    // The ticket component of AdComponent::Instance, or null.
    static AdTicketComponent* Current();
};

} // namespace Quarvel

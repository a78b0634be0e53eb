#pragma once
// The store's ad-ticket trades; it holds no advert offer.
#include "core/Entity.h"
#include "core/PackHelper.h"

namespace Quarvel {

class AdTicketTradeComponent final : public Entity, public ISerializeToEntity {
    KIV_ENTITY(AdTicketTradeComponent)

public:
    KIV_SAVED(2024, &AdTicketTradeComponent::componentsDB, &AdTicketTradeComponent::childrenDB, &AdTicketTradeComponent::Id)
};

} // namespace Quarvel

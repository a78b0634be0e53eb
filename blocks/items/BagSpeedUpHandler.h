#pragma once
// The speed-up prop of the chase.
#include "blocks/items/BagPropHandlerAttribute.h"

namespace Quarvel {

class BP_SpeedUp final : public ABagPropHandler {
public:
    // Only once the chase runs; refused while the chase car drifts or already speeds up.
    bool CanUse(Item& item, Entity& userUnit) override;
    // Starts the speed-up of the prop row on every car controller of the unit that is not
    // already in one: the race car and the drag-race car of its race view, the chase car of its
    // chase view, in that order.
    KivTask<> Use(Ref<Item> item, Ref<Entity> userUnit) override;
};

} // namespace Quarvel

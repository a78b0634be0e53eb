/*
 * Reaches the bag through the player's unit and forwards counts, additions and uses to it. Use
 * passes a chain of checks (a filled stack, a prop row, a handler for its Script, the handler's
 * consent) before it starts the effect and takes one prop.
 */
#include "blocks/items/BagHelper.h"

#include "blocks/items/BagComponent.h"
#include "blocks/items/BagDispatcher.h"
#include "cars/UnitHelper.h"
#include "blocks/items/ItemCountComponent.h"
#include "blocks/items/ItemHelper.h"
#include "core/LogPrinter.h"
#include "tables/Tables.h"

#include <string>

namespace Quarvel {

BagComponent* BagHelper::GetMyBag(EntityScene& scene) {
    Entity* unit = UnitHelper::GetMyUnit(scene);
    return unit == nullptr ? nullptr : unit->GetComponent<BagComponent>();
}

int32_t BagHelper::GetPropCount(EntityScene& scene, int32_t configId) {
    BagComponent* bag = GetMyBag(scene);
    Item* stack = bag == nullptr ? nullptr : BagComponentSystem::Get(*bag, configId);
    // Stacks in the map carry a count: Add makes only items of kind Prop, and a load drops stacks
    // without one.
    return stack == nullptr ? 0 : stack->GetComponent<ItemCountComponent>()->count;
}

bool BagHelper::Add(EntityScene& scene, int32_t configId, int32_t count) {
    BagComponent* bag = GetMyBag(scene);
    if (bag == nullptr) {
        LogPrinter::Error("BagHelper: cannot add prop " + std::to_string(configId) + ": the player has no bag");
        return false;
    }
    return BagComponentSystem::Add(*bag, configId, count);
}

bool BagHelper::Use(EntityScene& scene, int32_t configId, Entity& userUnit) {
    BagComponent* bag = GetMyBag(scene);
    Item* stack = bag == nullptr ? nullptr : BagComponentSystem::Get(*bag, configId);
    if (stack == nullptr) return false;
    auto* count = stack->GetComponent<ItemCountComponent>();
    if (ItemCountComponentSystem::IsEmpty(*count)) return false;

    const DocProp* prop = ItemHelper::LoadedTables().TbProp.GetOrDefault(configId);
    if (prop == nullptr) {
        LogPrinter::Error("BagHelper: cannot use prop " + std::to_string(configId) + ": TbProp has no such row");
        return false;
    }
    BagDispatcher* dispatcher = BagDispatcher::Instance;
    ABagPropHandler* handler = dispatcher == nullptr ? nullptr : BagDispatcherSystem::GetHandler(*dispatcher, prop->Script);
    if (handler == nullptr) {
        LogPrinter::Error("BagHelper: cannot use prop " + std::to_string(configId) + ": no handler is registered as \"" +
                          prop->Script + "\"");
        return false;
    }
    // The last check before anything changes, so a refusal costs no prop.
    if (!handler->CanUse(*stack, userUnit)) return false;

    Ref<Item> keep(*stack);
    // Started before the stack shrinks: BP_SpeedUp reads the item's configId, which disposing the
    // last prop's stack resets to 0.
    handler->Use(keep, Ref<Entity>(userUnit)).Coroutine();
    // Reduce answers true at 0 or less: a count of 3 becomes 2 and stays, a count of 1 becomes 0
    // and the stack goes.
    if (ItemCountComponentSystem::Reduce(*count, 1)) BagComponentSystem::Remove(*bag, *stack);
    return true;
}

} // namespace Quarvel

/*
 * Registers levels, items, the bag and its dispatcher, each entity class followed by its systems,
 * and then the save formats. The save list is a function of its own, which
 * RegisterBlocksSaveFormats also calls.
 */
#include "blocks/RegisterBlocksItems.h"

#include "blocks/items/ADItemComponent.h"
#include "blocks/items/BagComponent.h"
#include "blocks/items/BagDispatcher.h"
#include "blocks/items/BagSpeedUpHandler.h"
#include "blocks/items/Item.h"
#include "blocks/items/ItemCountComponent.h"
#include "blocks/values/WrapLevelComponent.h"
#include "core/PackHelper.h"
#include "core/TypeRegistry.h"

namespace Quarvel {

void RegisterBlocksItemsSaveFormats() {
    // Item and ItemCountComponent stand beside BagComponent because a bag's content is its child
    // items and their counts. BagDispatcher is registered below but is not in this list.
    RegisterSaveClasses<WrapLevelComponent, Item, ItemCountComponent, ADItemComponent, BagComponent>();
}

void RegisterBlocksItems(TypeRegistry& r) {
    r.Entity<WrapLevelComponent>();
    r.System<WrapLevelComponentSystem::WrapLevelComponentAwakeSystem>();
    r.System<WrapLevelComponentSystem::WrapLevelComponentDeserializeSystem>();
    r.Entity<Item>();
    r.System<ItemSystem::ItemAwakeSystem>();
    r.System<ItemSystem::ItemDestroySystem>();
    r.Entity<ItemCountComponent>();
    r.Entity<ADItemComponent>();
    r.System<ADItemComponentSystem::ADItemComponentAwakeSystem>();
    r.System<ADItemComponentSystem::ADItemComponentDestroySystem>();
    r.Entity<BagComponent>();
    // Needed after a load, since it rebuilds the bag's lookup by configId from the loaded
    // children.
    r.System<BagComponentSystem::BagComponentDeserializeSystem>();
    r.System<BagComponentSystem::BagComponentDestroySystem>();
    r.Entity<BagDispatcher>();
    r.System<BagDispatcherSystem::BagDispatcherAwakeSystem>();
    r.System<BagDispatcherSystem::BagDispatcherDestroySystem>();
    // The handler's name is given as a string, so renaming the class does not change it.
    r.Attribute<BagPropHandlerAttribute, BP_SpeedUp>("BP_SpeedUp");
    RegisterBlocksItemsSaveFormats();
}

} // namespace Quarvel

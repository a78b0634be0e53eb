/*
 * Creates an item in two stages: the table lookups that can fail come first, then the pooled child
 * is made and fitted out by kind.
 */
#include "blocks/items/ItemFactory.h"

#include "blocks/items/ItemCountComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/items/Item.h"
#include "blocks/values/WrapLevelComponent.h"
#include "core/EntityScene.h"
#include "tables/Tables.h"

namespace Quarvel {

Item* ItemFactory::CreateItem(EntityScene& scene, int32_t configId) {
    const DocItem* row = ItemHelper::GetItemDoc(configId);
    if (row == nullptr) return nullptr;
    // Looked up first, so a part without its equipment row leaves no half-made item behind.
    const DocEquipment* equipment =
        row->Type == ItemType::Equipment ? &ItemHelper::LoadedTables().TbEquipment.Get(configId) : nullptr;

    Item* item = scene.AddChild<Item>(FromPool, configId);
    switch (row->Type) {
    case ItemType::Prop: {
        auto* count = item->AddComponent<ItemCountComponent>();
        // Starts empty; BagComponentSystem::Add then sets max from the prop row and raises the
        // count.
        count->count = 0;
        count->max = 0;
        break;
    }
    case ItemType::Equipment:
        // equipment is null for other kinds, but here the lookup above has either found the row or
        // thrown.
        item->AddComponent<WrapLevelComponent>()->level = equipment->Level;
        break;
    default:
        break;
    }
    return item;
}

} // namespace Quarvel

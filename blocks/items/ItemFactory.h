#pragma once
#include <cstdint>

namespace Quarvel {

class EntityScene;
class Item;

class ItemFactory {
public:
    // A pooled item of that row as a child of the scene, with what its kind needs: a part gets
    // a level block at its equipment row's level, a prop a count. Null, with nothing created,
    // for an id without an item row. A part without an equipment row throws the table's
    // not-found error before anything is created. Callers move the item to its real parent.
    static Item* CreateItem(EntityScene& scene, int32_t configId);
};

} // namespace Quarvel

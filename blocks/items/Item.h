#pragma once
// One thing the player owns: a car part on the board, in storage or in a slot, or a stack of
// props in the bag. Taken from the object pool; its item row is the one of `configId`.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

struct DocItem;

class Item final : public Entity, public IAwake<int32_t>, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(Item)

public:
    int32_t configId = 0;
    double price = 0;     // the money the item stands for
    bool isUsing = false; // set while a widget is built for it; not saved

    // The TbItem row of configId; a missing row throws the table's not-found error.
    const DocItem& DocData() const;

    KIV_SAVED(9008, &Item::componentsDB, &Item::configId, &Item::childrenDB, &Item::Id, &Item::price)
};

class ItemSystem {
public:
    class ItemAwakeSystem final : public AwakeSystem<Item, int32_t> {
    protected:
        // A pooled item comes back with the values of its last use, so all of them are set.
        void Awake(Item& self, int32_t configId) override {
            self.configId = configId;
            self.price = 0;
            self.isUsing = false;
        }
    };
    class ItemDestroySystem final : public DestroySystem<Item> {
    protected:
        void Destroy(Item& self) override { self.configId = 0; }
    };
};

} // namespace Quarvel

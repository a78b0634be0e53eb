#pragma once
// A first-in-first-out stash of parts beside the board; its parts are its saved children.
#include "blocks/items/Item.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>
#include <deque>

namespace Quarvel {

class ItemStashComponent final : public Entity, public IDeserialize, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(ItemStashComponent)

public:
    std::deque<Ref<Item>> itemQueue; // not saved

    KIV_SAVED(9023, &ItemStashComponent::componentsDB, &ItemStashComponent::childrenDB, &ItemStashComponent::Id)
};

struct StashAddItemEvent {};

class ItemStashComponentSystem {
public:
    // Queues the part last and adopts it; a part already queued is ignored.
    static void ItemEnqueue(ItemStashComponent& self, Item& item);
    // The first part, taken out of the queue (it stays a child until its new owner adopts it).
    static Ref<Item> ItemDequeue(ItemStashComponent& self);
    static Item* ItemPeek(const ItemStashComponent& self);
    static int32_t ItemQueueCount(const ItemStashComponent& self) { return static_cast<int32_t>(self.itemQueue.size()); }

    class ItemStashComponentDeserializeSystem final : public DeserializeSystem<ItemStashComponent> {
    protected:
        void Deserialize(ItemStashComponent& self) override;
    };
    class ItemStashComponentDestroySystem final : public DestroySystem<ItemStashComponent> {
    protected:
        void Destroy(ItemStashComponent& self) override { self.itemQueue.clear(); }
    };
};

} // namespace Quarvel

#pragma once
// The player's props: one stacked Item per prop id, each with an ItemCountComponent. The stacks
// are saved as the bag's children; the map by prop id is rebuilt after a load.
#include "blocks/items/Item.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>
#include <unordered_map>

namespace Quarvel {

class BagComponent final : public Entity, public IDeserialize, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(BagComponent)

public:
    std::unordered_map<int32_t, Ref<Item>> childMap; // not saved

    KIV_SAVED(9053, &BagComponent::componentsDB, &BagComponent::childrenDB, &BagComponent::Id)
};

class BagComponentSystem {
public:
    // Adds `count` props of that id, making its stack on first use (its `max` from the prop row;
    // the count may pass it). False, with an error logged and nothing added, for a count below 1,
    // an id without a prop row, without an item row of kind Prop, or a bag outside any scene.
    static bool Add(BagComponent& self, int32_t configId, int32_t count);
    // The stack of that id, or null.
    static Item* Get(BagComponent& self, int32_t configId);
    // Takes the stack out of the map and disposes it.
    static void Remove(BagComponent& self, Item& item);

    class BagComponentDeserializeSystem final : public DeserializeSystem<BagComponent> {
    protected:
        void Deserialize(BagComponent& self) override;
    };
    class BagComponentDestroySystem final : public DestroySystem<BagComponent> {
    protected:
        void Destroy(BagComponent& self) override { self.childMap.clear(); }
    };
};

} // namespace Quarvel

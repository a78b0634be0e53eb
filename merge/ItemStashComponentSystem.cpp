/*
 * Keeps parts in arrival order: ItemEnqueue adopts a part and announces it, ItemDequeue hands the
 * oldest one over.
 */
#include "merge/ItemStashComponent.h"

#include "blocks/BlockEvents.h"

#include <algorithm>

namespace Quarvel {

void ItemStashComponentSystem::ItemEnqueue(ItemStashComponent& self, Item& item) {
    auto queued = std::find_if(self.itemQueue.begin(), self.itemQueue.end(),
                               [&](const Ref<Item>& part) { return part.get() == &item; });
    if (queued != self.itemQueue.end()) return;
    if (item.Parent() != &self) self.AddChild(item);
    self.itemQueue.emplace_back(item);
    PublishInDomain(self, StashAddItemEvent{});
}

Ref<Item> ItemStashComponentSystem::ItemDequeue(ItemStashComponent& self) {
    if (self.itemQueue.empty()) return nullptr;
    Ref<Item> first = std::move(self.itemQueue.front());
    // The part remains a saved child, so one that nobody adopts is queued again after a load.
    self.itemQueue.pop_front();
    return first;
}

Item* ItemStashComponentSystem::ItemPeek(const ItemStashComponent& self) {
    return self.itemQueue.empty() ? nullptr : self.itemQueue.front().get();
}

void ItemStashComponentSystem::ItemStashComponentDeserializeSystem::Deserialize(ItemStashComponent& self) {
    self.itemQueue.clear();
    const ChildMap* children = self.ChildrenOrNull();
    if (children == nullptr) return;
    // These parts already have this parent, so ItemEnqueue adds no child while the map is walked;
    // it does publish one event for each part.
    for (Entity* child : *children)
        if (auto* item = dynamic_cast<Item*>(child)) ItemEnqueue(self, *item);
}

} // namespace Quarvel

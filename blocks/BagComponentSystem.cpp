/*
 * Keeps a bag's items as child entities and indexes them by configId in childMap, one stack for
 * each prop. Add finds the stack through Get or builds a new one, then passes the count on to its
 * ItemCountComponent. The children hold the real content, and Deserialize rebuilds the index from
 * them after a load. Get drops an entry that has gone stale, so the index can lag behind until the
 * next lookup.
 */
#include "blocks/BagComponent.h"

#include "blocks/ItemCountComponent.h"
#include "blocks/ItemFactory.h"
#include "blocks/ItemHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "tables/Tables.h"

#include <string>

namespace Quarvel {

namespace {

// Returns false so that a caller can log and leave in one statement.
bool Refuse(int32_t configId, int32_t count, const std::string& why) {
    LogPrinter::Error("BagComponent: cannot add " + std::to_string(count) + " of prop " + std::to_string(configId) + ": " +
                      why);
    return false;
}

} // namespace

bool BagComponentSystem::Add(BagComponent& self, int32_t configId, int32_t count) {
    const Tables& tables = ItemHelper::LoadedTables();
    const DocProp* prop = tables.TbProp.GetOrDefault(configId);
    if (prop == nullptr) return Refuse(configId, count, "TbProp has no such row");
    Item* stack = Get(self, configId);
    if (stack == nullptr) {
        const DocItem* row = ItemHelper::GetItemDoc(configId);
        // Every check comes before CreateItem, so a refused add leaves no half-built item behind.
        if (row == nullptr) return Refuse(configId, count, "TbItem has no such row");
        if (row->Type != ItemType::Prop) return Refuse(configId, count, "its TbItem row is not of kind Prop");
        EntityScene* scene = EntitySceneHelper::DomainScene(self);
        if (scene == nullptr) return Refuse(configId, count, "the bag is in no scene");
        stack = ItemFactory::CreateItem(*scene, configId);
        // The limit of the prop row is in place before the first count is added below.
        stack->GetComponent<ItemCountComponent>()->max = prop->Max;
        self.AddChild(*stack);
        self.childMap.insert_or_assign(configId, Ref<Item>(*stack));
    }
    ItemCountComponentSystem::Add(*stack->GetComponent<ItemCountComponent>(), count);
    return true;
}

Item* BagComponentSystem::Get(BagComponent& self, int32_t configId) {
    auto it = self.childMap.find(configId);
    if (it == self.childMap.end()) return nullptr;
    Item* item = it->second.get();
    // A stack disposed behind the bag's back (its object may already serve elsewhere) is gone.
    if (item->IsDisposed() || item->Parent() != &self || item->configId != configId) {
        self.childMap.erase(it);
        return nullptr;
    }
    return item;
}

// The item must be alive on entry, since its configId is read to find the entry.
void BagComponentSystem::Remove(BagComponent& self, Item& item) {
    Ref<Item> keep(item);
    auto it = self.childMap.find(item.configId);
    // Compares the object as well as the key: a duplicate stack that was loaded but not indexed
    // can be removed without dropping the entry of the stack in use.
    if (it != self.childMap.end() && it->second.get() == &item) self.childMap.erase(it);
    item.Dispose();
}

void BagComponentSystem::BagComponentDeserializeSystem::Deserialize(BagComponent& self) {
    self.childMap.clear();
    const ChildMap* children = self.ChildrenOrNull();
    if (children == nullptr) return;
    for (Entity* child : *children) {
        auto* item = dynamic_cast<Item*>(child);
        if (item == nullptr) continue;
        // emplace keeps the entry already there, so a later duplicate stays a child of the bag but
        // Get does not return it.
        if (!self.childMap.emplace(item->configId, Ref<Item>(*item)).second)
            LogPrinter::Error("BagComponent: duplicate key " + std::to_string(item->configId) +
                              ": a second stack of that prop was loaded; the first one is used");
    }
}

} // namespace Quarvel

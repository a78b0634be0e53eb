/*
 * Keeps one item stack per prop id, with the bag's children as the saved data and childMap as an
 * index over them. Add finishes its checks before it changes anything, then finds or makes the
 * stack and raises its count. Get forgets an entry that no longer describes a live child of this
 * bag, and Deserialize rebuilds the index after a load.
 */
#include "blocks/items/BagComponent.h"

#include "blocks/items/ItemCountComponent.h"
#include "blocks/items/ItemFactory.h"
#include "blocks/items/ItemHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "tables/Tables.h"

#include <string>
#include <vector>

namespace Quarvel {

namespace {

// Returns false so that a caller can log and leave in a single return statement.
bool Refuse(int32_t configId, int32_t count, const std::string& why) {
    LogPrinter::Error("BagComponent: cannot add " + std::to_string(count) + " of prop " + std::to_string(configId) + ": " +
                      why);
    return false;
}

} // namespace

bool BagComponentSystem::Add(BagComponent& self, int32_t configId, int32_t count) {
    if (count <= 0) return Refuse(configId, count, "the count must be at least 1");
    const Tables& tables = ItemHelper::LoadedTables();
    const DocProp* prop = tables.TbProp.GetOrDefault(configId);
    if (prop == nullptr) return Refuse(configId, count, "TbProp has no such row");
    Item* stack = Get(self, configId);
    if (stack == nullptr) {
        const DocItem* row = ItemHelper::GetItemDoc(configId);
        if (row == nullptr) return Refuse(configId, count, "TbItem has no such row");
        // Checked before the item is made, because CreateItem gives an ItemCountComponent only to
        // kind Prop and the steps below dereference it.
        if (row->Type != ItemType::Prop) return Refuse(configId, count, "its TbItem row is not of kind Prop");
        EntityScene* scene = EntitySceneHelper::DomainScene(self);
        if (scene == nullptr) return Refuse(configId, count, "the bag is in no scene");
        stack = ItemFactory::CreateItem(*scene, configId);
        stack->GetComponent<ItemCountComponent>()->max = prop->Max;
        // CreateItem leaves the stack under the scene; Get accepts it only with the bag as its
        // parent.
        self.AddChild(*stack);
        self.childMap.insert_or_assign(configId, Ref<Item>(*stack));
    }
    // A new stack starts at 0, so adding 3 gives 3; a stack of 5 becomes 8.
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

void BagComponentSystem::Remove(BagComponent& self, Item& item) {
    // Erasing the map entry destroys its Ref while the item is still needed for Dispose; this
    // second Ref spans both steps.
    Ref<Item> keep(item);
    auto it = self.childMap.find(item.configId);
    // The id may be mapped to another stack, as after a load with duplicates, and that entry must
    // stay.
    if (it != self.childMap.end() && it->second.get() == &item) self.childMap.erase(it);
    item.Dispose();
}

void BagComponentSystem::BagComponentDeserializeSystem::Deserialize(BagComponent& self) {
    self.childMap.clear();
    const ChildMap* children = self.ChildrenOrNull();
    if (children == nullptr) return;
    std::vector<Ref<Item>> empty;
    for (Entity* child : *children) {
        auto* item = dynamic_cast<Item*>(child);
        if (item == nullptr) continue;
        const auto* count = item->GetComponent<ItemCountComponent>();
        if (count == nullptr || count->count <= 0) {
            LogPrinter::Error("BagComponent: the saved stack of prop " + std::to_string(item->configId) + " holds " +
                              (count == nullptr ? std::string("no count") : std::to_string(count->count)) +
                              "; it is dropped");
            empty.emplace_back(*item);
            continue;
        }
        // emplace leaves an existing entry untouched, which is what makes the first stack win.
        if (!self.childMap.emplace(item->configId, Ref<Item>(*item)).second)
            LogPrinter::Error("BagComponent: duplicate key " + std::to_string(item->configId) +
                              ": a second stack of that prop was loaded; the first one is used");
    }
    // Disposed after the walk, which must not see the children change under it.
    for (const Ref<Item>& item : empty) item->Dispose();
}

} // namespace Quarvel

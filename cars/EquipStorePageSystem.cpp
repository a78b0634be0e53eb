/*
 * Fills a store page with items in the order of its row's chain, starting at ItemStartId. A new
 * page creates an item for each chain row; a loaded page walks the same chain but reuses saved
 * items by id, creates those it lacks and disposes those the chain no longer reaches. Both leave
 * childDict in chain order, and GetChild searches it by item id.
 */
#include "cars/EquipStorePage.h"

#include "blocks/unlocks/ChainWalk.h"
#include "blocks/items/ItemHelper.h"
#include "cars/SavedChildren.h"
#include "core/LogPrinter.h"
#include "tables/Tables.h"

#include <string>

namespace Quarvel {

namespace {
const Tables& T() { return ItemHelper::LoadedTables(); }
} // namespace

const DocEquipStorePage& EquipStorePage::DocData() const { return T().TbEquipStorePage.Get(configId); }

EquipStoreItem* EquipStorePageSystem::AddChild(EquipStorePage& self, const DocEquipStoreItem& row) {
    // Tested before the child is created, so a refused duplicate leaves no stray item under the
    // page.
    if (self.childDict.contains(row.Id)) {
        LogPrinter::Error("store: page " + std::to_string(self.configId) + " already has item " + std::to_string(row.Id) +
                          "; the second is dropped");
        return nullptr;
    }
    auto* item = self.AddChild<EquipStoreItem>(row.Id);
    self.childDict.TryAdd(row.Id, Ref<EquipStoreItem>(*item));
    return item;
}

EquipStoreItem* EquipStorePageSystem::GetChild(const EquipStorePage& self, int32_t configId) {
    const Ref<EquipStoreItem>* item = self.childDict.Find(configId);
    return item != nullptr ? item->get() : nullptr;
}

void EquipStorePageSystem::EquipStorePageAwakeSystem::Awake(EquipStorePage& self, int32_t configId) {
    self.configId = configId;
    self.childDict.clear();
    // configId has to be set by now, since DocData looks the row up by it.
    ChainWalk::Walk(T().TbEquipStoreItem, self.DocData().ItemStartId,
                    [&](const DocEquipStoreItem& row) { AddChild(self, row); });
}

void EquipStorePageSystem::MendLoadedItems(EquipStorePage& self) {
    // The saved items, rearranged in the chain's order: an item whose row is gone is dropped, a
    // row added since the save gets a fresh unclaimed item at its place.
    const std::string page = std::to_string(self.configId);
    OrderedDict<int32_t, Ref<EquipStoreItem>> saved =
        SavedChildren::ById<EquipStoreItem>(self, "store: a second saved item ", " of page " + page + " is dropped");
    self.childDict.clear();
    ChainWalk::Walk(T().TbEquipStoreItem, self.DocData().ItemStartId, [&](const DocEquipStoreItem& row) {
        if (Ref<EquipStoreItem>* item = saved.Find(row.Id)) {
            // The saved item itself is entered, so its claim flag comes with it.
            self.childDict.TryAdd(row.Id, *item);
            return;
        }
        LogPrinter::Warning("store: item " + std::to_string(row.Id) + " of page " + page +
                            " is new since the save; it is added unclaimed");
        AddChild(self, row);
    });
    // Membership in the chain decides, even if the row still exists. With items 1, 2 and 5 saved
    // and a chain of 1, 2, 3, items 1 and 2 stay, 3 is added and 5 is disposed.
    for (const auto& [id, item] : saved)
        if (!self.childDict.contains(id)) {
            LogPrinter::Warning("store: the saved item " + std::to_string(id) + " of page " + page +
                                " is no longer in its chain; it is dropped");
            item->Dispose();
        }
}

void EquipStorePageSystem::EquipStorePageDeserializeSystem::Deserialize(EquipStorePage& self) {
    // A page whose row is gone is dropped by its store.
    if (T().TbEquipStorePage.GetOrDefault(self.configId) == nullptr) return;
    // Has to follow the row check, because DocData throws for a missing row.
    MendLoadedItems(self);
}

} // namespace Quarvel

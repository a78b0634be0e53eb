/*
 * Builds the parts store's pages and indexes them by page type in childDict. A new store tries one
 * page per row of the page table, while a loaded store matches its saved pages to the rows by id
 * and enters them again. Both paths go through AddPage, so a type has one page at most, and the
 * lookups read that index.
 */
#include "cars/EquipStoreComponent.h"

#include "blocks/items/ItemHelper.h"
#include "cars/SavedChildren.h"
#include "core/LogPrinter.h"
#include "tables/Tables.h"

#include <string>

namespace Quarvel {

namespace {
const Tables& T() { return ItemHelper::LoadedTables(); }
} // namespace

// The page must already carry a configId that has a row, because its type is read from there. The
// first page of a type stays; on false the page is still a child of the store and the caller has
// to dispose it.
bool EquipStoreComponentSystem::AddPage(EquipStoreComponent& self, EquipStorePage& page) {
    const EquipStorePageType type = page.DocData().Type;
    if (self.childDict.TryAdd(type, Ref<EquipStorePage>(page))) return true;
    LogPrinter::Error("store: page " + std::to_string(page.configId) + " is of type " + TableEnumText(type) +
                      ", which another page already has; it is dropped");
    return false;
}

EquipStorePage* EquipStoreComponentSystem::GetPage(const EquipStoreComponent& self, EquipStorePageType type) {
    const Ref<EquipStorePage>* page = self.childDict.Find(type);
    return page != nullptr ? page->get() : nullptr;
}

EquipStorePage* EquipStoreComponentSystem::GetFirstPage(const EquipStoreComponent& self) {
    // First means first in the table, not first entered; the result is null when the table is
    // empty or that row's type has no page.
    const auto& rows = T().TbEquipStorePage.DataList();
    return rows.empty() ? nullptr : GetPage(self, rows.front().Type);
}

EquipStoreComponent& EquipStoreComponentSystem::AddMissingStore(Entity& workShop) {
    if (auto* store = workShop.GetComponent<EquipStoreComponent>()) return *store;
    LogPrinter::Warning("store: the saved workshop " + std::to_string(workShop.Id) + " had no parts store; a new one is made");
    return *workShop.AddComponent<EquipStoreComponent>();
}

EquipStorePage* EquipStoreComponentSystem::NewPage(EquipStoreComponent& self, int32_t configId) {
    auto* page = self.AddChild<EquipStorePage>(configId);
    if (AddPage(self, *page)) return page;
    page->Dispose();
    return nullptr;
}

void EquipStoreComponentSystem::EquipStoreComponentAwakeSystem::Awake(EquipStoreComponent& self) {
    self.childDict.clear();
    for (const DocEquipStorePage& row : T().TbEquipStorePage.DataList()) NewPage(self, row.Id);
}

void EquipStoreComponentSystem::MendLoadedPages(EquipStoreComponent& self) {
    // The saved pages, indexed in the table's order: a page whose row is gone is dropped, a row
    // added since the save gets a fresh page with unclaimed items.
    OrderedDict<int32_t, Ref<EquipStorePage>> saved =
        SavedChildren::ById<EquipStorePage>(self, "store: a second saved page ", " is dropped");
    // AddPage refuses a type that is present, so old entries have to go before the rows are
    // walked.
    self.childDict.clear();
    for (const DocEquipStorePage& row : T().TbEquipStorePage.DataList()) {
        // With rows 1 and 2 of one type and both pages saved, page 1 is entered, and page 2 is
        // refused and disposed.
        Ref<EquipStorePage>* page = saved.Find(row.Id);
        if (page == nullptr) {
            LogPrinter::Warning("store: page " + std::to_string(row.Id) + " is new since the save; it is added");
            NewPage(self, row.Id);
        } else if (!AddPage(self, **page)) {
            (*page)->Dispose();
        }
    }
    // Pages disposed above still have a row, so this loop does not dispose them twice.
    for (const auto& [id, page] : saved)
        if (T().TbEquipStorePage.GetOrDefault(id) == nullptr) {
            LogPrinter::Warning("store: the saved page " + std::to_string(id) + " has no row any more; it is dropped");
            page->Dispose();
        }
}

void EquipStoreComponentSystem::EquipStoreComponentDeserializeSystem::Deserialize(EquipStoreComponent& self) {
    MendLoadedPages(self);
}

} // namespace Quarvel

/*
 * Gives item code its way into the loaded tables. The lookups forgive unknown ids but still throw
 * when the tables are not loaded, except for ids and keys they reject before touching a table.
 */
#include "blocks/items/ItemHelper.h"

#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <stdexcept>

namespace Quarvel {

const Tables& ItemHelper::LoadedTables() {
    return *TableConfigHelper::RequireLoaded("ItemHelper: the tables are not loaded").tables;
}

const DocItem* ItemHelper::GetItemDoc(int32_t itemId) {
    return itemId <= 0 ? nullptr : LoadedTables().TbItem.GetOrDefault(itemId);
}

const DocEquipment* ItemHelper::GetItemEquipmentDoc(int32_t itemId) {
    return itemId <= 0 ? nullptr : LoadedTables().TbEquipment.GetOrDefault(itemId);
}

const DocAnim* ItemHelper::GetAnimDoc(int32_t itemId) {
    return itemId <= 0 ? nullptr : LoadedTables().TbAnim.GetOrDefault(itemId);
}

const std::string* ItemHelper::GetItemStoreIcon(const std::string& key1, const std::string& key2) {
    if (key1.empty() || key2.empty()) return nullptr;
    // The keys are joined without a separator, so "ab" with "c" and "a" with "bc" reach the same
    // row.
    const DocItemIcon* row = LoadedTables().TbItemIcon.GetOrDefault(key1 + key2);
    return row == nullptr ? nullptr : &row->Icon;
}

} // namespace Quarvel

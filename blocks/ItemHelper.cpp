/*
 * Gives the blocks access to the loaded tables and to single rows by id or key. Missing tables
 * throw, whereas a missing row gives null. An id of 0 or below, or an empty key, is answered
 * before the tables are touched, so it gives null even when none are loaded.
 */
#include "blocks/ItemHelper.h"

#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <stdexcept>

namespace Quarvel {

const Tables& ItemHelper::LoadedTables() {
    const TableConfigComponent* config = TableConfigComponent::Instance;
    if (config == nullptr || config->tables == nullptr) throw std::runtime_error("ItemHelper: the tables are not loaded");
    return *config->tables;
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
    // The two parts are joined with nothing between them: "car" and "_01" look up "car_01".
    const DocItemIcon* row = LoadedTables().TbItemIcon.GetOrDefault(key1 + key2);
    return row == nullptr ? nullptr : &row->Icon;
}

} // namespace Quarvel

#pragma once
// Table lookups about items. The lenient lookups return null for an id of 0 or less and for an
// id without a row.
#include "tables/TableEnums.h"

#include <cstdint>
#include <string>

namespace Quarvel {

class Tables;
struct DocItem;
struct DocEquipment;
struct DocAnim;

class ItemHelper {
public:
    // The loaded tables; throws std::runtime_error before they are loaded.
    static const Tables& LoadedTables();

    static const DocItem* GetItemDoc(int32_t itemId);
    static const DocEquipment* GetItemEquipmentDoc(int32_t itemId);
    static const DocAnim* GetAnimDoc(int32_t itemId);
    // The Icon of the TbItemIcon row keyed key1 followed by key2; null when either key is empty
    // (no lookup then) or there is no such row.
    static const std::string* GetItemStoreIcon(const std::string& key1, const std::string& key2);
    static int32_t GetKey(EquipmentType type) { return static_cast<int32_t>(type); }
};

} // namespace Quarvel

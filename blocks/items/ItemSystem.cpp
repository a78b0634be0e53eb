/*
 * Looks configId up at each call; the item stores no row.
 */
#include "blocks/items/Item.h"

#include "blocks/items/ItemHelper.h"
#include "tables/Tables.h"

namespace Quarvel {

const DocItem& Item::DocData() const { return ItemHelper::LoadedTables().TbItem.Get(configId); }

} // namespace Quarvel

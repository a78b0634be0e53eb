/*
 * Resolves the item's table row from its configId on each call.
 */
#include "blocks/Item.h"

#include "blocks/ItemHelper.h"
#include "tables/Tables.h"

namespace Quarvel {

const DocItem& Item::DocData() const { return ItemHelper::LoadedTables().TbItem.Get(configId); }

} // namespace Quarvel

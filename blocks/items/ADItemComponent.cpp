/*
 * Resolves configId in TbItem at each call, so no row is cached.
 */
#include "blocks/items/ADItemComponent.h"

#include "blocks/items/ItemHelper.h"
#include "tables/Tables.h"

namespace Quarvel {

const DocItem& ADItemComponent::DocData() const { return ItemHelper::LoadedTables().TbItem.Get(configId); }

} // namespace Quarvel

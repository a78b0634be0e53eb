/*
 * Looks the component's item row up by configId on every call, keeping no pointer to it.
 */
#include "blocks/ADItemComponent.h"

#include "blocks/ItemHelper.h"
#include "tables/Tables.h"

namespace Quarvel {

const DocItem& ADItemComponent::DocData() const { return ItemHelper::LoadedTables().TbItem.Get(configId); }

} // namespace Quarvel

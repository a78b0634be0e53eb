#include "blocks/ADItemComponent.h"

#include "blocks/ItemHelper.h"

namespace Quarvel {

const DocItem& ADItemComponent::DocData() const { return ItemHelper::LoadedTables().TbItem.Get(configId); }

} // namespace Quarvel

/*
 * Applies KIV_TABLE_SOURCE to ten tables, the item, prop and equipment tables among them, with
 * ItemRows.h included for their rows.
 */
#include "tables/rows/ItemRows.h"
#include "tools/tablegen/TableSourceImpl.h"

namespace Quarvel::Tablegen {

KIV_TABLE_SOURCE(TbAvailable)
KIV_TABLE_SOURCE(TbFeature)
KIV_TABLE_SOURCE(TbItem)
KIV_TABLE_SOURCE(TbItemIcon)
KIV_TABLE_SOURCE(TbProp)
KIV_TABLE_SOURCE(TbEquipment)
KIV_TABLE_SOURCE(TbItemReward)
KIV_TABLE_SOURCE(TbSpawn)
KIV_TABLE_SOURCE(TbTimeWrap)
KIV_TABLE_SOURCE(TbAnim)

} // namespace Quarvel::Tablegen

/*
 * Applies KIV_TABLE_SOURCE to eleven tables: besides the garage and unit tables these are the
 * status effect, skill, workshop and equip store ones.
 */
#include "tables/rows/UnitRows.h"
#include "tools/tablegen/TableSourceImpl.h"

namespace Quarvel::Tablegen {

KIV_TABLE_SOURCE(TbGarageSpotConfig)
KIV_TABLE_SOURCE(TbGarageSpot)
KIV_TABLE_SOURCE(TbUnitConfig)
KIV_TABLE_SOURCE(TbUnit)
KIV_TABLE_SOURCE(TbUnitAI)
KIV_TABLE_SOURCE(TbStatusEffect)
KIV_TABLE_SOURCE(TbSkill)
KIV_TABLE_SOURCE(TbWorkShop)
KIV_TABLE_SOURCE(TbWorkShopConfig)
KIV_TABLE_SOURCE(TbEquipStorePage)
KIV_TABLE_SOURCE(TbEquipStoreItem)

} // namespace Quarvel::Tablegen

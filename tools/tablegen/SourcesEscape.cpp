/*
 * Applies KIV_TABLE_SOURCE to the two city escape tables and to TbUnitInfo.
 */
#include "tables/rows/EscapeRows.h"
#include "tools/tablegen/TableSourceImpl.h"

namespace Quarvel::Tablegen {

KIV_TABLE_SOURCE(TbCityEscapeConfig)
KIV_TABLE_SOURCE(TbCityEscape)
KIV_TABLE_SOURCE(TbUnitInfo)

} // namespace Quarvel::Tablegen

/*
 * Applies KIV_TABLE_SOURCE to seven tables, using WorldRows.h; the last three are named through
 * WorldConfig, the others directly.
 */
#include "tables/rows/WorldRows.h"
#include "tools/tablegen/TableSourceImpl.h"

namespace Quarvel::Tablegen {

KIV_TABLE_SOURCE(TbIdleConfig)
KIV_TABLE_SOURCE(TbMapConfig)
KIV_TABLE_SOURCE(TbOfflineRevenueConfig)
KIV_TABLE_SOURCE(TbPetrolConfig)
KIV_TABLE_SOURCE(WorldConfig::TbWorld)
KIV_TABLE_SOURCE(WorldConfig::TbWorldEnvironment)
KIV_TABLE_SOURCE(WorldConfig::TbWorldConfig)

} // namespace Quarvel::Tablegen

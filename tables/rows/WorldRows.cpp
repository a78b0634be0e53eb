#include "tables/rows/WorldRows.h"

#include "tables/TableRowCodec.h"

namespace Quarvel {

KIV_TABLE_ROW_DEFINE(DocIdleConfig)
KIV_TABLE_ROW_DEFINE(OfflineRevenueConfig)
KIV_TABLE_ROW_DEFINE(DocPetrolConfig)
KIV_TABLE_ROW_DEFINE(DocMapConfig)

KIV_ONE_ROW_TABLE_DEFINE(TbIdleConfig)
KIV_ONE_ROW_TABLE_DEFINE(TbMapConfig)
KIV_ONE_ROW_TABLE_DEFINE(TbOfflineRevenueConfig)
KIV_ONE_ROW_TABLE_DEFINE(TbPetrolConfig)

namespace WorldConfig {

KIV_TABLE_ROW_DEFINE(DocWorldConfig)
KIV_TABLE_ROW_DEFINE(DocWorld)
KIV_TABLE_ROW_DEFINE(DocWorldEnvironment)

KIV_KEYED_TABLE_DEFINE(TbWorld)
KIV_KEYED_TABLE_DEFINE(TbWorldEnvironment)
KIV_ONE_ROW_TABLE_DEFINE(TbWorldConfig)

} // namespace WorldConfig

} // namespace Quarvel

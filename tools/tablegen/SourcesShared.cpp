/*
 * Applies KIV_TABLE_SOURCE to seven tables, mostly configuration ones, together with
 * TbRewardRewardPack and TbNumberUnit, using SharedRows.h.
 */
#include "tables/rows/SharedRows.h"
#include "tools/tablegen/TableSourceImpl.h"

namespace Quarvel::Tablegen {

KIV_TABLE_SOURCE(TbAudioConfig)
KIV_TABLE_SOURCE(TbCommonConfig)
KIV_TABLE_SOURCE(TbDesignEventConfig)
KIV_TABLE_SOURCE(TbItemConfig)
KIV_TABLE_SOURCE(TbRewardRewardPack)
KIV_TABLE_SOURCE(TbAdEventConfig)
KIV_TABLE_SOURCE(TbNumberUnit)

} // namespace Quarvel::Tablegen

/*
 * Applies KIV_TABLE_SOURCE once to each of nine tables, from TbFlyingObject to TbSideBarAd, with
 * AdRows.h included for their rows.
 */
#include "tables/rows/AdRows.h"
#include "tools/tablegen/TableSourceImpl.h"

namespace Quarvel::Tablegen {

KIV_TABLE_SOURCE(TbFlyingObject)
KIV_TABLE_SOURCE(TbFlyingObjectConfig)
KIV_TABLE_SOURCE(TbRemoveAd)
KIV_TABLE_SOURCE(TbGemAd)
KIV_TABLE_SOURCE(TbPetrolAd)
KIV_TABLE_SOURCE(TbProfitBoost)
KIV_TABLE_SOURCE(TbStoreConfig)
KIV_TABLE_SOURCE(TbAdConfig)
KIV_TABLE_SOURCE(TbSideBarAd)

} // namespace Quarvel::Tablegen

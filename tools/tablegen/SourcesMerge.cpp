/*
 * Applies KIV_TABLE_SOURCE to six tables: the five merge tables and TbStorageGrid, using
 * MergeRows.h.
 */
#include "tables/rows/MergeRows.h"
#include "tools/tablegen/TableSourceImpl.h"

namespace Quarvel::Tablegen {

KIV_TABLE_SOURCE(TbMergeConfig)
KIV_TABLE_SOURCE(TbMergeGridGroup)
KIV_TABLE_SOURCE(TbMergeGrid)
KIV_TABLE_SOURCE(TbMerge)
KIV_TABLE_SOURCE(TbMergeLevel)
KIV_TABLE_SOURCE(TbStorageGrid)

} // namespace Quarvel::Tablegen

/*
 * Instantiates the rows and tables of the merge board; the one-row or keyed form chosen for a
 * table here has to match its declaration in the header.
 */
#include "tables/rows/MergeRows.h"

#include "tables/TableRowCodec.h"

namespace Quarvel {

KIV_TABLE_ROW_DEFINE(DocMerge)
KIV_TABLE_ROW_DEFINE(DocMergeConfig)
KIV_TABLE_ROW_DEFINE(DocMergeGrid)
KIV_TABLE_ROW_DEFINE(DocMergeGridGroup)
KIV_TABLE_ROW_DEFINE(DocMergeLevel)
KIV_TABLE_ROW_DEFINE(DocStorageGrid)

KIV_ONE_ROW_TABLE_DEFINE(TbMergeConfig)
KIV_KEYED_TABLE_DEFINE(TbMergeGridGroup)
KIV_KEYED_TABLE_DEFINE(TbMergeGrid)
KIV_KEYED_TABLE_DEFINE(TbMerge)
KIV_KEYED_TABLE_DEFINE(TbMergeLevel)
KIV_KEYED_TABLE_DEFINE(TbStorageGrid)

} // namespace Quarvel

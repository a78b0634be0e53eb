/*
 * Expands the definition macros for the chapter, stage, sub-stage and map rows and their four
 * keyed tables.
 */
#include "tables/rows/StageRows.h"

#include "tables/TableRowCodec.h"

namespace Quarvel {

KIV_TABLE_ROW_DEFINE(DocChapter)
KIV_TABLE_ROW_DEFINE(DocStage)
KIV_TABLE_ROW_DEFINE(DocSubStage)
KIV_TABLE_ROW_DEFINE(DocMap)

KIV_KEYED_TABLE_DEFINE(TbMap)
KIV_KEYED_TABLE_DEFINE(TbChapter)
KIV_KEYED_TABLE_DEFINE(TbStage)
KIV_KEYED_TABLE_DEFINE(TbSubStage)

} // namespace Quarvel

/*
 * Applies KIV_TABLE_SOURCE to the map, chapter, stage and sub-stage tables, using StageRows.h.
 */
#include "tables/rows/StageRows.h"
#include "tools/tablegen/TableSourceImpl.h"

namespace Quarvel::Tablegen {

KIV_TABLE_SOURCE(TbMap)
KIV_TABLE_SOURCE(TbChapter)
KIV_TABLE_SOURCE(TbStage)
KIV_TABLE_SOURCE(TbSubStage)

} // namespace Quarvel::Tablegen

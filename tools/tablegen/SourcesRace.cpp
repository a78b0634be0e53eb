/*
 * Applies KIV_TABLE_SOURCE to six tables; TbStageConfig is here with the race tables, not in
 * SourcesStage.cpp.
 */
#include "tables/rows/RaceRows.h"
#include "tools/tablegen/TableSourceImpl.h"

namespace Quarvel::Tablegen {

KIV_TABLE_SOURCE(TbRaceConfig)
KIV_TABLE_SOURCE(TbRace)
KIV_TABLE_SOURCE(TbRaceItem)
KIV_TABLE_SOURCE(TbRaceRank)
KIV_TABLE_SOURCE(TbStageConfig)
KIV_TABLE_SOURCE(TbRank)

} // namespace Quarvel::Tablegen

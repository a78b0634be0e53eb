/*
 * Applies KIV_TABLE_SOURCE to ten tables: besides the guide tables these are the quest, rate,
 * tiger machine and turntable ones.
 */
#include "tables/rows/GuideRows.h"
#include "tools/tablegen/TableSourceImpl.h"

namespace Quarvel::Tablegen {

KIV_TABLE_SOURCE(TbBeginnerGuideStep)
KIV_TABLE_SOURCE(TbBeginnerGuide)
KIV_TABLE_SOURCE(TbGuide)
KIV_TABLE_SOURCE(TbGuideConfig)
KIV_TABLE_SOURCE(TbQuestConfig)
KIV_TABLE_SOURCE(TbQuest)
KIV_TABLE_SOURCE(TbRateConfig)
KIV_TABLE_SOURCE(TbTigerMachine)
KIV_TABLE_SOURCE(TbTurntableConfig)
KIV_TABLE_SOURCE(TbTurntableReward)

} // namespace Quarvel::Tablegen

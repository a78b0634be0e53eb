#include "tables/rows/RaceRows.h"

#include "tables/TableRowCodec.h"

namespace Quarvel {

KIV_TABLE_ROW_DEFINE(DocStageConfig)
KIV_TABLE_ROW_DEFINE(DocRank)
KIV_TABLE_ROW_DEFINE(DocRaceConfig)
KIV_TABLE_ROW_DEFINE(DocRace)
KIV_TABLE_ROW_DEFINE(DocRaceItem)
KIV_TABLE_ROW_DEFINE(DocRaceRank)

KIV_ONE_ROW_TABLE_DEFINE(TbRaceConfig)
KIV_KEYED_TABLE_DEFINE(TbRace)
KIV_KEYED_TABLE_DEFINE(TbRaceItem)
KIV_KEYED_TABLE_DEFINE(TbRaceRank)
KIV_ONE_ROW_TABLE_DEFINE(TbStageConfig)
KIV_KEYED_TABLE_DEFINE(TbRank)

std::string CheckShiftColorTimes(const DocStageConfig& r) {
    for (ShiftType zone : {ShiftType::Orange, ShiftType::Green, ShiftType::Red})
        if (!r.ShiftColorTimeDict.contains(zone)) return "has no entry for " + TableEnumText(zone);
    return {};
}

std::string CheckGemItemSpawnCount(const DocRace& r) {
    return NeedAtLeast(r.GemItemSpawnCount.size(), static_cast<int64_t>(r.GemItemSpawnList.size()),
                       "one count per element of GemItemSpawnList");
}

} // namespace Quarvel

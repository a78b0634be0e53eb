/*
 * Instantiates the race rows and tables and holds the checks that compare columns or look inside
 * lists.
 */
#include "tables/rows/RaceRows.h"

#include "tables/TableRowCodec.h"

#include <sstream>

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
    // Stops at the first zone that is missing, so a table lacking two of them reports Orange
    // before Green and Green before Red. Other keys are ignored.
    for (ShiftType zone : {ShiftType::Orange, ShiftType::Green, ShiftType::Red})
        if (!r.ShiftColorTimeDict.contains(zone)) return "has no entry for " + TableEnumText(zone);
    return {};
}

std::string CheckGemItemSpawnCount(const DocRace& r) {
    // Two empty lists pass.
    if (r.GemItemSpawnCount.size() == r.GemItemSpawnList.size()) return {};
    return "has " + std::to_string(r.GemItemSpawnCount.size()) + " elements; it needs one count per element of GemItemSpawnList (" +
           std::to_string(r.GemItemSpawnList.size()) + ")";
}

std::string CheckTrackFractions(const std::vector<float>& list) {
    // The negated test also catches NaN, for which both comparisons are false.
    for (size_t i = 0; i < list.size(); ++i)
        if (!(list[i] >= 0 && list[i] <= 1)) {
            // A stream prints 1.25 as 1.25, where std::to_string would give 1.250000. The position
            // counts from 1, so index 0 is reported as element 1.
            std::ostringstream text;
            text << "element " << i + 1 << " is " << list[i] << "; a fraction of the track lies within [0, 1]";
            return text.str();
        }
    return {};
}

std::string CheckSpeedUpSpawnList(const DocRace& r) { return CheckTrackFractions(r.SpeedUpSpawnList); }

std::string CheckGemItemSpawnList(const DocRace& r) { return CheckTrackFractions(r.GemItemSpawnList); }

} // namespace Quarvel

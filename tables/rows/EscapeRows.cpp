/*
 * Checks that the chase settings hold enough list entries for the number of rivals, and expands
 * the definition macros for the chase's rows and tables.
 */
#include "tables/rows/EscapeRows.h"

#include "tables/TableRowCodec.h"

namespace Quarvel {

KIV_TABLE_ROW_DEFINE(DocCityEscape)
KIV_TABLE_ROW_DEFINE(DocCityEscapeConfig)
KIV_TABLE_ROW_DEFINE(DocUnitInfo)

KIV_ONE_ROW_TABLE_DEFINE(TbCityEscapeConfig)
KIV_KEYED_TABLE_DEFINE(TbCityEscape)
KIV_KEYED_TABLE_DEFINE(TbUnitInfo)

std::string CheckNpcCarUnitList(const DocCityEscapeConfig& r) {
    return NeedAtLeast(r.NpcCarUnitList.size(), r.NpcNum, "one car per rival, NpcNum");
}

std::string CheckNpcInitSpeedMul(const DocCityEscapeConfig& r) {
    return NeedAtLeast(r.NpcInitSpeedMul.size(), r.NpcNum, "one speed factor per rival, NpcNum");
}

// NpcNum is widened to 64 bits before 1 is added, so the largest 32-bit value cannot overflow.
std::string CheckRankMulList(const DocCityEscapeConfig& r) {
    return NeedAtLeast(r.RankMulList.size(), int64_t{r.NpcNum} + 1, "one place bonus per rival and the player, NpcNum + 1");
}

} // namespace Quarvel

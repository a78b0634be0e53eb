/*
 * Instantiates the row and table code declared in the header and holds the speed-up list check; a
 * new row or table needs its line here too.
 */
#include "tables/rows/ItemRows.h"

#include "tables/TableRowCodec.h"

namespace Quarvel {

KIV_TABLE_ROW_DEFINE(DocFeature)
KIV_TABLE_ROW_DEFINE(DocItem)
KIV_TABLE_ROW_DEFINE(DocItemIcon)
KIV_TABLE_ROW_DEFINE(DocItemReward)
KIV_TABLE_ROW_DEFINE(DocEquipment)
KIV_TABLE_ROW_DEFINE(DocAnim)
KIV_TABLE_ROW_DEFINE(DocProp)
KIV_TABLE_ROW_DEFINE(DocAvailable)
KIV_TABLE_ROW_DEFINE(DocTimeWrap)
KIV_TABLE_ROW_DEFINE(DocSpawn)

KIV_KEYED_TABLE_DEFINE(TbAvailable)
KIV_KEYED_TABLE_DEFINE(TbFeature)
KIV_KEYED_TABLE_DEFINE(TbItem)
KIV_KEYED_TABLE_DEFINE(TbItemIcon)
KIV_KEYED_TABLE_DEFINE(TbProp)
KIV_KEYED_TABLE_DEFINE(TbEquipment)
KIV_KEYED_TABLE_DEFINE(TbItemReward)
KIV_KEYED_TABLE_DEFINE(TbSpawn)
KIV_KEYED_TABLE_DEFINE(TbTimeWrap)
KIV_KEYED_TABLE_DEFINE(TbAnim)

std::string CheckSpeedUpList(const DocAnim& r) {
    // Two names are one short of the floor of 3. The empty std::string() is spelled out because a
    // conditional expression cannot take {}.
    return r.SpeedUpList.empty() ? std::string() : NeedAtLeast(r.SpeedUpList.size(), 3, "start, loop and end of a speed-up");
}

} // namespace Quarvel

/*
 * Instantiates the localisation row and its keyed table.
 */
#include "tables/rows/L10NRows.h"

#include "tables/TableRowCodec.h"

namespace Quarvel {

KIV_TABLE_ROW_DEFINE(DocL10N)

KIV_KEYED_TABLE_DEFINE(TbL10N)

} // namespace Quarvel

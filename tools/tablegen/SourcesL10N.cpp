/*
 * Applies KIV_TABLE_SOURCE to a single table, TbL10N, using L10NRows.h.
 */
#include "tables/rows/L10NRows.h"
#include "tools/tablegen/TableSourceImpl.h"

namespace Quarvel::Tablegen {

KIV_TABLE_SOURCE(TbL10N)

} // namespace Quarvel::Tablegen
